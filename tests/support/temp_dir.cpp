#include "support/temp_dir.h"

#include <ftw.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace testpc {
namespace {

std::string processDirectory;
pid_t owner = 0;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    std::remove(path);
    return 0;
}

void removeProcessDirectory() {
    if (getpid() == owner && !processDirectory.empty())
        nftw(processDirectory.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// Made before main, so that testing::TempDir() names it from the start.
struct ProcessTempDir {
    ProcessTempDir() {
        char pattern[] = "/tmp/vantaro-test-XXXXXX";
        if (!mkdtemp(pattern)) return;
        processDirectory = pattern;
        owner = getpid();
        setenv("TEST_TMPDIR", (processDirectory + "/").c_str(), 1);
        std::atexit(removeProcessDirectory);
    }
} processTempDir;

}  // namespace

TempDir::TempDir(Enter enter) {
    std::string pattern = ::testing::TempDir() + "dir-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a directory like " << pattern;
        return;
    }
    path_ = pattern;
    if (enter == Enter::yes) {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
}

TempDir::~TempDir() {
    if (!previous_.empty()) std::filesystem::current_path(previous_);
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::entries() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(path_, error))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testpc
