#include "tools/vantaro_sim_usb.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace simtool {
namespace {

sim::Micros wallNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void AdapterOutput::setLatency(sim::Micros latency) {
    hold_ = latency > 0 ? std::make_unique<sim::UsbAdapterHold>(latency) : nullptr;
}

void AdapterOutput::send(std::uint8_t byte) {
    if (!hold_) {
        write(&byte, 1);
        return;
    }
    const bool wasHolding = hold_->holding();
    if (hold_->add(host_.now(), byte)) {
        flush();
        return;
    }
    if (!wasHolding) {
        // Only the packet now due is flushed: a full packet sent meanwhile
        // makes this event find nothing, or a later packet not yet due.
        const sim::Micros due = hold_->dueAt();
        host_.at(due, [this, due] {
            if (hold_ && hold_->holding() && hold_->dueAt() == due) flush();
        });
    }
}

void AdapterOutput::flush() {
    std::vector<std::uint8_t> packet = hold_->take(host_.now());
    write(packet.data(), packet.size());
}

void AdapterOutput::write(const std::uint8_t* bytes, std::size_t count) {
    // A program that does not read fills the slave's input; the line then
    // loses the bytes, as a UART would overrun.
    if (count > 0 && ::write(fd_, bytes, count) < 0) {
    }
}

SetDataFollower::~SetDataFollower() {
    if (fd_ >= 0) ::close(fd_);
}

bool SetDataFollower::open(const std::string& path, std::string& error) {
    // Non-blocking, so that a FIFO opens before QEMU has opened its end.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st;
    fifo_ = fstat(fd_, &st) == 0 && S_ISFIFO(st.st_mode);
    wallOffset_ = wallNow() - host_.now();
    return true;
}

void SetDataFollower::readMore() {
    if (fd_ < 0) return;
    char chunk[4096];
    for (;;) {
        ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            partial_.append(chunk, static_cast<std::size_t>(n));
            std::string::size_type end;
            while ((end = partial_.find('\n')) != std::string::npos) {
                line(partial_.substr(0, end));
                partial_.erase(0, end + 1);
            }
            continue;
        }
        if (n == 0 && fifo_) {
            // QEMU has closed its end: nothing more will come.
            ::close(fd_);
            fd_ = -1;
        }
        return;  // EAGAIN, or the end of a plain file for now
    }
}

void SetDataFollower::line(const std::string& text) {
    sim::Micros wall = 0;
    bool breakOn = false;
    if (!sim::parseSetData(text, wall, breakOn)) return;
    const sim::Micros end = reader_.edge(wall - wallOffset_, breakOn);
    if (end < 0) return;
    host_.at(end, [this] {
        int byte = reader_.decode();
        if (byte >= 0) deliver_(static_cast<std::uint8_t>(byte));
    });
}

}  // namespace simtool
