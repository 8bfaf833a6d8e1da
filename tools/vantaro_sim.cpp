// vantaro-sim: the simulated K-line cable and comfort module on a
// pseudo-terminal, for `vantaro --port PATH` and anything else that opens a
// serial device. It prints the slave's path (or links it), then runs the
// module on the real clock: every byte the program writes reaches the
// module one wire time later at the rate the program has set on the slave
// (a pty master reads the slave's termios), so a 5-baud address byte takes
// its 2 seconds; the module's bytes are written to the master as they
// complete.
//
// --timing FILE records, on CLOCK_MONOTONIC in microseconds, when each of
// the module's bytes was written to the master ("M <us> <hex>") and when each
// of the program's bytes was read from it ("P <us> <hex>"), before any wire
// time is modelled: the gap from a module byte to the complement after it is
// the program's reaction plus its own pause. Echoes are not recorded.
//
// --usb-latency MS delivers the module's bytes as a USB adapter with that
// latency timer would (tools/vantaro_sim_usb.h). A rate far below 300 baud
// on the pty is the 5-baud frame: QEMU shows its guest's 5 baud as 50.
//
// The tool keeps a slave descriptor of its own open for its whole run, so
// the master never sees a hang-up between two runs of the program.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "common/event_queue.h"
#include "platform/serial_termios.h"
#include "sim/kline_module.h"
#include "sim/qemu_trace.h"
#include "tools/vantaro_sim_usb.h"
#include "tools/vantaro_sim_wakeup.h"

namespace {

const char* const PROGRAM = "vantaro-sim";

// The module's world: a monotonic clock, events in time order, and the pty
// master as the wire towards the program.
class PtyHost final : public sim::LineHost {
public:
    explicit PtyHost(int master)
        : master_(master), start_(std::chrono::steady_clock::now()), output_(master, *this) {}

    sim::Micros now() override {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start_)
            .count();
    }
    void at(sim::Micros t, std::function<void()> fn) override { events_.at(t, std::move(fn)); }
    void toProgram(std::uint8_t byte) override {
        if (timing_ && !echoing_) std::fprintf(timing_, "M %lld %02X\n", monotonicMicros(), byte);
        output_.send(byte);
    }
    simtool::AdapterOutput& output() { return output_; }

    // How long ppoll() may sleep before the next event is due; nullptr for
    // as long as it takes. Microseconds, not poll()'s milliseconds: rounding
    // up to a millisecond would make every latency of the module late.
    const timespec* pollTimeout(timespec& ts) {
        if (events_.empty()) return nullptr;
        sim::Micros wait = std::max<sim::Micros>(events_.nextTime() - now(), 0);
        ts.tv_sec = static_cast<time_t>(wait / 1000000);
        ts.tv_nsec = static_cast<long>(wait % 1000000) * 1000;
        return &ts;
    }
    // The cable's echo is handed back inside the module's fromProgram.
    void fromProgram(sim::Module& module, std::uint8_t byte, long baud) {
        echoing_ = true;
        module.fromProgram(byte, baud);
        echoing_ = false;
    }
    void recordFromProgram(const unsigned char* bytes, ssize_t count) {
        if (!timing_) return;
        long long t = monotonicMicros();
        for (ssize_t k = 0; k < count; ++k) std::fprintf(timing_, "P %lld %02X\n", t, bytes[k]);
    }
    void setTiming(std::FILE* f) { timing_ = f; }

    void runDue() { events_.runUntil(now()); }

private:
    static long long monotonicMicros() {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
    }

    std::FILE* timing_ = nullptr;
    bool echoing_ = false;
    int master_;
    std::chrono::steady_clock::time_point start_;
    common::EventQueue events_;
    simtool::AdapterOutput output_;
};

