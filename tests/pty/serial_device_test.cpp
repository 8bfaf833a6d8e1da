// COM1 on a real pseudo-terminal through the serial device backend: the test
// holds the master and plays the far end of the line, seeing the rate the
// backend sets on the slave as a real cable's UART would take it. Then the
// wake-up decisions on their own, and a connection start against
// vantaro-sim. All waits run on the real clock: a pty is real time.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "include/vantaro.h"
#include "obd/serial_port.h"
#include "platform/event_clock.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/serial_termios.h"
#include "platform/serial_wakeup.h"

extern char** environ;

namespace {

using pc::Wakeup;

std::mutex receivedMutex;
std::vector<unsigned char> received;

// The driver's receive interrupt, reduced to collecting what arrives.
void collect() {
    std::lock_guard<std::mutex> lk(receivedMutex);
    while (pc::com1LineStatus() & pc::LSR_DATA_READY)
        received.push_back(static_cast<unsigned char>(pc::com1ReadData()));
}

std::vector<unsigned char> receivedSoFar() {
    std::lock_guard<std::mutex> lk(receivedMutex);
    return received;
}

// Waits on the event clock, as the program would, until `count` bytes have
// come in or `limit_ms` has passed.
std::vector<unsigned char> awaitReceived(std::size_t count, int limit_ms) {
    pc::EventClock& clock = pc::eventClock();
    const pc::Micros deadline = clock.now() + limit_ms * 1000LL;
    while (clock.now() < deadline && receivedSoFar().size() < count)
        clock.waitUntil(deadline, [count] { return receivedSoFar().size() >= count; });
    return receivedSoFar();
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

int threadCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
    }
    return n;
}

long masterRate(int master) {
    long baud = -1;
    EXPECT_EQ(pc::serial::readRate(master, baud), 0);
    return baud;
}

