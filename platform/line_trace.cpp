// The traffic trace: one line per byte on COM1 with its time (ms since
// start), direction (">" sent, "<" received) and the port's rate, and a line
// where a block starts and where it ends with its result.
//
// What the program marks as secret (the login code) never reaches the file:
// the marked bytes of a block are written as "**", and so are the two bytes
// received after each of them (the cable's echo and the other side's answer).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/event_clock.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/start_state.h"

namespace pc {
namespace {

std::mutex traceMutex;
std::FILE* traceFile = nullptr;
bool sendingBlock = false;
int sentPosition = 0;  // position of the next byte in the block being sent
int hiddenFirst = -1;  // positions marked secret in the block being sent
int hiddenCount = 0;
int receivedToMask = 0;

void stamp() {
    std::fprintf(traceFile, "%11.3f ", eventClock().now() / 1000.0);
}

}  // namespace

bool openLineTrace(const std::string& path, std::string& error) {
    std::lock_guard<std::mutex> lk(traceMutex);
    traceFile = std::fopen(path.c_str(), "wb");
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
        secret = sentPosition >= hiddenFirst && sentPosition < hiddenFirst + hiddenCount;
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

void traceHideInBlock(int first, int count) {
    std::lock_guard<std::mutex> lk(traceMutex);
    hiddenFirst = first;
    hiddenCount = count;
}

void traceBlockSend() {
    {
        std::lock_guard<std::mutex> lk(traceMutex);
        sendingBlock = true;
        sentPosition = 0;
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
        hiddenFirst = -1;
        hiddenCount = 0;
    }
    std::snprintf(text, sizeof text, "block end: result %d", result);
    traceNote(text);
}

void resetLineTrace() {
    closeLineTrace();
    std::lock_guard<std::mutex> lk(traceMutex);
    sendingBlock = false;
    sentPosition = 0;
    hiddenFirst = -1;
    hiddenCount = 0;
    receivedToMask = 0;
}

}  // namespace pc
