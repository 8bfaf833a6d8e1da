// A backup file read whole, as the restore would write it back: every data
// line's eight bytes at their addresses (a later line for an address wins,
// as it would on the module), and the part number from the header's
// "; Referencia:" line. Read with the restore's own reader of backup files
// (obd/backup_reader.h), so that what is compared is exactly what a restore
// writes.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <vector>

struct BackupImage {
    std::string path;
    std::string partNumber;      // "" when the header has none
    std::array<unsigned char, 65536> bytes{};
    std::bitset<65536> present;  // addresses some data line gives
    long dataLines = 0;
    std::vector<unsigned> damaged;  // addresses of the lines the backup marked damaged
};

// Fills `image` from the file at `path`. False with a message in `error`
// when the file cannot be read, holds a line that is neither a comment, nor
// empty, nor a complete data line (the restore refuses such a file whole),
// is beyond the reader's limits, or holds no data line at all.
bool readBackupImage(const std::string& path, BackupImage& image, std::string& error);

// True when the part number is of the 1C0 family (the same test as the
// comfort menu's); every other part number uses the other family's tables.
bool isFamily1C0(const std::string& partNumber);
