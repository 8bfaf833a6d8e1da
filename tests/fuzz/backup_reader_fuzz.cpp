// The backup reader on arbitrary bytes: whole text-mode lines out of
// 254-character pieces, each classified as the restore takes it. A line
// taken as data must come out of the writer's own format and back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "obd/backup_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* input = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (size == 0 || input == nullptr) return 0;
    tBackupReader reader;
    startBackupRead(reader, input);
    unsigned address = 0;
    unsigned char values[8];
    for (int kind; (kind = nextBackupLine(reader, &address, values)) != BACKUP_LINE_END;) {
        if (kind != BACKUP_LINE_DATA) continue;
        if (address > 0xFFFF) std::abort();
        char again[64];
        std::snprintf(again, sizeof again, "%06X: %02X %02X %02X %02X %02X %02X %02X %02X\r\n", address,
                      values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                      values[7]);
        unsigned address2 = 0;
        unsigned char values2[8];
        if (parseBackupLine(again, &address2, values2) != BACKUP_LINE_DATA || address2 != address)
            std::abort();
        for (int k = 0; k < 8; k++)
            if (values2[k] != values[k]) std::abort();
    }
    std::fclose(input);
    return 0;
}
