// The simulator's fault memory on its command line: --fault-memory's list,
// --fault-memory-file, the groups and the new fault kinds.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sim/kline_module.h"
#include "support/temp_dir.h"

namespace {

TEST(SimDiagnosticsOptions, FaultMemoryLists) {
    const struct {
        const char* list;
        bool good;
        std::size_t count;
    } cases[] = {
        {"none", true, 0},       {"", true, 0},
        {"1331:0x31", true, 1},  {"1331:49,928:0x9E:fixed", true, 2},
        {"1331", false, 0},      {"1331:256", false, 0},
        {"65536:1", false, 0},   {"1331:1:gone", false, 0},
        {"65535:0x88", false, 0},  // the "no fault" entry is no fault
        {"1,2:3", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        std::vector<sim::SimFault> faults;
        std::string error;
        EXPECT_EQ(sim::parseFaultMemory(c.list, faults, error), c.good) << error;
        if (c.good) {
            EXPECT_EQ(faults.size(), c.count);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    std::vector<sim::SimFault> faults;
    std::string error;
    ASSERT_TRUE(sim::parseFaultMemory("928:0x9E:fixed,1134:29", faults, error));
    EXPECT_EQ(faults[0].code, 928);
    EXPECT_EQ(faults[0].status, 0x9E);
    EXPECT_FALSE(faults[0].present);
    EXPECT_TRUE(faults[1].present);
}

TEST(SimDiagnosticsOptions, TheDemonstrationMemoryHasAnIntermittentFaultAndOneThatStays) {
    const auto faults = sim::defaultFaultMemory();
    int intermittent = 0, present = 0;
    for (const auto& f : faults) {
        intermittent += (f.status & 0x80) != 0;
        present += f.present;
    }
    EXPECT_GE(faults.size(), 2u);
    EXPECT_LE(faults.size(), 3u);
    EXPECT_EQ(intermittent, 1);
    EXPECT_EQ(present, 1);
}

TEST(SimDiagnosticsOptions, OptionsSetTheConfig) {
    testpc::TempDir dir;
    const std::string file = dir.file("faults.txt");
    std::ofstream(file) << "# the car's\n1331:49\n\n928:0x9E:fixed\n";
    sim::Config config;
    std::string error;
    ASSERT_TRUE(sim::setSimOption("fault-memory-file", file.c_str(), config, error)) << error;
    EXPECT_EQ(config.faultMemory.size(), 2u);
    ASSERT_TRUE(sim::setSimOption("groups", "12", config, error)) << error;
    EXPECT_EQ(config.groups, 12);
    ASSERT_TRUE(sim::setSimOption("group-header", nullptr, config, error)) << error;
    EXPECT_TRUE(config.groupHeader);
    ASSERT_TRUE(sim::setSimOption("fault", "refuse=0x07", config, error)) << error;
    EXPECT_EQ(config.faults.refuseTitle, 0x07);
    ASSERT_TRUE(sim::setSimOption("fault", "damaged-faults=2", config, error)) << error;
    EXPECT_EQ(config.faults.damagedFaultBlock, 2);

    std::ofstream(file) << "1331:49\nnot a fault\n";
    EXPECT_FALSE(sim::setSimOption("fault-memory-file", file.c_str(), config, error));
    EXPECT_NE(error.find(":2:"), std::string::npos) << error;
    EXPECT_FALSE(sim::setSimOption("fault-memory-file", dir.file("none").c_str(), config, error));
    EXPECT_FALSE(sim::setSimOption("groups", "300", config, error));
}

// A name that is no list of faults refuses the option with its reason,
// never starting the module with an empty memory, nor waiting on a FIFO.
TEST(SimDiagnosticsOptions, AFaultMemoryFileThatIsNoListIsRefused) {
    testpc::TempDir dir;
    std::ofstream(dir.file("zero.txt"), std::ios::binary) << std::string("1331:49\0garbage\n", 17);
    std::ofstream(dir.file("binary.txt"), std::ios::binary) << std::string("\0\x01\xFF\n", 4);
    std::vector<std::string> names = {dir.path(), dir.file("zero.txt"), dir.file("binary.txt")};
#ifndef _WIN32
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
    names.push_back(dir.file("fifo"));
    alarm(20);  // a wait on the FIFO fails the test instead of hanging it
#endif
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        sim::Config config;
        std::string error;
        EXPECT_FALSE(sim::setSimOption("fault-memory-file", name.c_str(), config, error));
        EXPECT_EQ(error.rfind("--fault-memory-file " + name, 0), 0u) << error;
    }
#ifndef _WIN32
    alarm(0);
#endif
}

}  // namespace
