// Replacing a file whole: the new contents go into a temporary file beside
// the named one, created with the mode the named file has (or would get
// from the umask), and take its place by a rename only once they are on the
// disk. A write error, a kill or a power cut leaves the old file as it was;
// a termination request removes the temporary file. Room for the new
// contents can be taken at the start, so that a full disk shows before
// anything is written; a failure leaves errno as the failing call set it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/start_state.h"

namespace pc {
namespace {

// The one replacement in progress.
char tempName[1024];
bool tempExists = false;
bool cleanupRegistered = false;

void removeTemp() {
    if (tempExists) {
        const int error = errno;
        unlink(tempName);
        tempExists = false;
        errno = error;
    }
}

// The directory part of fileName ("" for the current directory), into dir.
void directoryOf(const char* fileName, char* dir, int size) {
    const char* slash = std::strrchr(fileName, '/');
    int length = slash ? static_cast<int>(slash - fileName) + 1 : 0;
    if (length >= size) length = size - 1;
    std::memcpy(dir, fileName, length);
    dir[length] = '\0';
}

}  // namespace

std::FILE* beginReplacement(const char* fileName, long reserveBytes) {
    if (!cleanupRegistered) {
        onTermination(removeTemp);
        cleanupRegistered = true;
    }
    removeTemp();

    mode_t mode;
    struct stat old;
    if (stat(fileName, &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
            return nullptr;
        }
        if (access(fileName, W_OK) != 0) return nullptr;
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    const char* slash = std::strrchr(fileName, '/');
    const char* base = slash ? slash + 1 : fileName;
    if (*base == '\0') {
        errno = EISDIR;
        return nullptr;
    }
    char dir[sizeof tempName];
    directoryOf(fileName, dir, sizeof dir);
    int n = std::snprintf(tempName, sizeof tempName, "%s.%s.XXXXXX", dir, base);
    if (n < 0 || n >= static_cast<int>(sizeof tempName)) {
        errno = ENAMETOOLONG;
        return nullptr;
    }

    int fd = mkstemp(tempName);
    if (fd < 0) return nullptr;
    tempExists = true;
    // The blocks are taken without the file growing; a file system that
    // cannot take them ahead simply writes as it goes.
    bool reserved = reserveBytes <= 0 || fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, reserveBytes) == 0 ||
                    errno == EOPNOTSUPP || errno == ENOSYS;
    std::FILE* output = nullptr;
    if (reserved && fchmod(fd, mode) == 0) output = fdopen(fd, "wb");
    if (output == nullptr) {
        const int error = errno;
        close(fd);
        removeTemp();
        errno = error;
    }
    return output;
}

bool commitReplacement(std::FILE* output, const char* fileName) {
    bool done = std::fflush(output) == 0 && fsync(fileno(output)) == 0;
    if (std::fclose(output) != 0) done = false;
    if (done) done = std::rename(tempName, fileName) == 0;
    if (!done) {
        removeTemp();
        return false;
    }
    tempExists = false;
    // The rename itself reaches the disk with the directory.
    char dir[sizeof tempName];
    directoryOf(fileName, dir, sizeof dir);
    int dirFd = open(dir[0] ? dir : ".", O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

void abandonReplacement(std::FILE* output) {
    std::fclose(output);
    removeTemp();
}

bool fileExists(const char* fileName) { return access(fileName, F_OK) == 0; }

void resetFileReplacement() {
    removeTemp();
    cleanupRegistered = false;
}

}  // namespace pc
