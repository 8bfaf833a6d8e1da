// `cmake --install` into a scratch prefix: every program, manual page,
// completion, example texts file and document, in both languages, where the
// GNU layout puts them, and the installed program runs from there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string binaryDir() {
    const char* env = std::getenv("VANTARO_BINARY_DIR");
    return env && *env ? env : VANTARO_BINARY_DIR;
}

// stdout and stderr of a shell command, and its exit status.
int run(const std::string& command, std::string& output) {
    output.clear();
    std::FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
    const int raw = pclose(p);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

bool isFile(const std::string& path, bool executable = false) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (!executable || (st.st_mode & S_IXUSR));
}

TEST(Install, GnuLayoutUnderThePrefix) {
    const std::string prefix = ::testing::TempDir() + "prefix";
    std::string output;
    ASSERT_EQ(run("cmake --install '" + binaryDir() + "' --prefix '" + prefix + "'", output), 0) << output;
    for (const char* program : {"vantaro", "vantaro-sim", "vantaro-compare"}) {
        SCOPED_TRACE(program);
        EXPECT_TRUE(isFile(prefix + "/bin/" + program, true));
        EXPECT_TRUE(isFile(prefix + "/share/man/man1/" + program + ".1.gz"));
        EXPECT_TRUE(isFile(prefix + "/share/bash-completion/completions/" + program));
    }
    for (const char* file : {"share/vantaro/strings.046", "share/vantaro/strings.146",
                             "share/vantaro/faults.046", "share/vantaro/groups.046", "share/vantaro/actuators.046",
                             "share/vantaro/strings.046.en", "share/vantaro/strings.146.en",
                             "share/vantaro/faults.046.en", "share/vantaro/groups.046.en",
                             "share/vantaro/actuators.046.en", "share/man/es/man1/vantaro.1.gz",
                             "share/doc/vantaro/LICENSE", "share/doc/vantaro/README.md",
                             "share/doc/vantaro/user-guide.md", "share/doc/vantaro/es/guia-de-uso.md"})
        EXPECT_TRUE(isFile(prefix + "/" + file)) << file;

    // Installed, the guide and the pages name the installed programs and
    // documents, not the source tree's build/ and docs/.
    EXPECT_EQ(run("zcat '" + prefix + "/share/man/man1/vantaro-sim.1.gz'", output), 0);
    EXPECT_NE(output.find(prefix + "/share/doc/vantaro/simulator.md"), std::string::npos) << output;
    EXPECT_EQ(run("cat '" + prefix + "/share/doc/vantaro/user-guide.md'", output), 0);
    EXPECT_NE(output.find("\nvantaro-sim --link /tmp/kline"), std::string::npos);
    EXPECT_EQ(output.find("build/vantaro-sim"), std::string::npos);
    EXPECT_NE(output.find("./build/vantaro_0.1_amd64.deb"), std::string::npos);  // made in the source
    // Every example texts file by its installed path, the source tree's examples/ nowhere.
    EXPECT_NE(output.find(prefix + "/share/vantaro/actuators.046"), std::string::npos);
    EXPECT_EQ(output.find("examples/"), std::string::npos);
    EXPECT_NE(output.find(prefix + "/share/doc/vantaro/es/guia-de-uso.md"), std::string::npos);
    EXPECT_EQ(run("cat '" + prefix + "/share/doc/vantaro/es/guia-de-uso.md'", output), 0);
    EXPECT_NE(output.find("\nvantaro-sim --link /tmp/kline"), std::string::npos);
    EXPECT_EQ(output.find("build/vantaro-sim"), std::string::npos);
    for (const char* page : {"man1/vantaro", "man1/vantaro-sim", "man1/vantaro-compare", "es/man1/vantaro"}) {
        EXPECT_EQ(run(std::string("zcat '") + prefix + "/share/man/" + page + ".1.gz'", output), 0);
        EXPECT_EQ(output.find(" docs/"), std::string::npos) << page;
        EXPECT_EQ(output.find("build/"), std::string::npos) << page;
    }

    EXPECT_EQ(run("'" + prefix + "/bin/vantaro' --version", output), 0);
    EXPECT_EQ(output.rfind("vantaro ", 0), 0u) << output;
    EXPECT_NE(output.find("GPLv3+"), std::string::npos);
    // In the locale's language, Spanish where it is none we have.
    EXPECT_EQ(run("LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 '" + prefix + "/bin/vantaro' --help", output), 0);
    EXPECT_EQ(output.rfind("Usage: vantaro", 0), 0u) << output;
    EXPECT_EQ(run("LC_ALL=C '" + prefix + "/bin/vantaro' --help", output), 0);
    EXPECT_EQ(output.rfind("Uso: vantaro", 0), 0u) << output;
}

}  // namespace
