// The EEPROM image file (see eeprom_file.h).
#include "sim/eeprom_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace sim {

namespace {

#ifdef _WIN32
// Windows has no positioned transfers and no close-on-exec flag, and has a
// text mode that would turn bytes 0x0A into two.
const int OPEN_FLAGS = O_BINARY | O_NOINHERIT;
ssize_t writeAt(int fd, const void* data, std::size_t size, off_t at) {
    if (::lseek(fd, at, SEEK_SET) < 0) return -1;
    return ::write(fd, data, static_cast<unsigned>(size));
}
ssize_t readAt(int fd, void* data, std::size_t size, off_t at) {
    if (::lseek(fd, at, SEEK_SET) < 0) return -1;
    return ::read(fd, data, static_cast<unsigned>(size));
}
#else
const int OPEN_FLAGS = O_CLOEXEC;
ssize_t writeAt(int fd, const void* data, std::size_t size, off_t at) {
    return ::pwrite(fd, data, size, at);
}
ssize_t readAt(int fd, void* data, std::size_t size, off_t at) { return ::pread(fd, data, size, at); }
#endif

std::runtime_error failure(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = writeAt(fd, data + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(int fd, std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = readAt(fd, data + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

EepromFile::~EepromFile() {
    if (fd_ >= 0) ::close(fd_);
}

void EepromFile::open(const std::string& path, Eeprom& image) {
    if (path.empty()) return;
    path_ = path;
    int fd = ::open(path.c_str(), O_RDWR | OPEN_FLAGS);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | OPEN_FLAGS, 0644);
        if (fd < 0) throw failure("cannot create the EEPROM image", path);
        if (!writeAll(fd, image.data(), image.size())) {
            int saved = errno;
            ::close(fd);
            errno = saved;
            throw failure("cannot write the EEPROM image", path);
        }
        fd_ = fd;
        return;
    }
    if (fd < 0) throw failure("cannot open the EEPROM image", path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        throw failure("cannot read the EEPROM image", path);
    }
    if (st.st_size != static_cast<off_t>(image.size())) {
        ::close(fd);
        throw std::runtime_error("the EEPROM image " + path + " has " +
                                 std::to_string(static_cast<long long>(st.st_size)) +
                                 " bytes; it must be a raw image of exactly 65536 bytes");
    }
    if (!readAll(fd, image.data(), image.size())) {
        ::close(fd);
        throw failure("cannot read the EEPROM image", path);
    }
    fd_ = fd;
}

bool EepromFile::store(std::uint16_t address, std::uint8_t value) {
    if (fd_ < 0) return true;
    for (;;) {
        ssize_t n = writeAt(fd_, &value, 1, address);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        return false;
    }
}

}  // namespace sim
