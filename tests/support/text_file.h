// A whole file as text, for tests that read what a tool wrote.
#pragma once

#include <string>

namespace testpc {

// "" when the file cannot be read.
std::string readFile(const std::string& path);

}  // namespace testpc
