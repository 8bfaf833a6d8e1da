// COM1 on a Linux serial device (a USB K-line cable, a real UART, a
// pseudo-terminal). The device is opened exclusively and set raw 8N1; its
// settings are saved and given back at close. One receiver thread stands in
// for the receive interrupt: it waits in poll() and hands every chunk it
// reads to the UART stand-in, so bytes reach the driver in arrival order.
//
// Departures from a PC's UART:
// - On a USB adapter the 5-baud address byte is not sent by the UART but
//   drawn with break on/off on a thread of its own. The line noise the
//   break makes meanwhile is dropped, and once the frame is complete the
//   address byte is queued as its own echo: the cable's echo of a drawn
//   frame cannot be read back as a byte at 9600 baud.
// - A native 5-baud frame whose echo comes far too soon was not sent at
//   5 baud (serial_wakeup.h): under auto it is drawn again with break, an
//   explicit --wakeup native is refused and the wake-up fails.
// - A device that disappears (USB cable pulled, pty master closed) ends the
//   receiver quietly; writes are dropped and the driver's reads time out.
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "platform/machine.h"
#include "platform/serial_low_latency.h"
#include "platform/serial_termios.h"
#include "platform/serial_wakeup.h"
#include "platform/system_reasons.h"

namespace pc {
namespace {

const long LINK_BAUD = 9600;
const int WRITE_WAIT_MS = 100;  // for room in a full transmit buffer
const int WRITE_TRIES = 10;

timespec plusMs(const timespec& t, int ms) {
    timespec r = t;
    r.tv_sec += ms / 1000;
    r.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (r.tv_nsec >= 1000000000L) {
        r.tv_sec += 1;
        r.tv_nsec -= 1000000000L;
    }
    return r;
}

void sleepUntil(const timespec& deadline) {
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

std::string reason(const std::string& path, int err) { return path + ": " + systemReason(err); }


long long monotonicMicros() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

// The trace's first lines: what the device is and what was made of it.
void traceDevice(const std::string& path, const serial::DeviceKind& kind, Wakeup requested,
                 Wakeup method, const serial::LowLatency& lowLatency) {
    std::string line = "device " + path + ": driver " +
                       (kind.driver.empty() ? std::string("none") : kind.driver) +
                       (kind.onUsb ? " on USB" : "") + "; wake-up " +
                       (method == Wakeup::Native ? "native (5 baud)" : "break (drawn frame)") +
                       (requested == Wakeup::Auto ? ", chosen by driver" : ", as asked");
    traceNote(line.c_str());
    traceNote(serial::describeLowLatency(lowLatency).c_str());
}

class SerialDevice final : public Com1Backend {
public:
    SerialDevice(const std::string& path, Wakeup mode) : path_(path), requested_(mode) {}
    ~SerialDevice() override { close(); }

    bool open(long baud, std::string& error) override {
        close();
        int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error = reason(path_, errno);
            return false;
        }
        if (int err = serial::getSettings(fd, saved_)) {
            error = reason(path_, err == EINVAL ? ENOTTY : err);
            ::close(fd);
            return false;
        }
        // TIOCEXCL keeps out other users; the lock also keeps out root and
        // programs that honour locks but not TIOCEXCL.
        serial::setExclusive(fd, true);
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error = reason(path_, errno);  // EWOULDBLOCK: busy
            ::close(fd);
            return false;
        }

        serial::DeviceKind kind = serial::deviceKind(path_);
        method_ = serial::chooseWakeup(requested_, kind.driver, kind.onUsb);
        if (nativeFailed_ && requested_ == Wakeup::Auto) method_ = Wakeup::Break;
        lowLatency_ = serial::askLowLatency(fd, path_);
        baud_ = baud;
        int err = serial::setRaw8N1(fd, lineRate(baud));
        if (err == EINVAL && requested_ == Wakeup::Auto && method_ == Wakeup::Native &&
            baud == serial::WAKEUP_BAUD) {
            // A driver we took for a UART that refuses 5 baud after all.
            method_ = Wakeup::Break;
            nativeFailed_ = true;
            err = serial::setRaw8N1(fd, lineRate(baud));
        }
        if (err) {
            error = reason(path_, err) + " (" + std::to_string(lineRate(baud)) + " baudios 8N1)";
            giveBack(fd);
            return false;
        }
        traceDevice(path_, kind, requested_, method_, lowLatency_);
        err = serial::setModemLines(fd, true);
        hasModemLines_ = !(err == ENOTTY || err == EINVAL);
        serial::flushInput(fd);

        stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (stopFd_ < 0) {
            error = reason(path_, errno) + " (eventfd)";
            giveBack(fd);
            return false;
        }
        fd_ = fd;
        framing_ = false;
        stopFrame_ = false;
        nativeFramePending_ = false;
        nativeRefused_ = false;
        receiver_ = std::thread([this] { receive(); });
        return true;
    }

    void setSpeed(long baud) override {
        {
            // What comes from here on is no echo of the address frame.
            std::lock_guard<std::mutex> lk(deliverMutex_);
            nativeFramePending_ = false;
        }
        baud_ = baud;
        if (fd_ >= 0) serial::setRate(fd_, lineRate(baud));
    }

    void write(unsigned char byte) override {
        if (fd_ < 0) return;
        if (baud_ == serial::WAKEUP_BAUD && method_ == Wakeup::Break) {
            {
                std::lock_guard<std::mutex> lk(deliverMutex_);
                if (framing_) return;  // one address frame at a time
                framing_ = true;
            }
            if (frame_.joinable()) frame_.join();
            frame_ = std::thread([this, byte] { drawFrame(byte); });
            return;
        }
        if (baud_ == serial::WAKEUP_BAUD) {
            std::lock_guard<std::mutex> lk(deliverMutex_);
            nativeFramePending_ = true;
            nativeFrameByte_ = byte;
            nativeFrameAt_ = monotonicMicros();
        }
        sendNow(byte);
    }

