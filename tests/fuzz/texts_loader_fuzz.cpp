// The long coding texts loader on arbitrary file contents. The table sits
// between two guard tables that must stay untouched, and every row must stay
// a zero-terminated text of the row's size.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "include/vantaro.h"

namespace {

char tables[3][10][9][80];

const std::string& scratchFile() {
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        std::string p = std::string(dir ? dir : "/tmp") + "/texts-fuzz-XXXXXX";
        int fd = mkstemp(p.data());
        if (fd < 0) std::abort();
        close(fd);
        return p;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = scratchFile();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    std::memset(tables, 0x5A, sizeof tables);
    std::memset(tables[1], 0, sizeof tables[1]);
    if (loadLongCodingStrings(path.c_str(), tables[1]) != 0) std::abort();
    for (int t : {0, 2}) {
        const char* guard = &tables[t][0][0][0];
        for (std::size_t i = 0; i < sizeof tables[t]; i++)
            if (guard[i] != 0x5A) std::abort();
    }
    for (auto& byte : tables[1])
        for (auto& row : byte)
            if (std::memchr(row, 0, sizeof row) == nullptr) std::abort();
    return 0;
}
