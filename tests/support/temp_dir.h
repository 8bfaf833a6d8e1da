// Scratch directories for tests. Every test process has one of its own
// under /tmp, as testing::TempDir(), so that tests run side by side
// (ctest -j) never share a file name; it goes when the process that made it
// exits (forked children leave it alone). A TempDir is a fresh directory
// inside it for one test, removed with all it holds when the object goes;
// made with Enter::yes it is the current directory until then.
#pragma once

#include <string>
#include <vector>

namespace testpc {

class TempDir {
public:
    enum class Enter { no, yes };
    explicit TempDir(Enter enter = Enter::no);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // The names in the directory, sorted.
    std::vector<std::string> entries() const;

private:
    std::string path_;
    std::string previous_;  // the current directory before, when entered
};

}  // namespace testpc
