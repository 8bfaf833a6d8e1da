// vantaro-sim's ways of seeing the address frame besides a 5-baud byte:
// see vantaro_sim_wakeup.h.
//
// The break log is followed as `tail -f` follows a file: from its end at
// start (edges of earlier runs do not count), woken by inotify when it
// grows. Its times are CLOCK_MONOTONIC, the clock the simulator's own
// steady clock runs on, so they are moved onto the module's clock by the
// difference of the two at start.
//
// The input flush is seen through the pty master's packet mode (TIOCPKT):
// a flush of the slave's input arrives as a status byte with
// TIOCPKT_FLUSHREAD instead of data. The tester's open of the slave is seen
// with inotify (IN_OPEN on the slave's node).
#include "tools/vantaro_sim_wakeup.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>

#include "sim/break_frame.h"
#include "sim/qemu_trace.h"

namespace simtool {
namespace {

const std::uint8_t MODULE_ADDRESS = 0x46;

long long monotonicMicros() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

void drainInotify(int fd, const std::function<void(const inotify_event&)>& each) {
    alignas(inotify_event) char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return;
        for (char* p = buf; p < buf + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            each(*e);
            p += sizeof(inotify_event) + e->len;
        }
    }
}

long long wallMicros() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

// Follows the break log, or QEMU's trace whose FT232 SET_DATA requests
// carry the break bit (on the wall clock, sim/qemu_trace.h).
class BreakLogFollower final : public WakeupDetect {
public:
    BreakLogFollower(sim::LineHost& host, sim::LinePeer& peer, std::string slave, bool qemuTrace)
        : host_(host), peer_(peer), slave_(std::move(slave)), qemuTrace_(qemuTrace),
          offset_((qemuTrace ? wallMicros() : monotonicMicros()) - host.now()) {}
    ~BreakLogFollower() override {
        if (notify_ >= 0) close(notify_);
        if (log_ >= 0) close(log_);
    }

    bool open(const std::string& path, std::string& error) {
        path_ = path;
        log_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        notify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (log_ < 0 || notify_ < 0 || inotify_add_watch(notify_, path.c_str(), IN_MODIFY) < 0) {
            error = "cannot follow " + path + ": " + std::strerror(errno);
            return false;
        }
        offset_in_file_ = lseek(log_, 0, SEEK_END);
        return true;
    }

    int fd() const override { return notify_; }

    void readable() override {
        drainInotify(notify_, [](const inotify_event&) {});
        readNewLines();
    }

private:
    void readNewLines() {
        struct stat st;
        if (fstat(log_, &st) == 0 && st.st_size < offset_in_file_) {
            offset_in_file_ = 0;  // emptied by someone: start again
            pending_.clear();
        }
        char chunk[4096];
        for (ssize_t n; (n = pread(log_, chunk, sizeof chunk, offset_in_file_)) > 0;) {
            offset_in_file_ += n;
            pending_.append(chunk, static_cast<std::size_t>(n));
        }
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            edgeLine(line);
        }
    }

    // "<seconds>.<nanoseconds> on|off <device>"; a line of another device
    // or of another shape is passed over.
    void edgeLine(const std::string& line) {
        sim::Micros clock = 0;
        bool on = false;
        if (qemuTrace_ ? !sim::parseSetData(line, clock, on) : !breakLogLine(line, clock, on))
            return;
        sim::Micros t = clock - offset_;
        bool idle = !decoder_.due();
        decoder_.edge(t, on);
        if (idle && decoder_.due()) scheduleFrameEnd();
    }

    bool breakLogLine(const std::string& line, sim::Micros& clock, bool& on) {
        long long seconds = 0;
        long nanos = 0;
        char state[4] = "";
        char device[256] = "";
        if (std::sscanf(line.c_str(), "%lld.%9ld %3s %255s", &seconds, &nanos, state, device) != 4)
            return false;
        if (slave_ != device) return false;
        on = std::strcmp(state, "on") == 0;
        if (!on && std::strcmp(state, "off") != 0) return false;
        clock = seconds * 1000000LL + nanos / 1000;
        return true;
    }

