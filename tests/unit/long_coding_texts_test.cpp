// Loading the long coding texts files: which lines set which row, and that
// no other row of the table ever changes.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "include/vantaro.h"

namespace {

struct Row {
    int byte, row;
    std::string text;
};

struct LoadCase {
    const char* name;
    std::string file;
    std::vector<Row> rows;  // every row the file sets; all others stay as they were
};

const char* const UNTOUCHED = "untouched";

std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + "texts_" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

std::string letters(int count, char first = 'a') {
    std::string s;
    for (int i = 0; i < count; i++) s += static_cast<char>(first + i % 26);
    return s;
}

std::vector<LoadCase> cases() {
    const std::string text78 = letters(78);
    // 300 characters in all; the part after the first 254 reads "1,2 ...".
    std::string longLine = "6,6 " + letters(250, 'A');
    longLine += "1,2 no es una linea" + std::string(27, '.');
    return {
        {"line_feeds", "0,0 Uno\n3,8 Todo el byte\n", {{0, 0, "Uno\n"}, {3, 8, "Todo el byte\n"}}},
        {"carriage_returns_dropped", "0,0 Uno\r\n1,1 a\r\r\n", {{0, 0, "Uno\n"}, {1, 1, "a\n"}}},
        {"carriage_returns_alone_end_lines", "0,0 Uno\r1,1 a\r", {{0, 0, "Uno\n"}, {1, 1, "a\n"}}},
        {"later_line_wins", "2,3 primero\n2,3 segundo\n", {{2, 3, "segundo\n"}}},
        {"any_order_any_separator", "9,8-z\n0,0\ta\n", {{9, 8, "z\n"}, {0, 0, "a\n"}}},
        {"bad_lines_skipped",
         "\n x,1 a\nx,1 a\n10,1 a\n1,9 a\n1,10 a\n1,01 a\n 1,1 a\n1;1 a\n1,1\n-1,1 a\n4,4 bien\n",
         {{4, 4, "bien\n"}}},
        {"empty_text", "2,2 \n", {{2, 2, "\n"}}},
        {"last_line_without_end", "5,5 fin", {{5, 5, "fin"}}},
        {"text_of_78_fits", "7,0 " + text78 + "\n", {{7, 0, text78 + "\n"}}},
        {"long_text_cut_to_row", "7,1 " + letters(90) + "\r\n", {{7, 1, text78 + "\n"}}},
        {"line_of_300_read_once", longLine + "\n7,7 sigue\n",
         {{6, 6, letters(78, 'A') + "\n"}, {7, 7, "sigue\n"}}},
        {"utf8_converted", "0,1 M\xC3\xB3" "dulo a\xC3\xB1o \xE2\x82\xAC\n",
         {{0, 1, "M\xA2" "dulo a\xA4o ?\n"}}},
        // U+25D9 and U+266A are the glyphs of 0x0A and 0x0D: decoded, they
        // end no line and are no carriage return.
        {"utf8_glyphs_of_line_ends", "0,3 \xE2\x97\x99" "b\xE2\x99\xAA\n4,0 c\n",
         {{0, 3, "\x0A" "b\x0D\n"}, {4, 0, "c\n"}}},
        {"utf8_with_byte_order_mark", "\xEF\xBB\xBF" "0,2 \xC3\xA1\n", {{0, 2, "\xA0\n"}}},
        {"cp437_taken_as_is", "0,1 M\xA2" "dulo\n0,2 \xC3\n", {{0, 1, "M\xA2" "dulo\n"}, {0, 2, "\xC3\n"}}},
        {"ctrl_z_ends_file", "0,0 a\n\x1A" "1,1 b\n", {{0, 0, "a\n"}}},
    };
}

TEST(LongCodingTexts, LoadsRowsAndLeavesEveryOtherRowAlone) {
    for (const LoadCase& c : cases()) {
        SCOPED_TRACE(c.name);
        static char table[10][9][80];
        for (auto& byte : table)
            for (auto& row : byte) std::snprintf(row, sizeof row, "%s", UNTOUCHED);

        EXPECT_EQ(loadLongCodingStrings(writeFile(c.name, c.file).c_str(), table), 0);

        for (int b = 0; b < 10; b++)
            for (int r = 0; r < 9; r++) {
                std::string expected = UNTOUCHED;
                for (const Row& row : c.rows)
                    if (row.byte == b && row.row == r) expected = row.text;
                EXPECT_EQ(std::string(table[b][r]), expected) << "byte " << b << " row " << r;
            }
    }
}

TEST(LongCodingTexts, MissingFileReportsOneAndTouchesNothing) {
    static char table[10][9][80];
    std::memset(table, '#', sizeof table);
    EXPECT_EQ(loadLongCodingStrings((::testing::TempDir() + "no_such_texts").c_str(), table), 1);
    for (const auto& byte : table)
        for (const auto& row : byte)
            for (char c : row) ASSERT_EQ(c, '#');
}

#ifndef _WIN32  // FIFOs and /dev/zero
// A FIFO or a device under the texts' name would hold the start up (a
// FIFO waits for a writer) or never end: it counts as no file.
TEST(LongCodingTexts, NameThatIsNoFileCountsAsNone) {
    static char table[10][9][80];
    std::memset(table, '#', sizeof table);
    const std::string fifo = ::testing::TempDir() + "texts_fifo";
    const std::string endless = ::testing::TempDir() + "texts_zero";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", endless.c_str()), 0);
    alarm(20);  // a wait on the FIFO fails the test instead of hanging it
    for (const std::string& name : {fifo, endless, std::string("/dev/null")})
        EXPECT_EQ(loadLongCodingStrings(name.c_str(), table), 1) << name;
    alarm(0);
    for (const auto& byte : table)
        for (const auto& row : byte)
            for (char c : row) ASSERT_EQ(c, '#');
    unlink(fifo.c_str());
    unlink(endless.c_str());
}
#endif

TEST(LongCodingTexts, ExampleFilesFillRowsOfBothTables) {
    const std::string dir = VANTARO_SOURCE_DIR "/examples/";
    ASSERT_EQ(loadLongCodingStrings((dir + "strings.046").c_str(), texts0), 0);
    ASSERT_EQ(loadLongCodingStrings((dir + "strings.146").c_str(), texts1), 0);
    EXPECT_STRNE(texts0[0][0], "");
    EXPECT_STRNE(texts0[7][8], "");
    EXPECT_STRNE(texts1[9][7], "");
    EXPECT_STRNE(texts1[0][8], "");
}

}  // namespace
