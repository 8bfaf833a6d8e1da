// Replacing a file whole on Windows: the new contents go into a temporary
// file beside the named one and take its place with MoveFileExW (replacing
// it, written through) only once FlushFileBuffers has put them on the disk.
// A write error, a kill or a power cut leaves the old file as it was; a
// termination request removes the temporary file. Room for the new contents
// can be taken at the start, so that a full disk shows before anything is
// written; a failure leaves errno set to what the failing call meant. The
// stream is binary: the file holds the bytes the program wrote, as on Linux.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/start_state.h"
#include "platform/win/windows_errors.h"

namespace pc {
namespace {

// The one replacement in progress.
std::wstring tempName;
bool tempExists = false;
bool cleanupRegistered = false;

void removeTemp() {
    if (tempExists) {
        const int error = errno;
        DeleteFileW(tempName.c_str());
        tempExists = false;
        errno = error;
    }
}

bool failWith(DWORD error) {
    errno = win::errnoOf(error);
    return false;
}

// A new, empty file beside target, opened for writing only by us.
HANDLE createTemp(const std::wstring& target) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        wchar_t suffix[32];
        swprintf(suffix, 32, L".%lu-%u.tmp", GetCurrentProcessId(), GetTickCount() + attempt);
        tempName = target + suffix;
        HANDLE h = CreateFileW(tempName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

std::FILE* beginReplacement(const char* fileName, long reserveBytes) {
    if (!cleanupRegistered) {
        onTermination(removeTemp);
        cleanupRegistered = true;
    }
    removeTemp();

    const std::size_t length = std::strlen(fileName);
    if (length == 0 || fileName[length - 1] == '/' || fileName[length - 1] == '\\') {
        errno = EISDIR;
        return nullptr;
    }
    const std::wstring target = win::widen(fileName);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            errno = EISDIR;
            return nullptr;
        }
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            errno = EACCES;
            return nullptr;
        }
        // A device name (NUL, CON, COM1...) is no file to replace.
        struct _stat64 st;
        if (_wstat64(target.c_str(), &st) == 0 && !(st.st_mode & _S_IFREG)) {
            errno = NOT_A_FILE;
            return nullptr;
        }
    }

    HANDLE h = createTemp(target);
    if (h == INVALID_HANDLE_VALUE) {
        failWith(GetLastError());
        return nullptr;
    }
    tempExists = true;
    if (reserveBytes > 0) {
        FILE_ALLOCATION_INFO room;
        room.AllocationSize.QuadPart = reserveBytes;
        if (!SetFileInformationByHandle(h, FileAllocationInfo, &room, sizeof room)) {
            const DWORD error = GetLastError();
            // A file system that cannot take room ahead (and Wine, which has
            // no such call) simply writes as it goes.
            if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED &&
                error != ERROR_INVALID_FUNCTION && error != ERROR_CALL_NOT_IMPLEMENTED) {
                CloseHandle(h);
                removeTemp();
                failWith(error);
                return nullptr;
            }
        }
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    std::FILE* output = fd >= 0 ? _fdopen(fd, "wb") : nullptr;
    if (output == nullptr) {
        const int error = errno;
        if (fd >= 0) _close(fd);
        else CloseHandle(h);
        removeTemp();
        errno = error;
    }
    return output;
}

bool commitReplacement(std::FILE* output, const char* fileName) {
    bool done = std::fflush(output) == 0;
    if (done) {
        HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(output)));
        if (!FlushFileBuffers(h)) done = failWith(GetLastError());
    }
    if (std::fclose(output) != 0) done = false;
    if (done && !MoveFileExW(tempName.c_str(), win::widen(fileName).c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        done = failWith(GetLastError());
    if (!done) {
        removeTemp();
        return false;
    }
    tempExists = false;
    return true;
}

void abandonReplacement(std::FILE* output) {
    std::fclose(output);
    removeTemp();
}

bool fileExists(const char* fileName) {
    return GetFileAttributesW(win::widen(fileName).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void resetFileReplacement() {
    removeTemp();
    cleanupRegistered = false;
}

}  // namespace pc
