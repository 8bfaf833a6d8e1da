#include "support/temp_dir.h"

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

void removeProcessDirectory() {
    std::error_code ignored;
    if (getpid() == owner && !processDirectory.empty())
        std::filesystem::remove_all(processDirectory, ignored);
}

// mkdtemp: the pattern's XXXXXX made into a new directory's name.
bool makeDirectoryLike(std::string& pattern) {
#ifdef _WIN32
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = pattern;
        if (_mktemp_s(name.data(), name.size() + 1) != 0) return false;
        std::error_code error;
        if (std::filesystem::create_directory(name, error)) {
            pattern = name;
            return true;
        }
    }
    return false;
#else
    return mkdtemp(pattern.data()) != nullptr;
#endif
}

// Made before main, so that testing::TempDir() names it from the start.
struct ProcessTempDir {
    ProcessTempDir() {
#ifdef _WIN32
        std::string pattern = std::filesystem::temp_directory_path().generic_string() + "vantaro-test-XXXXXX";
#else
        std::string pattern = "/tmp/vantaro-test-XXXXXX";
#endif
        if (!makeDirectoryLike(pattern)) return;
        processDirectory = pattern;
        owner = getpid();
#ifdef _WIN32
        _putenv_s("TEST_TMPDIR", (processDirectory + "/").c_str());
#else
        setenv("TEST_TMPDIR", (processDirectory + "/").c_str(), 1);
#endif
        std::atexit(removeProcessDirectory);
    }
} processTempDir;

}  // namespace

TempDir::TempDir(Enter enter) {
    std::string pattern = ::testing::TempDir() + "dir-XXXXXX";
    if (!makeDirectoryLike(pattern)) {
        ADD_FAILURE() << "cannot make a directory like " << pattern;
        return;
    }
    path_ = pattern;
    if (enter == Enter::yes) {
        previous_ = std::filesystem::current_path().generic_string();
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
        names.push_back(e.path().filename().generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testpc
