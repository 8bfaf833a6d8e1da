/*
 * Runs a shell command through popen, drains its output to the end, then takes the exit status
 * from pclose; unmerged stderr goes by way of a temporary file, read afterwards and removed.
 */
#include "support/tool_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

namespace testpc {

namespace {

void readAll(std::FILE* f, std::string& into) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) into.append(buf, n);
}

}  // namespace

ToolRun runCommand(const std::string& commandLine, bool mergeErrors) {
    const std::string errFile = ::testing::TempDir() + "tool_run_stderr";
    const std::string redirect = mergeErrors ? " 2>&1" : " 2>'" + errFile + "'";
    ToolRun r;
    // The parentheses make both redirections cover a compound line such as "cd d && tool".
    std::FILE* p = popen(("(" + commandLine + ") </dev/null" + redirect).c_str(), "r");
    if (!p) return r;
    readAll(p, r.out);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (!mergeErrors) {
        if (std::FILE* e = std::fopen(errFile.c_str(), "r")) {
            readAll(e, r.err);
            std::fclose(e);
        }
        std::remove(errFile.c_str());
    }
    return r;
}

}  // namespace testpc
