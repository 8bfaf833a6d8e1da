// The backup file's line reader: the kind of each line and, for data lines,
// the address and the eight values; and the text-mode line pieces it reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "obd/backup_line.h"
#include "obd/text_lines.h"

namespace {

// One row of the table. The address and values are compared only for BACKUP_LINE_DATA, so rows of
// the other kinds fill them with 0 and {}.
struct LineCase {
    const char* line;
    int kind;
    unsigned address;
    std::vector<unsigned char> values;
};

const std::vector<unsigned char> ONE_TO_EIGHT = {1, 2, 3, 4, 5, 6, 7, 8};

// Found by GoogleTest through the namespace of LineCase, so a failing row is named by its text
// instead of a dump of the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class BackupLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(BackupLineTable, Classifies) {
    const LineCase& c = GetParam();
    // Marker contents that no row expects as a result: after a line that is not data they must
    // still be here.
    unsigned address = 0xDEAD;
    unsigned char values[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    ASSERT_EQ(parseBackupLine(c.line, &address, values), c.kind) << '"' << c.line << '"';
    if (c.kind == BACKUP_LINE_DATA) {
        EXPECT_EQ(address, c.address);
        EXPECT_EQ(std::vector<unsigned char>(values, values + 8), c.values);
    } else {
        // Nothing of a line that is not a data line is used.
        EXPECT_EQ(address, 0xDEADu);
        // All eight are compared, so a line that goes wrong late must not leave its first values
        // behind: in "1000: 1 2 3 G 5 6 7 8" three good values stand before the bad one.
        EXPECT_EQ(std::vector<unsigned char>(values, values + 8),
                  std::vector<unsigned char>(8, 0xEE));
    }
}

// Long numbers keep only their low bits: 123FFFC gives the address FFFC, and 1AB gives the value
// AB. What directly follows one of the first seven values matters, what follows the eighth does
// not. So 0x as the eighth value reads as 0 with the x ignored, while 0x as the first makes the
// line incomplete. The colon must stand right behind the address's digits, with no space between.
INSTANTIATE_TEST_SUITE_P(
    Lines, BackupLineTable,
    ::testing::Values(
        // As the dump writes them.
        LineCase{"001000: 00 11 22 33 44 55 66 77\n", BACKUP_LINE_DATA, 0x1000,
                 {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}},
        LineCase{"0051F8: FF FE FD FC FB FA F9 F8", BACKUP_LINE_DATA, 0x51F8,
                 {0xFF, 0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9, 0xF8}},
        // The hand-edited forms.
        LineCase{"10b8: 1 2 3 4 5 6 7 8\n", BACKUP_LINE_DATA, 0x10B8, ONE_TO_EIGHT},
        LineCase{" \t 10B8:1\t2  3 4 5 6 7 8 \n", BACKUP_LINE_DATA, 0x10B8, ONE_TO_EIGHT},
        LineCase{"0x10b8: 0x1 0X2 3 4 5 6 7 0x08\n", BACKUP_LINE_DATA, 0x10B8, ONE_TO_EIGHT},
        LineCase{"2000: 1AB 0 0 0 0 0 0 fff\n", BACKUP_LINE_DATA, 0x2000, {0xAB, 0, 0, 0, 0, 0, 0, 0xFF}},
        LineCase{"123FFFC: 0 0 0 0 0 0 0 0\n", BACKUP_LINE_DATA, 0xFFFC, {0, 0, 0, 0, 0, 0, 0, 0}},
        LineCase{"0000000000001000: 00000001 2 3 4 5 6 7 8\n", BACKUP_LINE_DATA, 0x1000, ONE_TO_EIGHT},
        LineCase{"1000: 1 2 3 4 5 6 7 8 ; was 09\n", BACKUP_LINE_DATA, 0x1000, ONE_TO_EIGHT},
        LineCase{"1000: 1 2 3 4 5 6 7 8 9 10\n", BACKUP_LINE_DATA, 0x1000, ONE_TO_EIGHT},
        LineCase{"1000: 1 2 3 4 5 6 7 8;x\n", BACKUP_LINE_DATA, 0x1000, ONE_TO_EIGHT},
        // Whatever follows the eighth value's digits is ignored.
        LineCase{"1000: 1 2 3 4 5 6 7 8G\n", BACKUP_LINE_DATA, 0x1000, ONE_TO_EIGHT},
        LineCase{"1000: 1 2 3 4 5 6 7 8garbage 9\n", BACKUP_LINE_DATA, 0x1000, ONE_TO_EIGHT},
        LineCase{"1000: 1 2 3 4 5 6 7 0x\n", BACKUP_LINE_DATA, 0x1000, {1, 2, 3, 4, 5, 6, 7, 0}},
        // Comments: only the first character counts.
        LineCase{"; Volcando direcciones 1000 a 1200...\n", BACKUP_LINE_COMMENT, 0, {}},
        LineCase{"#1000: 1 2 3 4 5 6 7 8\n", BACKUP_LINE_COMMENT, 0, {}},
        LineCase{" ; a comment after a space\n", BACKUP_LINE_INCOMPLETE, 0, {}},
        // Empty lines.
        LineCase{"", BACKUP_LINE_EMPTY, 0, {}},
        LineCase{"\n", BACKUP_LINE_EMPTY, 0, {}},
        LineCase{" \t \f\v\n", BACKUP_LINE_EMPTY, 0, {}},
        // Incomplete lines are never guessed at.
        LineCase{": 1 2 3 4 5 6 7 8\n", BACKUP_LINE_INCOMPLETE, 0, {}},
        LineCase{"1000 1 2 3 4 5 6 7 8\n", BACKUP_LINE_INCOMPLETE, 0, {}},
        LineCase{"1000 : 1 2 3 4 5 6 7 8\n", BACKUP_LINE_INCOMPLETE, 0, {}},
        LineCase{"1000: 1 2 3 4 5 6 7\n", BACKUP_LINE_INCOMPLETE, 0, {}},
        LineCase{"1000:\n", BACKUP_LINE_INCOMPLETE, 0, {}},
        LineCase{"1000: 1 2 3 G 5 6 7 8\n", BACKUP_LINE_INCOMPLETE, 0, {}},
        LineCase{"1000: 1,2,3,4,5,6,7,8\n", BACKUP_LINE_INCOMPLETE, 0, {}},
        LineCase{"1000: 1 2 3 4 5 6 7 -8\n", BACKUP_LINE_INCOMPLETE, 0, {}},
        LineCase{"1000: 0x 2 3 4 5 6 7 8\n", BACKUP_LINE_INCOMPLETE, 0, {}},
        LineCase{"0x: 1 2 3 4 5 6 7 8\n", BACKUP_LINE_INCOMPLETE, 0, {}},
        LineCase{"zz10: 1 2 3 4 5 6 7 8\n", BACKUP_LINE_INCOMPLETE, 0, {}}));

// The text-mode pieces of a file, as the restore sees them (or, with
// CR_ALONE_ENDS_LINE, as the texts files' readers do).
std::vector<std::string> pieces(const std::string& bytes, CarriageReturns cr = CR_ALWAYS_DROPPED) {
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    std::vector<std::string> out;
    char line[TEXT_LINE_CHARS + 1];
    while (readTextLine(f, line, 0, cr)) out.push_back(line);
    EXPECT_FALSE(std::ferror(f));
    std::fclose(f);
    return out;
}

TEST(TextLines, CarriageReturnsAreDropped) {
    using V = std::vector<std::string>;
    EXPECT_EQ(pieces("a\r\nb\r\n"), pieces("a\nb\n"));
    EXPECT_EQ(pieces("a\r\nb\r\n"), (V{"a\n", "b\n"}));
    EXPECT_EQ(pieces("x\ry\r\r\n"), (V{"xy\n"}));
    // Elsewhere a carriage return alone is a line end: lines of a file with
    // CR line ends are not run together into one.
    EXPECT_EQ(pieces("x\ry\r\r\nz\r", CR_ALONE_ENDS_LINE), (V{"x\n", "y\n", "z\n"}));
}

TEST(TextLines, CtrlZEndsTheFileAndALastLineNeedsNoLineEnd) {
    using V = std::vector<std::string>;
    EXPECT_EQ(pieces("a\nb"), (V{"a\n", "b"}));
    // The literal is split because c is a hex digit and would otherwise be taken into the \x1A
    // escape.
    EXPECT_EQ(pieces("a\nb\x1A" "c\nd\n"), (V{"a\n", "b"}));
    EXPECT_EQ(pieces("\x1A" "a\n"), V{});
    EXPECT_EQ(pieces(""), V{});
}

TEST(TextLines, LongLinesComeIn254CharacterPieces) {
    // 300 characters: the first 254 fill one piece, the other 46 and the line feed make the
    // second, and the next line starts a fresh piece.
    const std::string longLine = std::string(254, 'a') + std::string(46, 'b');
    const std::vector<std::string> got = pieces(longLine + "\r\nnext\n");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::string(254, 'a'));
    EXPECT_EQ(got[1], std::string(46, 'b') + "\n");
    EXPECT_EQ(got[2], "next\n");
    // Exactly 254 characters: the line feed is a piece of its own.
    EXPECT_EQ(pieces(std::string(254, 'c') + "\n"),
              (std::vector<std::string>{std::string(254, 'c'), "\n"}));
}

}  // namespace