    void close() override {
        if (fd_ < 0) return;
        stopFrame_ = true;
        std::uint64_t one = 1;
        if (::write(stopFd_, &one, sizeof one) < 0) {
            // cannot happen on a fresh eventfd; the join below would hang
        }
        receiver_.join();
        // After the receiver: it may have started a frame of its own.
        if (frame_.joinable()) frame_.join();
        ::close(stopFd_);
        stopFd_ = -1;
        int fd = fd_;
        fd_ = -1;
        giveBack(fd);
    }

    std::string deviceName() const override { return path_; }

    bool wakeupRefused() override {
        std::lock_guard<std::mutex> lk(deliverMutex_);
        return nativeRefused_;
    }

private:
    // The rate the device is programmed with: a break-drawn frame leaves
    // the UART at the link's rate.
    long lineRate(long baud) const {
        return baud == serial::WAKEUP_BAUD && method_ == Wakeup::Break ? LINK_BAUD : baud;
    }

    void giveBack(int fd) {
        serial::giveBackLowLatency(fd, lowLatency_);
        lowLatency_ = serial::LowLatency();
        serial::setSettings(fd, saved_);
        if (hasModemLines_) serial::setModemLines(fd, false);
        hasModemLines_ = false;
        serial::setExclusive(fd, false);
        ::close(fd);  // drops the lock too
    }

    void sendNow(unsigned char byte) {
        for (int tries = 0; tries < WRITE_TRIES; ++tries) {
            ssize_t n = ::write(fd_, &byte, 1);
            if (n == 1) return;
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                pollfd p{fd_, POLLOUT, 0};
                poll(&p, 1, WRITE_WAIT_MS);
                continue;
            }
            return;  // the device is gone: the byte is lost as on a dead line
        }
    }

    void receive() {
        unsigned char chunk[256];
        pollfd fds[2] = {{fd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        for (;;) {
            int n = poll(fds, 2, -1);
            if (n < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            if (fds[0].revents & POLLNVAL) return;
            // Reading and the test of the frame in one step, so that the
            // frame's end cleanly separates noise from answers.
            std::lock_guard<std::mutex> lk(deliverMutex_);
            ssize_t got = read(fd_, chunk, sizeof chunk);
            if (got > 0) {
                if (nativeFramePending_ && earlyEcho()) continue;
                if (!framing_) com1Received(chunk, static_cast<int>(got));
                continue;
            }
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
                if (fds[0].revents & (POLLHUP | POLLERR)) return;
                continue;
            }
            return;  // end of file or EIO: the device has gone
        }
    }

    // The first bytes after a native 5-baud write, under deliverMutex_: true
    // when they came too soon to be its echo and have been dealt with.
    bool earlyEcho() {
        nativeFramePending_ = false;
        serial::NativeEcho verdict =
            serial::judgeNativeEcho(requested_, monotonicMicros() - nativeFrameAt_);
        if (verdict == serial::NativeEcho::Accept) return false;
        nativeFailed_ = true;
        if (verdict == serial::NativeEcho::Refuse) {
            traceNote("echo of the 5-baud frame came too soon: the device cannot send 5 baud");
            nativeRefused_ = true;  // the wake-up runs out of time
            return true;
        }
        traceNote("echo of the 5-baud frame came too soon: drawing the frame with break");
        method_ = Wakeup::Break;
        serial::setRate(fd_, LINK_BAUD);
        framing_ = true;
        if (frame_.joinable()) frame_.join();
        unsigned char byte = nativeFrameByte_;
        frame_ = std::thread([this, byte] { drawFrame(byte); });
        return true;
    }

    void drawFrame(unsigned char byte) {
        timespec start;
        clock_gettime(CLOCK_MONOTONIC, &start);
        for (const serial::BitEdge& edge : serial::breakSchedule(byte)) {
            sleepUntil(plusMs(start, edge.at_ms));
            if (stopFrame_) break;
            serial::setBreak(fd_, edge.breakOn);
        }
        if (!stopFrame_) sleepUntil(plusMs(start, serial::FRAME_TIME_MS));
        serial::setBreak(fd_, false);
        std::lock_guard<std::mutex> lk(deliverMutex_);
        framing_ = false;
        if (stopFrame_) return;
        serial::flushInput(fd_);
        com1Received(&byte, 1);
    }

    const std::string path_;
    const Wakeup requested_;
    std::atomic<Wakeup> method_{Wakeup::Native};
    int fd_ = -1;
    int stopFd_ = -1;
    long baud_ = 0;
    bool hasModemLines_ = false;
    serial::LineSettings saved_;
    std::thread receiver_;
    std::thread frame_;
    std::mutex deliverMutex_;
    bool framing_ = false;  // guarded by deliverMutex_
    serial::LowLatency lowLatency_;
    // The native 5-baud write whose echo is awaited (guarded by deliverMutex_).
    bool nativeFramePending_ = false;
    unsigned char nativeFrameByte_ = 0;
    long long nativeFrameAt_ = 0;
    bool nativeRefused_ = false;
    bool nativeFailed_ = false;  // for this device: later frames are drawn
    std::atomic<bool> stopFrame_{false};
};

}  // namespace

std::unique_ptr<Com1Backend> makeSerialDevice(const std::string& path, Wakeup mode) {
    return std::make_unique<SerialDevice>(path, mode);
}

}  // namespace pc
