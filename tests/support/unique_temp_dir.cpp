// Every test process gets a scratch directory of its own, so that tests run
// in parallel (ctest -j) never share a file name under testing::TempDir().
// It is removed when the process that made it exits; forked children leave
// it alone.
#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string directory;
pid_t owner = 0;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    std::remove(path);
    return 0;
}

void removeDirectory() {
    if (getpid() == owner && !directory.empty())
        nftw(directory.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

struct UniqueTempDir {
    UniqueTempDir() {
        char pattern[] = "/tmp/vantaro-test-XXXXXX";
        if (!mkdtemp(pattern)) return;
        directory = pattern;
        owner = getpid();
        setenv("TEST_TMPDIR", (directory + "/").c_str(), 1);
        std::atexit(removeDirectory);
    }
} uniqueTempDir;

}  // namespace
