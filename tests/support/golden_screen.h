// Fixed screens held against golden files: tests/golden/<name>.screen holds
// pc::screenDump() of the screen as it must be (text, attributes, cursor).
// Run the tests with VANTARO_UPDATE_GOLDEN=1 to write the files from the
// screens instead, after a change that was meant; git diff shows it.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testpc {

::testing::AssertionResult matchesGoldenScreen(const std::string& name);

}  // namespace testpc
