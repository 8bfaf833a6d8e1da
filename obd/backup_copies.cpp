// Long coding copies as a backup file holds them: which rows of the given
// address tables have all three copies in the file's data lines, and
// values that differ (a save or a restore cut short leaves a byte so).
#include <cstdio>
#include <cstring>

#include "include/vantaro.h"
#include "obd/backup_reader.h"

namespace {

unsigned char image[65536];
unsigned char present[65536 / 8];

bool has(unsigned a) { return present[a >> 3] & (1u << (a & 7)); }

}  // namespace

int unequalCopiesInBackup(const char* fileName, const short copies[][3], int rows,
                          bool* unequal) {
    std::FILE* input = std::fopen(fileName, "rb");
    if (input == nullptr) return -1;
    std::memset(present, 0, sizeof present);
    tBackupReader reader;
    startBackupRead(reader, input);
    unsigned address;
    unsigned char values[LINE_BYTES];
    for (int kind; (kind = nextBackupLine(reader, &address, values)) != BACKUP_LINE_END;) {
        if (kind != BACKUP_LINE_DATA) continue;
        for (int k = 0; k < LINE_BYTES; k++) {
            const unsigned a = (address + k) & 0xFFFF;
            image[a] = values[k];
            present[a >> 3] |= static_cast<unsigned char>(1u << (a & 7));
        }
    }
    const bool readError = std::ferror(input) != 0;
    std::fclose(input);
    if (readError) return -1;

    int n = 0;
    for (int r = 0; r < rows; r++) {
        const unsigned a0 = copies[r][0] & 0xFFFF, a1 = copies[r][1] & 0xFFFF,
                       a2 = copies[r][2] & 0xFFFF;
        unequal[r] = has(a0) && has(a1) && has(a2) &&
                     (image[a0] != image[a1] || image[a1] != image[a2]);
        n += unequal[r];
    }
    return n;
}