    void scheduleFrameEnd() {
        host_.at(*decoder_.due(), [this] {
            readNewLines();  // edges written up to now
            std::optional<sim::DecodedFrame> frame = decoder_.take(host_.now());
            if (!frame) return;
            if (!frame->framed) {
                std::fprintf(stderr,
                             "vantaro-sim: break log: a frame at %.3f ms without its start or "
                             "stop bit, read as 0x%02X\n",
                             frame->start / 1000.0, frame->byte);
            }
            peer_.frameFromProgram(frame->byte);
            if (decoder_.due()) scheduleFrameEnd();
        });
    }

    sim::LineHost& host_;
    sim::LinePeer& peer_;
    const std::string slave_;
    const bool qemuTrace_;
    const long long offset_;  // the log's clock in microseconds at the module's 0
    std::string path_;
    int log_ = -1;
    int notify_ = -1;
    off_t offset_in_file_ = 0;
    std::string pending_;  // a line not yet complete
    sim::BreakFrameDecoder decoder_;
};

class FlushDetect final : public WakeupDetect {
public:
    FlushDetect(sim::LinePeer& peer) : peer_(peer) {}
    ~FlushDetect() override {
        if (notify_ >= 0) close(notify_);
    }

    bool open(int master, const std::string& slave, std::string& error) {
        int on = 1;
        notify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (ioctl(master, TIOCPKT, &on) != 0 || notify_ < 0 ||
            inotify_add_watch(notify_, slave.c_str(), IN_OPEN) < 0) {
            error = "cannot watch " + slave + " for input flushes: " + std::strerror(errno);
            return false;
        }
        return true;
    }

    int fd() const override { return notify_; }

    void readable() override {
        drainInotify(notify_, [this](const inotify_event& e) {
            if (e.mask & IN_OPEN) armed_ = true;
        });
    }

    ssize_t fromMaster(unsigned char* chunk, ssize_t got) override {
        if (got <= 0) return got;
        if (chunk[0] == TIOCPKT_DATA) {
            std::memmove(chunk, chunk + 1, static_cast<std::size_t>(got - 1));
            return got - 1;
        }
        if ((chunk[0] & TIOCPKT_FLUSHREAD) && armed_) {
            armed_ = false;
            peer_.frameFromProgram(MODULE_ADDRESS);
        }
        return 0;
    }

private:
    sim::LinePeer& peer_;
    int notify_ = -1;
    bool armed_ = false;  // the line was opened and has not been flushed since
};

}  // namespace

bool parseWakeupDetect(const std::string& value, WakeupDetectOption& option, std::string& error) {
    const std::string breakLog = "breaklog=";
    const std::string qemuTrace = "qemu-trace=";
    if (value == "native") {
        option = {WakeupDetectOption::Native, ""};
    } else if (value == "flush") {
        option = {WakeupDetectOption::Flush, ""};
    } else if (value.compare(0, breakLog.size(), breakLog) == 0 && value.size() > breakLog.size()) {
        option = {WakeupDetectOption::BreakLog, value.substr(breakLog.size())};
    } else if (value.compare(0, qemuTrace.size(), qemuTrace) == 0 && value.size() > qemuTrace.size()) {
        option = {WakeupDetectOption::QemuTrace, value.substr(qemuTrace.size())};
    } else {
        error = "--wakeup-detect takes native, breaklog=FILE, qemu-trace=FILE or flush, not '" +
                value + "'";
        return false;
    }
    return true;
}

std::unique_ptr<WakeupDetect> makeWakeupDetect(const WakeupDetectOption& option,
                                               sim::LineHost& host, sim::LinePeer& peer,
                                               int master, const std::string& slave,
                                               std::string& error) {
    switch (option.kind) {
    case WakeupDetectOption::BreakLog:
    case WakeupDetectOption::QemuTrace: {
        auto follower = std::make_unique<BreakLogFollower>(
            host, peer, slave, option.kind == WakeupDetectOption::QemuTrace);
        if (!follower->open(option.file, error)) return nullptr;
        return follower;
    }
    case WakeupDetectOption::Flush: {
        auto flush = std::make_unique<FlushDetect>(peer);
        if (!flush->open(master, slave, error)) return nullptr;
        return flush;
    }
    case WakeupDetectOption::Native:
        break;
    }
    return std::make_unique<WakeupDetect>();
}

}  // namespace simtool
