// Reading a backup file into an image: see backup_image.h.
#include "tools/backup_image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "obd/backup_reader.h"

// Runs the reader line by line until its end or the first error, and `error` itself decides the
// result. A failure may leave `image` partly filled.
bool readBackupImage(const std::string& path, BackupImage& image, std::string& error) {
    image = BackupImage{};
    image.path = path;
    std::FILE* input = std::fopen(path.c_str(), "rb");
    if (!input) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    tBackupReader reader;
    startBackupRead(reader, input);
    // A message left by the caller would stop the loop before its first line.
    error.clear();
    unsigned address;
    unsigned char values[LINE_BYTES];
    for (int kind; error.empty() && (kind = nextBackupLine(reader, &address, values)) != BACKUP_LINE_END;) {
        if (kind == BACKUP_LINE_INCOMPLETE)
            error = path + ":" + std::to_string(reader.lineNumber) +
                    ": not a data line of a backup (a restore refuses the whole file)";
        // Only the address is kept: these bytes stay out of `present` unless a data line gives
        // them.
        if (kind == BACKUP_LINE_DAMAGED) image.damaged.push_back(address);
        if (kind != BACKUP_LINE_DATA) continue;
        for (unsigned k = 0; k < LINE_BYTES; ++k) {
            // Wraps at 64 KB: a line at FFFC puts its fifth byte at 0000.
            unsigned a = (address + k) & 0xFFFF;
            image.bytes[a] = values[k];
            image.present.set(a);
        }
        ++image.dataLines;
    }
    image.partNumber = reader.partNumber;
    if (error.empty() && std::ferror(input)) error = path + ": " + std::strerror(errno);
    if (error.empty() && reader.tooLarge)
        error = path + ": more than " + std::to_string(BACKUP_FILE_LIMIT) + " bytes or " +
                std::to_string(BACKUP_DATA_LINE_LIMIT) +
                " data lines: not a backup file (a restore refuses it)";
    std::fclose(input);
    // Damaged lines are not counted, so a file with nothing else fails here.
    if (error.empty() && image.dataLines == 0) error = path + ": no data line: not a backup file";
    return error.empty();
}

// A part number shorter than three characters, even empty, compares unequal without throwing.
bool isFamily1C0(const std::string& partNumber) { return partNumber.compare(0, 3, "1C0") == 0; }
