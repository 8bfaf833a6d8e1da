// vantaro-compare A.out B.out: what differs between two backup files, for a
// user who checks a restore by backing up again.
//
// It prints the bytes that differ by address; then, for the long coding of
// the module (its family from the part number in each file's header) and of
// the four doors, every byte whose first copy (the one the editor reads)
// differs, with the rows that changed named by their texts from strings.046
// and strings.146, as the editor would show them (0xFF is a state of its
// own, not eight set bits); and, within each file, every long coding byte
// whose three copies are not equal. Exit status as diff(1): 0 the files hold
// the same bytes, 1 they differ, 2 trouble (a file that cannot be read or
// is not a backup).
#include <getopt.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#endif

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/version_notice.h"
#include "include/vantaro.h"
#include "platform/cp437.h"
#include "platform/pc.h"
#include "tools/backup_image.h"

namespace {

const char* const PROGRAM = "vantaro-compare";
const int EXIT_SAME = 0;
const int EXIT_DIFFER = 1;
const int EXIT_TROUBLE = 2;

const int FF_ROW = 8;

struct LongCoding {
    const char* name;
    const short (*table)[3];
    int rows;
    char (*texts)[9][80];
};

// The module's own long coding for a file of `partNumber`, as the comfort
// menu chooses it.
LongCoding moduleCoding(const std::string& partNumber) {
    if (isFamily1C0(partNumber)) return {"module (1C0)", ecuAddress_1C0, 8, texts0};
    return {"module", ecuAddress_1J0, 6, texts0};
}

const LongCoding DOORS[4] = {
    {"front left door", LFAddress_1C0, 10, texts1},
    {"front right door", RFAddress_1C0, 10, texts1},
    {"rear left door", LRAddress_1C0, 10, texts1},
    {"rear right door", RRAddress_1C0, 10, texts1},
};

bool utf8Terminal = false;

// A stored description as terminal text: without its line end, code page
// 437 shown as UTF-8 (or plain ASCII where the locale is not UTF-8).
std::string shown(const char* text) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n' || *p == '\r') continue;
        if (*p < 0x80) {
            out += static_cast<char>(*p);
        } else if (utf8Terminal) {
            char encoded[5];
            pc::encodeUtf8(pc::cp437ToUnicode(*p), encoded);
            out += encoded;
        } else {
            out += pc::cp437ToAscii(*p);
        }
    }
    return out;
}

// Whether the editor marks row `row` (0-7 a bit, 8 the 0xFF state) of `b`.
bool marked(unsigned char b, int row) {
    if (row == FF_ROW) return b == 0xFF;
    return b != 0xFF && (b & (1 << row)) != 0;
}

std::string rowName(int row) {
    return row == FF_ROW ? "state FF" : "bit " + std::to_string(row);
}

class Comparison {
public:
    Comparison(const BackupImage& a, const BackupImage& b) : a_(a), b_(b) {}

    // Prints every difference; true when the two files hold the same bytes.
    bool run() {
        identification();
        damagedLines(a_);
        damagedLines(b_);
        bytes();
        longCoding(moduleCoding(a_.partNumber), moduleCoding(b_.partNumber));
        for (const LongCoding& door : DOORS) longCoding(door, door);
        copies();
        if (differing_ == 0) {
            std::printf("%s and %s hold the same %zu bytes\n", a_.path.c_str(), b_.path.c_str(),
                        a_.present.count());
        } else {
            std::printf("%ld byte%s differ%s\n", differing_, differing_ == 1 ? "" : "s",
                        differing_ == 1 ? "s" : "");
        }
        return differing_ == 0;
    }

private:
    void identification() {
        if (a_.partNumber == b_.partNumber) return;
        std::printf("Part number: %s: \"%s\", %s: \"%s\"\n", a_.path.c_str(),
                    a_.partNumber.c_str(), b_.path.c_str(), b_.partNumber.c_str());
        if (isFamily1C0(a_.partNumber) != isFamily1C0(b_.partNumber))
            std::printf("  modules of two families: the module's long coding is read from each "
                        "file's own addresses\n");
    }

    // Lines the backup could not read: a restore skips them, and their bytes
    // show as "--".
    static void damagedLines(const BackupImage& f) {
        if (f.damaged.empty()) return;
        std::printf("%s: %zu damaged line%s, not restored (the first at %06X)\n", f.path.c_str(),
                    f.damaged.size(), f.damaged.size() == 1 ? "" : "s", f.damaged[0]);
    }

    static std::string byteText(const BackupImage& f, unsigned address) {
        if (!f.present.test(address)) return "--";
        char text[3];
        std::snprintf(text, sizeof text, "%02X", f.bytes[address]);
        return text;
    }

    void bytes() {
        for (unsigned address = 0; address < 65536; ++address) {
            bool inA = a_.present.test(address), inB = b_.present.test(address);
            if (!inA && !inB) continue;
            if (inA && inB && a_.bytes[address] == b_.bytes[address]) continue;
            if (differing_++ == 0)
                std::printf("Bytes that differ (address: %s %s; -- not in the file):\n",
                            a_.path.c_str(), b_.path.c_str());
            std::printf("  %06X: %s %s\n", address, byteText(a_, address).c_str(),
                        byteText(b_, address).c_str());
        }
    }

