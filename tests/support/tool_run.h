// A command line run through the shell as a user runs a tool, with stdin
// from /dev/null: its exit status and what it wrote.
#pragma once

#include <string>

namespace testpc {

struct ToolRun {
    int status = -1;  // -1 when it did not exit by itself
    std::string out;  // stdout, with stderr too when merged
    std::string err;
};

ToolRun runCommand(const std::string& commandLine, bool mergeErrors = false);

}  // namespace testpc