// Everything the master can read within `limit_ms` of quiet.
std::vector<unsigned char> drainMaster(int master, int limit_ms) {
    std::vector<unsigned char> bytes;
    pollfd p{master, POLLIN, 0};
    while (poll(&p, 1, limit_ms) > 0 && (p.revents & POLLIN)) {
        unsigned char chunk[256];
        ssize_t n = read(master, chunk, sizeof chunk);
        if (n <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

void writeMaster(int master, const std::vector<unsigned char>& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

class SerialDevicePty : public ::testing::Test {
protected:
    void SetUp() override {
        pc::useRealClock();
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        char name[PATH_MAX];
        ASSERT_EQ(ptsname_r(master, name, sizeof name), 0);
        slave = name;
        pc::setvect(pc::VECTOR_IRQ4, collect);
    }
    void TearDown() override {
        pc::com1EnableInterrupt(false);
        pc::useCom1(nullptr);
        pc::setvect(pc::VECTOR_IRQ4, nullptr);
        if (master >= 0) close(master);
        std::lock_guard<std::mutex> lk(receivedMutex);
        received.clear();
    }
    void openCom1At5(Wakeup mode) {
        pc::useCom1(pc::makeSerialDevice(slave, mode));
        ASSERT_TRUE(pc::com1Open(5)) << pc::com1Error();
        pc::com1EnableInterrupt(true);
    }

    int master = -1;
    std::string slave;
};

TEST_F(SerialDevicePty, RatesBytesBothWaysAndSettingsGivenBack) {
    pc::serial::LineSettings before;
    ASSERT_EQ(pc::serial::getSettings(master, before), 0);

    openCom1At5(Wakeup::Auto);
    EXPECT_EQ(masterRate(master), 5);
    EXPECT_STREQ(pc::com1DeviceName(), slave.c_str());

    // A pseudo-terminal takes 5 baud, so the address byte goes out as it is.
    pc::com1Write(0x46);
    EXPECT_EQ(drainMaster(master, 200), std::vector<unsigned char>{0x46});

    pc::com1SetSpeed(9600);
    EXPECT_EQ(masterRate(master), 9600);

    // Raw: bytes that a cooked line would translate or swallow pass as they are.
    std::vector<unsigned char> sent = {0x0D, 0x0A, 0x03, 0x04, 0x11, 0x13, 0x7F, 0x00, 0xFF};
    for (int b = 0; b < 200; ++b) sent.push_back(static_cast<unsigned char>(b * 7));
    for (unsigned char b : sent) pc::com1Write(b);
    EXPECT_EQ(drainMaster(master, 200), sent);

    std::vector<unsigned char> answer;
    for (int b = 0; b < 300; ++b) answer.push_back(static_cast<unsigned char>(255 - b % 256));
    writeMaster(master, std::vector<unsigned char>(answer.begin(), answer.begin() + 100));
    writeMaster(master, std::vector<unsigned char>(answer.begin() + 100, answer.end()));
    EXPECT_EQ(awaitReceived(answer.size(), 2000), answer);

    pc::com1Close();
    pc::serial::LineSettings after;
    ASSERT_EQ(pc::serial::getSettings(master, after), 0);
    EXPECT_TRUE(after == before) << "the slave's settings were not given back";
}

TEST_F(SerialDevicePty, SwitchOfSpeedKeepsWhatWasReceived) {
    openCom1At5(Wakeup::Native);
    pc::com1EnableInterrupt(false);  // bytes wait in the UART's FIFO
    writeMaster(master, {0x46});
    pc::delay(100);
    pc::com1SetSpeed(9600);
    writeMaster(master, {0x55, 0x01, 0x8A});
    pc::delay(100);
    pc::com1EnableInterrupt(true);
    EXPECT_EQ(awaitReceived(4, 2000), (std::vector<unsigned char>{0x46, 0x55, 0x01, 0x8A}));
}

TEST_F(SerialDevicePty, UnusableDevicesFailWithTheirReason) {
    openCom1At5(Wakeup::Auto);
    auto second = pc::makeSerialDevice(slave, Wakeup::Auto);
    std::string error;
    EXPECT_FALSE(second->open(5, error));
    EXPECT_NE(error.find("busy"), std::string::npos) << error;
    EXPECT_NE(error.find(slave), std::string::npos) << error;

    // Once given back, the device can be opened again.
    pc::com1Close();
    error.clear();
    EXPECT_TRUE(second->open(9600, error)) << error;
    second->close();

    auto missing = pc::makeSerialDevice("/dev/vantaro-no-such-port", Wakeup::Auto);
    EXPECT_FALSE(missing->open(5, error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_NE(error.find("/dev/vantaro-no-such-port"), std::string::npos) << error;

    auto notTty = pc::makeSerialDevice("/dev/null", Wakeup::Auto);
    EXPECT_FALSE(notTty->open(5, error));
    EXPECT_NE(error.find("not a serial device"), std::string::npos) << error;
}

// The receive interrupt runs in the waiting thread: the port starts no
// thread of its own. A device that hangs up for good stops being watched,
// so the waits that follow sleep instead of waking on it over and over.
TEST_F(SerialDevicePty, VanishedFarEndNeitherSpinsNorStartsAThread) {
    const int before = threadCount();
    openCom1At5(Wakeup::Auto);
    EXPECT_EQ(threadCount(), before) << "the port started a thread";
    writeMaster(master, {0x46});
    EXPECT_EQ(awaitReceived(1, 2000), std::vector<unsigned char>{0x46});

    close(master);  // the cable is pulled
    master = -1;
    const double cpuBefore = cpuSeconds();
    pc::delay(500);
    EXPECT_LT(cpuSeconds() - cpuBefore, 0.1) << "the wait spun on the hung-up device";

    // What the program still does with the port goes nowhere, harmlessly.
    pc::com1Write(0x75);
    pc::com1SetSpeed(9600);
    pc::com1Close();
    EXPECT_EQ(receivedSoFar(), std::vector<unsigned char>{0x46});
}

TEST_F(SerialDevicePty, BreakDrawnFrameDropsNoiseAndQueuesItsEcho) {
    openCom1At5(Wakeup::Break);
    // The UART stays at the link's rate; the frame is drawn with break.
    EXPECT_EQ(masterRate(master), 9600);

    const pc::Micros start = pc::eventClock().now();
    pc::com1Write(0x46);
    const pc::Micros returned = pc::eventClock().now();
    writeMaster(master, {0x00, 0x00, 0xF0});  // what the break makes on the line
    EXPECT_TRUE(drainMaster(master, 100).empty()) << "the byte itself went out";

    EXPECT_EQ(awaitReceived(1, 3000), std::vector<unsigned char>{0x46});
    const pc::Micros echoed = pc::eventClock().now();
    EXPECT_LT(returned - start, 100000) << "the write waited for the frame";
    EXPECT_GE(echoed - start, 1995000) << "echo before the frame was complete";

    pc::com1SetSpeed(9600);
    writeMaster(master, {0x55, 0x01, 0x8A});
    EXPECT_EQ(awaitReceived(4, 2000), (std::vector<unsigned char>{0x46, 0x55, 0x01, 0x8A}));
    pc::com1Close();
}

/* ---- the wake-up decisions ---------------------------------------------- */

TEST(SerialWakeup, MethodByDriver) {
    struct Row {
        Wakeup requested;
        const char* driver;
        bool onUsb;
        Wakeup expected;
    };
    const Row rows[] = {
        {Wakeup::Auto, "serial8250", false, Wakeup::Native},
        {Wakeup::Auto, "port", false, Wakeup::Native},  // 8250 ports on newer kernels
        {Wakeup::Auto, "", false, Wakeup::Native},      // pseudo-terminal
        {Wakeup::Auto, "ftdi_sio", true, Wakeup::Break},
        {Wakeup::Auto, "pl2303", true, Wakeup::Break},
        {Wakeup::Auto, "ch341", true, Wakeup::Break},
        {Wakeup::Auto, "cp210x", true, Wakeup::Break},
        {Wakeup::Auto, "usbserial", true, Wakeup::Break},
        {Wakeup::Auto, "ftdi_sio", false, Wakeup::Break},
        {Wakeup::Auto, "some_new_adapter", true, Wakeup::Break},
        {Wakeup::Native, "ftdi_sio", true, Wakeup::Native},
        {Wakeup::Break, "serial8250", false, Wakeup::Break},
        {Wakeup::Break, "", false, Wakeup::Break},
    };
    for (const Row& r : rows)
        EXPECT_EQ(pc::serial::chooseWakeup(r.requested, r.driver, r.onUsb), r.expected)
            << "driver '" << r.driver << "' on usb " << r.onUsb;
}

TEST_F(SerialDevicePty, PseudoTerminalHasNoDriverAndNoUsb) {
    pc::serial::DeviceKind kind = pc::serial::deviceKind(slave);
    EXPECT_EQ(kind.driver, "");
    EXPECT_FALSE(kind.onUsb);
}

TEST(SerialWakeup, BreakScheduleOfTheAddress) {
    // 0x46 = 0100 0110, sent least significant bit first; break on is a 0.
    const bool expectedBreak[10] = {true, true, false, false, true, true, true, false, true, false};
    auto edges = pc::serial::breakSchedule(0x46);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(edges[i].at_ms, i * 200) << "bit " << i;
        EXPECT_EQ(edges[i].breakOn, expectedBreak[i]) << "bit " << i;
    }
    EXPECT_EQ(pc::serial::FRAME_TIME_MS, 2000);
}

TEST(SerialWakeup, BreakScheduleReadsBackAsItsByte) {
    for (int byte = 0; byte < 256; ++byte) {
        auto edges = pc::serial::breakSchedule(static_cast<unsigned char>(byte));
        ASSERT_TRUE(edges[0].breakOn) << "start bit of " << byte;
        ASSERT_FALSE(edges[9].breakOn) << "stop bit of " << byte;
        int value = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (!edges[bit + 1].breakOn) value |= 1 << bit;
        ASSERT_EQ(value, byte);
        for (int i = 1; i < 10; ++i) ASSERT_EQ(edges[i].at_ms - edges[i - 1].at_ms, 200);
    }
}

/* ---- against vantaro-sim ------------------------------------------------ */

std::string binaryDir() {
    const char* env = std::getenv("VANTARO_BINARY_DIR");
    return env && *env ? env : VANTARO_BINARY_DIR;
}

// vantaro-sim as a child process with its device path read from stdout.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> options) {
        std::string tool = binaryDir() + "/vantaro-sim";
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<std::string> args = {tool};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, tool.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        pollfd p{out[0], POLLIN, 0};
        char c;
        while (pid_ > 0 && poll(&p, 1, 5000) > 0 && read(out[0], &c, 1) == 1 && c != '\n')
            device_ += c;
        close(out[0]);
    }
    ~SimProcess() { stop(); }
    const std::string& device() const { return device_; }
    // Ends it as a user would; its exit status.
    int stop() {
        if (pid_ <= 0) return status_;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);  // also reaps one that has ended by itself
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
    std::string device_;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SerialDeviceSim, WakeupKeyExchangeAndAcknowledgesThroughThePty) {
    pc::useRealClock();
    const std::string report = testing::TempDir() + "vantaro_sim_report.txt";
    std::remove(report.c_str());
    SimProcess simulator({"--report", report});
    ASSERT_EQ(simulator.device().rfind("/dev/pts/", 0), 0u) << simulator.device();

    pc::useCom1(pc::makeSerialDevice(simulator.device(), Wakeup::Auto));
    bufferin = 0;
    bufferout = 0;
    blockNumber = 0;
    openCom1();
    ASSERT_EQ(portOpen, 1) << pc::com1Error();

    const pc::Micros start = pc::eventClock().now();
    sendByte(COMFORT_ADDRESS);
    EXPECT_EQ(readEcho(), COMFORT_ADDRESS);
    EXPECT_GE(pc::eventClock().now() - start, 1900000) << "the address did not take its 2 s";
    setSpeed9600bauds();
    EXPECT_EQ(readByte(1), 0x55);
    EXPECT_EQ(readByte(1), 0x01);
    EXPECT_EQ(readByte(1), 0x8A);
    pc::delay(30);
    sendByte(0x75);

    unsigned char block[50] = {};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(readBlock(block, 1, TITLE_IDENTIFICATION), RESULT_OK) << "block " << i;
        sendACK(TITLE_ACK);
    }
    EXPECT_EQ(readBlock(block, 0, TITLE_IDENTIFICATION), RESULT_OK) << "coding block";
    closeCom1();
    pc::useCom1(nullptr);

    EXPECT_EQ(simulator.stop(), 0);
    std::string seen = readFile(report);
    EXPECT_NE(seen.find("deviations: 0\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("wakeups: 1\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("blocks received: 3\n"), std::string::npos) << seen;
}

TEST(SerialDeviceSim, LinkNeverReplacesAFile) {
    const std::string path = testing::TempDir() + "vantaro_sim_not_a_link";
    {
        std::ofstream f(path);
        f << "keep me\n";
    }
    SimProcess simulator({"--link", path});
    EXPECT_EQ(simulator.device(), "");
    EXPECT_NE(simulator.stop(), 0);
    EXPECT_EQ(readFile(path), "keep me\n");
    std::remove(path.c_str());
}

}  // namespace