void printHelp() {
    std::printf(
        "Usage: %s [--link PATH] [--report FILE] [--timing FILE] [--wakeup-detect MODE]\n"
        "       [simulator options]\n"
        "Runs the simulated K-line cable and comfort module on a pseudo-terminal and\n"
        "prints the terminal's device path. Ends on SIGINT or SIGTERM.\n"
        "\n"
        "  --link PATH    also make PATH a symbolic link to the device (removed at exit)\n"
        "  --report FILE  at exit, write what the protocol checker saw to FILE\n"
        "  --timing FILE  write the monotonic time of every module byte written and\n"
        "                 every program byte read to FILE (microseconds)\n"
        "  --wakeup-detect native|breaklog=FILE|qemu-trace=FILE|flush\n"
        "                 how the tester's address frame is seen besides a 5-baud byte:\n"
        "                 from the break edges libvantaro-breaklog.so logs to FILE, from\n"
        "                 the FT232's SET_DATA requests in QEMU's trace FILE, or the\n"
        "                 first input flush after the line was opened\n"
        "  --usb-latency MS  deliver bytes as a USB adapter with this latency timer\n"
        "                 does: when it runs out or a 62-byte packet is full\n"
        "  --help         this text\n"
        "\n%s",
        PROGRAM, sim::simOptionsHelp().c_str());
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "%s: %s (try --help)\n", PROGRAM, message.c_str());
    return 2;
}

bool makeLink(const std::string& link, const std::string& target) {
    struct stat st;
    if (lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::fprintf(stderr, "%s: %s exists and is not a symbolic link; not replacing it\n",
                         PROGRAM, link.c_str());
            return false;
        }
        unlink(link.c_str());
    }
    if (symlink(target.c_str(), link.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot link %s: %s\n", PROGRAM, link.c_str(),
                     std::strerror(errno));
        return false;
    }
    return true;
}

// Only our own link goes: another run may have replaced it meanwhile.
void removeLink(const std::string& link, const std::string& target) {
    char buf[PATH_MAX];
    ssize_t n = readlink(link.c_str(), buf, sizeof buf - 1);
    if (n < 0) return;
    buf[n] = '\0';
    if (target == buf) unlink(link.c_str());
}

