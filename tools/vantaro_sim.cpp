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
#include "common/option_mistake.h"
#include "common/version_notice.h"
#include "platform/serial_termios.h"
#include "sim/kline_module.h"
#include "sim/qemu_trace.h"
#include "sim/sim_long_options.h"
#include "tools/vantaro_sim_replay.h"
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
    // The cable's echo is handed back inside the far end's fromProgram.
    void fromProgram(sim::LinePeer& peer, std::uint8_t byte, long baud) {
        echoing_ = true;
        peer.fromProgram(byte, baud);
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
        "Usage: %s [OPTION]...\n"
        "Runs the simulated K-line cable and comfort module on a pseudo-terminal and\n"
        "prints the terminal's device path. Ends on SIGINT or SIGTERM.\n"
        "\n"
        "      --link=PATH    also make PATH a symbolic link to the device (removed at\n"
        "                     exit)\n"
        "      --report=FILE  at exit, write what the protocol checker saw to FILE\n"
        "      --timing=FILE  write the monotonic time of every module byte written and\n"
        "                     every program byte read to FILE (microseconds)\n"
        "      --replay=TRACE play the module's side of a `vantaro --trace` file instead\n"
        "                     of the simulated module, report where the program's bytes\n"
        "                     differ, and end once it has been played (exit status 1 on\n"
        "                     a difference)\n"
        "      --wakeup-detect=native|breaklog=FILE|qemu-trace=FILE|flush\n"
        "                     how the tester's address frame is seen besides a 5-baud\n"
        "                     byte: from the break edges libvantaro-breaklog.so logs to\n"
        "                     FILE, from the FT232's SET_DATA requests in QEMU's trace\n"
        "                     FILE, or the first input flush after the line was opened\n"
        "      --usb-latency=MS  deliver bytes as a USB adapter with this latency timer\n"
        "                     does: when it runs out or a 62-byte packet is full\n"
        "  -h, --help         show this help and exit\n"
        "  -V, --version      show the version and exit\n"
        "\n"
        "Simulated module:\n%s",
        PROGRAM, sim::simOptionsHelp().c_str());
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", PROGRAM,
                 message.c_str(), PROGRAM);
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

bool writeText(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    bool written = f && std::fputs(text.c_str(), f) >= 0;
    if (f && std::fclose(f) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", PROGRAM, path.c_str(),
                     std::strerror(errno));
        return false;
    }
    return true;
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
    std::string replayPath;
    simtool::WakeupDetectOption wakeupDetect;
    sim::Micros usbLatency = 0;
    enum : int {
        OPT_LINK = 256,
        OPT_REPORT,
        OPT_TIMING,
        OPT_WAKEUP_DETECT,
        OPT_USB_LATENCY,
        OPT_REPLAY,
        OPT_SIM_FIRST = 512,
    };
    std::vector<option> table = {
        {"link", required_argument, nullptr, OPT_LINK},
        {"report", required_argument, nullptr, OPT_REPORT},
        {"timing", required_argument, nullptr, OPT_TIMING},
        {"wakeup-detect", required_argument, nullptr, OPT_WAKEUP_DETECT},
        {"usb-latency", required_argument, nullptr, OPT_USB_LATENCY},
        {"replay", required_argument, nullptr, OPT_REPLAY},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
    };
    sim::appendSimLongOptions(table, OPT_SIM_FIRST);
    table.push_back({nullptr, 0, nullptr, 0});
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, ":hV", table.data(), nullptr)) != -1;) {
        const std::string value = optarg ? optarg : "";
        switch (c) {
        case 'h':
            printHelp();
            return 0;
        case 'V':
            common::printVersionNotice(PROGRAM);
            return 0;
        case OPT_LINK:
        case OPT_REPORT:
        case OPT_TIMING:
        case OPT_REPLAY:
            if (value.empty())
                return usageError(std::string(c == OPT_LINK     ? "--link"
                                              : c == OPT_REPORT ? "--report"
                                              : c == OPT_TIMING ? "--timing"
                                                                : "--replay") +
                                  " needs a path");
            (c == OPT_LINK     ? linkPath
             : c == OPT_REPORT ? reportPath
             : c == OPT_TIMING ? timingPath
                               : replayPath) = value;
            break;
        case OPT_WAKEUP_DETECT: {
            std::string error;
            if (!simtool::parseWakeupDetect(optarg, wakeupDetect, error)) return usageError(error);
            break;
        }
        case OPT_USB_LATENCY:
            if (!simtool::parseUsbLatency(optarg, usbLatency))
                return usageError("--usb-latency needs milliseconds from 1 to 255");
            break;
        case ':':
        case '?':
            return usageError(common::optionMistake(c, argv, table.data()));
        default: {
            std::string error;
            if (!sim::setSimOption(sim::SIM_OPTIONS[c - OPT_SIM_FIRST].name, optarg, config, error))
                return usageError(error);
            break;
        }
        }
    }
    if (optind < argc)
        return usageError(std::string("unexpected argument '") + argv[optind] + "': " + PROGRAM +
                          " takes options only");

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
    std::unique_ptr<simtool::ReplayRun> replay;
    if (!replayPath.empty()) {
        std::string error;
        if (!(replay = simtool::ReplayRun::load(replayPath, error))) {
            std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
            return 1;
        }
    } else {
        try {
            modulePtr = std::make_unique<sim::Module>(config, host);
        } catch (const std::exception& e) {  // an unusable EEPROM image file
            std::fprintf(stderr, "%s: %s\n", PROGRAM, e.what());
            return 1;
        }
    }
    sim::LinePeer& peer = replay ? static_cast<sim::LinePeer&>(replay->peer()) : *modulePtr;
    std::string detectError;
    std::unique_ptr<simtool::WakeupDetect> detect =
        simtool::makeWakeupDetect(wakeupDetect, host, peer, master, slaveName, detectError);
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
    if (replay) replay->start(host);
    sim::Micros wireFree = 0;  // the end of the last byte on the wire from the program
    int status = 0;
    while (!(replay && replay->ended())) {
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
                host.at(wireFree, [&host, &peer, &replay, byte, baud] {
                    host.fromProgram(peer, byte, baud);
                    if (replay) replay->programByte();
                });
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
    if (replay) {
        std::string report = replay->peer().report();
        std::fputs(report.c_str(), stderr);
        if (!reportPath.empty() && !writeText(reportPath, report)) status = 1;
        if (status == 0) status = replay->status();
    } else if (!reportPath.empty() && !writeReport(reportPath, *modulePtr)) {
        status = 1;
    }
    if (timing && std::fclose(timing) != 0) status = 1;
    close(slave);
    close(master);
    return status;
}