    // Each byte by its first copy, the one the editor reads.
    void longCoding(const LongCoding& inA, const LongCoding& inB) {
        bool headed = false;
        int rows = inA.rows < inB.rows ? inA.rows : inB.rows;
        for (int k = 0; k < rows; ++k) {
            unsigned addressA = static_cast<unsigned short>(inA.table[k][0]);
            unsigned addressB = static_cast<unsigned short>(inB.table[k][0]);
            if (!a_.present.test(addressA) || !b_.present.test(addressB)) continue;
            unsigned char va = a_.bytes[addressA], vb = b_.bytes[addressB];
            if (va == vb) continue;
            if (!headed) {
                std::printf("Long coding of the %s:\n", inA.name);
                headed = true;
            }
            std::printf("  byte %d (%04X): %02X -> %02X\n", k, addressA, va, vb);
            for (int row = 0; row <= FF_ROW; ++row) {
                bool was = marked(va, row), is = marked(vb, row);
                if (was == is) continue;
                std::printf("    %-8s %-3s -> %-3s  %s\n", rowName(row).c_str(), was ? "on" : "off",
                            is ? "on" : "off", shown(inA.texts[k][row]).c_str());
            }
        }
    }

    // The three copies of each long coding byte, in each file; a byte whose
    // copies are the same unequal three in both files is told once.
    void copies() {
        const LongCoding moduleA = moduleCoding(a_.partNumber);
        const LongCoding moduleB = moduleCoding(b_.partNumber);
        bool headed = false;
        for (int part = -1; part < 4; ++part) {
            const LongCoding& inA = part < 0 ? moduleA : DOORS[part];
            const LongCoding& inB = part < 0 ? moduleB : DOORS[part];
            for (int k = 0; k < inA.rows || k < inB.rows; ++k) {
                std::string copiesA = k < inA.rows ? unequalCopies(a_, inA.table[k]) : "";
                std::string copiesB = k < inB.rows ? unequalCopies(b_, inB.table[k]) : "";
                if (copiesA.empty() && copiesB.empty()) continue;
                if (!headed) {
                    std::printf("Long coding bytes whose three copies differ:\n");
                    headed = true;
                }
                const char* name = (k < inA.rows ? inA : inB).name;
                if (copiesA == copiesB) {
                    std::printf("  %s byte %d, in both files: %s\n", name, k, copiesA.c_str());
                    continue;
                }
                if (!copiesA.empty())
                    std::printf("  %s byte %d, in %s: %s\n", name, k, a_.path.c_str(),
                                copiesA.c_str());
                if (!copiesB.empty())
                    std::printf("  %s byte %d, in %s: %s\n", name, k, b_.path.c_str(),
                                copiesB.c_str());
            }
        }
    }

    // "1109=81 110A=80 110B=81" when the file holds all three copies and
    // they are not equal; "" otherwise.
    static std::string unequalCopies(const BackupImage& f, const short copies[3]) {
        unsigned address[3];
        for (int c = 0; c < 3; ++c) {
            address[c] = static_cast<unsigned short>(copies[c]);
            if (!f.present.test(address[c])) return "";
        }
        const unsigned char* v = f.bytes.data();
        if (v[address[1]] == v[address[0]] && v[address[2]] == v[address[0]]) return "";
        char text[40];
        std::snprintf(text, sizeof text, "%04X=%02X %04X=%02X %04X=%02X", address[0],
                      v[address[0]], address[1], v[address[1]], address[2], v[address[2]]);
        return text;
    }

    const BackupImage& a_;
    const BackupImage& b_;
    long differing_ = 0;
};

void printHelp() {
    std::printf(
        "Usage: %s [OPTION]... FILE1 FILE2\n"
        "Compares two backup files of the comfort module: the bytes that differ, the\n"
        "long coding bits of the module and the four doors that differ, named by\n"
        "their texts (strings.046, strings.146), and the long coding bytes whose\n"
        "three copies are not equal within a file.\n"
        "\n"
        "  -h, --help     show this help and exit\n"
        "  -V, --version  show the version and exit\n"
        "\n"
        "Exit status: 0 the files hold the same bytes, 1 they differ, 2 trouble.\n",
        PROGRAM);
}

int usageError(const char* message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", PROGRAM, message,
                 PROGRAM);
    return EXIT_TROUBLE;
}

}  // namespace

int main(int argc, char** argv) {
    static const option LONG_OPTIONS[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, "+hV", LONG_OPTIONS, nullptr)) != -1;) {
        switch (c) {
        case 'h':
            printHelp();
            return EXIT_SAME;
        case 'V':
            common::printVersionNotice(PROGRAM);
            return EXIT_SAME;
        default:
            return usageError(("unknown option '" + std::string(argv[optind - 1]) + "'").c_str());
        }
    }
    if (argc - optind != 2) return usageError("needs two backup files");

#ifdef _WIN32
    utf8Terminal = GetConsoleOutputCP() == CP_UTF8;
#else
    std::setlocale(LC_CTYPE, "");
    utf8Terminal = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
#endif

    BackupImage a, b;
    std::string error;
    if (!readBackupImage(argv[optind], a, error) || !readBackupImage(argv[optind + 1], b, error)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return EXIT_TROUBLE;
    }
    loadLongCodingStrings(pc::dataFile("strings.046"), texts0);
    loadLongCodingStrings(pc::dataFile("strings.146"), texts1);

    return Comparison(a, b).run() ? EXIT_SAME : EXIT_DIFFER;
}
