// fault-matrix refuses what it cannot run instead of running something else,
// and one case's verdict is its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct ToolRun {
    int status;
    std::string output;
};

ToolRun faultMatrix(const std::string& arguments) {
    // The one case's directory is kept, under the test's own scratch space.
    const std::string command = "TMPDIR='" + ::testing::TempDir() + "' " VANTARO_BINARY_DIR
                                "/fault-matrix " + arguments + " 2>&1";
    std::FILE* p = popen(command.c_str(), "r");
    EXPECT_NE(p, nullptr);
    ToolRun r{-1, ""};
    if (!p) return r;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(FaultMatrixOptions, BadOnlyCasesAreRefused) {
    struct Case {
        const char* arguments;
        const char* says;
    };
    const Case cases[] = {
        {"--only bogus 3", "--only takes silent or corrupt, not 'bogus'"},
        {"--only Silent 3", "--only takes silent or corrupt"},
        {"--only silent x", "needs a byte position"},
        {"--only corrupt -1", "needs a byte position"},
        {"--sample 0", "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun r = faultMatrix(c.arguments);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST(FaultMatrixOptions, OneCaseReportsItsVerdictInTheExitStatus) {
    const ToolRun r = faultMatrix("--only silent 40");
    EXPECT_NE(r.output.find("silent from byte 40: passed"), std::string::npos) << r.output;
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
