// The one reader of numbered texts files (fault descriptions, measuring
// labels): what each kind of line gives, from a file written for the case.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "include/diagnostics.h"
#include "support/temp_dir.h"

namespace {

tTextsTable table;

int load(const std::string& content) {
    testpc::TempDir dir;
    const std::string path = dir.file("texts.046");
    std::ofstream(path, std::ios::binary) << content;
    return loadTextsFile(path.c_str(), &table);
}

const char* text(unsigned key, unsigned sub = 0) {
    const char* t = textsEntry(&table, key, sub);
    return t ? t : "(none)";
}

TEST(TextsFiles, LinesOfEveryShape) {
    const struct {
        std::string file;
        unsigned key, sub;
        const char* text;
    } cases[] = {
        {"01331 Puerta del conductor\n", 1331, 0, "Puerta del conductor"},
        {"1331\tTab as the separator\r\n", 1331, 0, "Tab as the separator"},
        {"001,2 Campo dos\n", 1, 2, "Campo dos"},
        {"65535 Last key\n", 65535, 0, "Last key"},
        {"7 ends without a line end", 7, 0, "ends without a line end"},
        {"5 first\n5 second\n", 5, 0, "second"},          // the later line counts
        {"5,1 sub\n5 no sub\n", 5, 1, "sub"},              // KEY and KEY,SUB apart
        {"5 x\n", 5, 0, "x"},
        {"5 \n", 5, 0, ""},                                // an empty text is a text
        {"65536 too big\n", 65535, 0, "(none)"},
        {"123456 six digits\n", 12345, 0, "(none)"},
        {"# 12 comment\n", 12, 0, "(none)"},
        {"12,X bad sub\n", 12, 0, "(none)"},
        {"12,34 two-digit sub\n", 12, 3, "(none)"},
        {"12\n", 12, 0, "(none)"},                         // no separator, no text
        {"12,1\n", 12, 1, "(none)"},
        {"\n\n12 after blanks\n", 12, 0, "after blanks"},
        {"9 \xC3\xA1rbol\n", 9, 0, "\xA0rbol"},            // UTF-8 taken as such
        {"9 \xA0rbol\n", 9, 0, "\xA0rbol"},                // code page 437 as it is
        {"9 ok\n\x1A" "10 after Ctrl-Z\n", 10, 0, "(none)"},
        // The screens write texts as the console takes them: a bell, a
        // backspace or a tab would ring or move the cursor, not show.
        {"9 a\ab\bc\td\x1B" "e\n", 9, 0, "a?b?c?d?e"},
        {std::string("9 a\0b\n", 6), 9, 0, "a?b"},          // nor is a zero byte the text's end
        // Lines ended by a carriage return alone are lines each, not one.
        {"5 five\r6 six\r", 5, 0, "five"},
        {"5 five\r6 six\r", 6, 0, "six"},
        // An editor's byte order mark before code page 437 text.
        {"\xEF\xBB\xBF" "9 \xA0rbol\n", 9, 0, "\xA0rbol"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(load(c.file), 0);
        EXPECT_STREQ(text(c.key, c.sub), c.text);
    }
}

TEST(TextsFiles, LongTextsAreCutAndLongLinesTakeTheirFirstPieceOnly) {
    const std::string longText(300, 'x');
    ASSERT_EQ(load("1 " + longText + "\n2 two\n"), 0);
    EXPECT_EQ(std::string(text(1)), std::string(TEXTS_ENTRY_CHARS, 'x'));
    EXPECT_STREQ(text(2), "two");  // the rest of line 1 is not a line of its own
    EXPECT_EQ(table.count, 2);
}

TEST(TextsFiles, AMissingFileLeavesTheTableEmptyAndAFullOneCountsWhatDidNotFit) {
    testpc::TempDir dir;
    EXPECT_EQ(loadTextsFile(dir.file("none.046").c_str(), &table), 1);
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.found, 0);

    std::string many;
    for (int k = 0; k < TEXTS_ENTRIES + 5; k++) many += std::to_string(k) + " t\n";
    ASSERT_EQ(load(many), 0);
    EXPECT_EQ(table.count, TEXTS_ENTRIES);
    EXPECT_EQ(table.dropped, 5);
    EXPECT_STREQ(text(0), "t");
    EXPECT_STREQ(text(TEXTS_ENTRIES + 1), "(none)");
}

}  // namespace

namespace {

// The example files that ship, in both languages: every line that is not a comment is an
// entry, and every entry fits the columns its screen shows of it (the fault
// list 68 of a description, the measuring view 45 of a group's name and 29
// of a field's, the output tests 55 of an actuator's), so that none is seen
// cut.
TEST(TextsFiles, TheShippedExamplesAreReadWholeAndFitTheirScreens) {
    const struct {
        const char* name;
        int columns;     // of an entry without SUB
        int subColumns;  // of one with
    } files[] = {{"faults.046", 68, 0},    {"groups.046", 45, 29},    {"actuators.046", 55, 0},
                 {"faults.046.en", 68, 0}, {"groups.046.en", 45, 29}, {"actuators.046.en", 55, 0}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = std::string(VANTARO_SOURCE_DIR) + "/examples/" + f.name;
        ASSERT_EQ(loadTextsFile(path.c_str(), &table), 0);
        std::ifstream in(path);
        int lines = 0;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#' && line != "\r") lines++;
        EXPECT_EQ(table.count, lines);
        EXPECT_EQ(table.dropped, 0);
        for (int k = 0; k < table.count; k++) {
            const tTextsEntry& e = table.entry[k];
            EXPECT_LE((int)std::strlen(e.text), e.sub ? f.subColumns : f.columns)
                << e.key << "," << (int)e.sub << " " << e.text;
        }
    }
    ASSERT_EQ(loadTextsFile((std::string(VANTARO_SOURCE_DIR) + "/examples/groups.046").c_str(), &table), 0);
    EXPECT_STREQ(textsEntry(&table, 1, 1), "Tensi\xA2n de alimentaci\xA2n");
}

}  // namespace
