// The traffic trace: one line per byte on COM1 with its time (ms since
// start), direction (">" sent, "<" received) and the port's rate, and a line
// where a block starts and where it ends with its result.
//
// The login code must never reach the file: in a login block the two code
// bytes are written as "**", and so are the two bytes received after each
// of them (the cable's echo and the module's complement).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/event_clock.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace pc {
namespace {

const int TITLE_LOGIN = 0x2B;
const int LOGIN_CODE_FIRST = 3;  // positions of the code bytes in the block
const int LOGIN_CODE_LAST = 4;

std::mutex traceMutex;
std::FILE* traceFile = nullptr;
bool sendingBlock = false;
int sentPosition = 0;  // position of the next byte in the block being sent
int sentTitle = -1;
int receivedToMask = 0;

void stamp() {
    std::fprintf(traceFile, "%11.3f ", eventClock().now() / 1000.0);
}

}  // namespace

bool openLineTrace(const std::string& path, std::string& error) {
    std::lock_guard<std::mutex> lk(traceMutex);
    traceFile = std::fopen(path.c_str(), "w");
    if (!traceFile) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::fprintf(traceFile, "# vantaro line trace: ms since start, > sent / < received, byte, baud\n");
    return true;
}

void closeLineTrace() {
    std::lock_guard<std::mutex> lk(traceMutex);
    if (traceFile) std::fclose(traceFile);
    traceFile = nullptr;
}

void traceSent(unsigned char byte, long baud) {
    std::lock_guard<std::mutex> lk(traceMutex);
    if (!traceFile) return;
    bool secret = false;
    if (sendingBlock) {
        if (sentPosition == 2) sentTitle = byte;
        secret = sentTitle == TITLE_LOGIN && sentPosition >= LOGIN_CODE_FIRST &&
                 sentPosition <= LOGIN_CODE_LAST;
        ++sentPosition;
    }
    stamp();
    if (secret) {
        std::fprintf(traceFile, "> ** %ld\n", baud);
        receivedToMask = 2;
    } else {
        std::fprintf(traceFile, "> %02X %ld\n", byte, baud);
    }
}

void traceReceived(const unsigned char* bytes, int count, long baud) {
    std::lock_guard<std::mutex> lk(traceMutex);
    if (!traceFile) return;
    for (int i = 0; i < count; ++i) {
        stamp();
        if (receivedToMask > 0) {
            --receivedToMask;
            std::fprintf(traceFile, "< ** %ld\n", baud);
        } else {
            std::fprintf(traceFile, "< %02X %ld\n", bytes[i], baud);
        }
    }
}

void traceNote(const char* text) {
    std::lock_guard<std::mutex> lk(traceMutex);
    if (!traceFile) return;
    stamp();
    std::fprintf(traceFile, "-- %s\n", text);
    std::fflush(traceFile);
}

void traceBlockSend() {
    {
        std::lock_guard<std::mutex> lk(traceMutex);
        sendingBlock = true;
        sentPosition = 0;
        sentTitle = -1;
    }
    traceNote("block sent");
}

void traceBlockReceive() {
    {
        std::lock_guard<std::mutex> lk(traceMutex);
        sendingBlock = false;
    }
    traceNote("block received");
}

void traceBlockEnd(int result) {
    char text[40];
    {
        std::lock_guard<std::mutex> lk(traceMutex);
        sendingBlock = false;
    }
    std::snprintf(text, sizeof text, "block end: result %d", result);
    traceNote(text);
}

}  // namespace pc
