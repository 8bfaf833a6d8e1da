// Reading a backup file into an image: see backup_image.h.
#include "tools/backup_image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "obd/backup_line.h"
#include "obd/text_lines.h"

namespace {

const char PART_NUMBER_LINE[] = "; Referencia:  ";

// The header text up to the line end.
std::string headerValue(const char* line) {
    std::string value(line);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
}

}  // namespace

bool readBackupImage(const std::string& path, BackupImage& image, std::string& error) {
    image = BackupImage{};
    image.path = path;
    std::FILE* input = std::fopen(path.c_str(), "rb");
    if (!input) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    char line[TEXT_LINE_CHARS + 1];
    long lineNumber = 0;
    bool atLineStart = true;
    bool partNumberSeen = false;
    error.clear();
    while (error.empty() && readTextLine(input, line)) {
        // A piece of an overlong line counts as a line of its own, as the
        // restore reads it; the number is that of the line it came from.
        if (atLineStart) ++lineNumber;
        atLineStart = std::strchr(line, '\n') != nullptr;

        unsigned address;
        unsigned char values[8];
        switch (parseBackupLine(line, &address, values)) {
        case BACKUP_LINE_COMMENT:
            if (!partNumberSeen &&
                std::strncmp(line, PART_NUMBER_LINE, sizeof PART_NUMBER_LINE - 1) == 0) {
                image.partNumber = headerValue(line + sizeof PART_NUMBER_LINE - 1);
                partNumberSeen = true;
            }
            break;
        case BACKUP_LINE_EMPTY:
            break;
        case BACKUP_LINE_DATA:
            for (unsigned k = 0; k < 8; ++k) {
                unsigned a = (address + k) & 0xFFFF;
                image.bytes[a] = values[k];
                image.present.set(a);
            }
            ++image.dataLines;
            break;
        default:
            error = path + ":" + std::to_string(lineNumber) +
                    ": not a data line of a backup (a restore would skip it)";
            break;
        }
    }
    if (error.empty() && std::ferror(input)) error = path + ": " + std::strerror(errno);
    std::fclose(input);
    if (error.empty() && image.dataLines == 0) error = path + ": no data line: not a backup file";
    return error.empty();
}

bool isFamily1C0(const std::string& partNumber) { return partNumber.compare(0, 3, "1C0") == 0; }
