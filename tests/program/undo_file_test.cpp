// The undo file: the old values of the lines a write will change, in the
// backup format, under a name the restore menu can type that is never a
// file already there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "include/start_state.h"
#include "include/vantaro.h"
#include "obd/backup_reader.h"
#include "obd/undo_file.h"
#include "support/temp_dir.h"

namespace {

using testpc::TempDir;

struct Read {
    int kind;
    unsigned address;
    unsigned char values[8];
};

// Every line of the file as the restore reads it, but comments.
std::vector<Read> linesOf(const std::string& path, std::string& part) {
    std::vector<Read> out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr) << path;
    if (f == nullptr) return out;
    tBackupReader reader;
    startBackupRead(reader, f);
    Read r{};
    while ((r.kind = nextBackupLine(reader, &r.address, r.values)) != BACKUP_LINE_END)
        if (r.kind != BACKUP_LINE_COMMENT && r.kind != BACKUP_LINE_EMPTY) out.push_back(r);
    part = reader.partNumber;
    std::fclose(f);
    return out;
}

TEST(UndoFile, HoldsTheOldLinesInTheBackupFormatUnderAFreeName) {
    resetProgramState();
    TempDir dir;
    std::strcpy(reinterpret_cast<char*>(ecuData.partNumber), "1C0959799C");
    // A user's file of the first name stays as it is.
    { std::ofstream(dir.file("ANTES001.out")) << "mine"; }
    const std::string restored = dir.file("PRUEBA.out");
    ASSERT_TRUE(beginUndoFile(restored.c_str(), 2));
    EXPECT_EQ(std::string(undoFileName()), dir.file("ANTES002.out"));
    const unsigned char old[8] = {0xDE, 0xAD, 0xBE, 0xEF, 0, 1, 2, 0xFF};
    addUndoLine(0x1028, old);
    addUnreadUndoLine(0x6100);
    ASSERT_TRUE(finishUndoFile());

    std::string part;
    const std::vector<Read> lines = linesOf(dir.file("ANTES002.out"), part);
    EXPECT_EQ(part, "1C0959799C");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kind, BACKUP_LINE_DATA);
    EXPECT_EQ(lines[0].address, 0x1028u);
    EXPECT_EQ(0, std::memcmp(lines[0].values, old, 8));
    EXPECT_EQ(lines[1].kind, BACKUP_LINE_DAMAGED);
    EXPECT_EQ(lines[1].address, 0x6100u);
    std::ifstream mine(dir.file("ANTES001.out"));
    std::string text;
    mine >> text;
    EXPECT_EQ(text, "mine");
}

TEST(UndoFile, OneThatCannotBeMadeSaysSoAndLeavesNothing) {
    resetProgramState();
    EXPECT_FALSE(beginUndoFile("/nonexistent/dir/PRUEBA.out", 1));
    EXPECT_NE(errno, 0);
    EXPECT_FALSE(finishUndoFile());
}

}  // namespace