bool writeReport(const std::string& path, const sim::Module& module) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", PROGRAM, path.c_str(),
                     std::strerror(errno));
        return false;
    }
    for (const sim::Deviation& d : module.deviations())
        std::fprintf(f, "%.3f ms, byte %ld: %s\n", d.t / 1000.0, d.bytePosition, d.what.c_str());
    std::fprintf(f, "deviations: %zu\n", module.deviations().size());
    std::fprintf(f, "wakeups: %d\n", module.wakeups());
    std::fprintf(f, "blocks received: %zu\n", module.blocks().size());
    std::fclose(f);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    sim::Config config;
    std::string linkPath;
    std::string reportPath;
    std::string timingPath;
    simtool::WakeupDetectOption wakeupDetect;
    sim::Micros usbLatency = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            printHelp();
            return 0;
        }
        if (arg == "--wakeup-detect") {
            std::string error;
            if (i + 1 >= argc) return usageError("--wakeup-detect needs a mode");
            if (!simtool::parseWakeupDetect(argv[++i], wakeupDetect, error)) return usageError(error);
            continue;
        }
        if (arg == "--usb-latency") {
            if (i + 1 >= argc || !simtool::parseUsbLatency(argv[++i], usbLatency))
                return usageError("--usb-latency needs milliseconds from 1 to 255");
            continue;
        }
        if (arg == "--link" || arg == "--report" || arg == "--timing") {
            if (i + 1 >= argc || !*argv[i + 1]) return usageError(arg + " needs a path");
            (arg == "--link" ? linkPath : arg == "--report" ? reportPath : timingPath) = argv[++i];
            continue;
        }
        int consumed = 0;
        std::string error;
        if (sim::parseSimOption(argc, argv, i, config, consumed, error) && consumed > 0) {
            i += consumed - 1;
            continue;
        }
        return usageError(error.empty() ? "unknown option '" + arg + "'" : error);
    }

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    int signals = signalfd(-1, &stopSignals, SFD_CLOEXEC);

    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char slaveName[PATH_MAX];
    if (signals < 0 || master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, slaveName, sizeof slaveName) != 0) {
        std::fprintf(stderr, "%s: cannot create a pseudo-terminal: %s\n", PROGRAM,
                     std::strerror(errno));
        return 1;
    }
    int slave = open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        std::fprintf(stderr, "%s: cannot open %s: %s\n", PROGRAM, slaveName,
                     std::strerror(errno));
        return 1;
    }
    // Raw from the start: a cooked slave would echo the module's bytes back
    // to it before any program has opened the device.
    pc::serial::setRaw8N1(slave, 9600);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    PtyHost host(master);
    std::unique_ptr<sim::Module> modulePtr;
    try {
        modulePtr = std::make_unique<sim::Module>(config, host);
    } catch (const std::exception& e) {  // an unusable EEPROM image file
        std::fprintf(stderr, "%s: %s\n", PROGRAM, e.what());
        return 1;
    }
    sim::Module& module = *modulePtr;
    std::string detectError;
    std::unique_ptr<simtool::WakeupDetect> detect =
        simtool::makeWakeupDetect(wakeupDetect, host, module, master, slaveName, detectError);
    if (!detect) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, detectError.c_str());
        return 1;
    }

    if (!linkPath.empty() && !makeLink(linkPath, slaveName)) return 1;
    std::printf("%s\n", slaveName);
    std::fflush(stdout);

    std::FILE* timing = nullptr;
    if (!timingPath.empty() && !(timing = std::fopen(timingPath.c_str(), "w"))) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", PROGRAM, timingPath.c_str(),
                     std::strerror(errno));
        return 1;
    }
    host.setTiming(timing);
    host.output().setLatency(usbLatency);
    sim::Micros wireFree = 0;  // the end of the last byte on the wire from the program
    int status = 0;
    for (;;) {
        pollfd fds[3] = {{master, POLLIN, 0}, {signals, POLLIN, 0}, {detect->fd(), POLLIN, 0}};
        timespec ts;
        int n = ppoll(fds, detect->fd() >= 0 ? 3 : 2, host.pollTimeout(ts), nullptr);
        if (n < 0 && errno != EINTR) {
            std::fprintf(stderr, "%s: poll: %s\n", PROGRAM, std::strerror(errno));
            status = 1;
            break;
        }
        if (n > 0 && fds[1].revents) break;
        // Before the master: the tester's open comes before its flush.
        if (n > 0 && (fds[2].revents & POLLIN)) detect->readable();
        if (n > 0 && (fds[0].revents & POLLIN)) {
            unsigned char chunk[256];
            ssize_t got = detect->fromMaster(chunk, read(master, chunk, sizeof chunk));
            host.recordFromProgram(chunk, got);
            long baud = 9600;
            pc::serial::readRate(master, baud);
            baud = baud <= 0 ? 9600 : sim::wireRate(baud);
            for (ssize_t k = 0; k < got; ++k) {
                // Bytes written back to back queue up on the wire.
                wireFree = std::max(wireFree, host.now()) + sim::byteTime(baud);
                unsigned char byte = chunk[k];
                host.at(wireFree,
                        [&host, &module, byte, baud] { host.fromProgram(module, byte, baud); });
            }
        } else if (n > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            // Cannot happen while our own slave descriptor is open.
            std::fprintf(stderr, "%s: the pseudo-terminal hung up\n", PROGRAM);
            status = 1;
            break;
        }
        host.runDue();
    }

    if (!linkPath.empty()) removeLink(linkPath, slaveName);
    if (!reportPath.empty() && !writeReport(reportPath, module)) status = 1;
    if (timing && std::fclose(timing) != 0) status = 1;
    close(slave);
    close(master);
    return status;
}
