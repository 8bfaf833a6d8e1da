// The keyboard's side of the waits on Linux. The terminal is watched in
// every wait of the real clock once it has been found empty, so that kbhit
// does not have to ask it each time: its bytes are read only when the wait
// saw some come. getch's own wait ends when they come.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/event_clock.h"
#include "platform/machine.h"
#include "platform/terminal.h"
#include "platform/terminal_linux.h"

namespace pc {
namespace {

bool mayHaveBytes = true;
bool watched = false;
bool awaitingKey = false;

void watchKeyboard() {
    if (watched) return;
    watched = true;
    watchDescriptor(STDIN_FILENO, [](short revents) {
        // The terminal is gone; nothing will ever arrive.
        if (revents & (POLLHUP | POLLERR | POLLNVAL)) requestTermination(SIGHUP);
        // Readable until read: not watched again until then.
        mayHaveBytes = true;
        watched = false;
        unwatchDescriptor(STDIN_FILENO);
        return awaitingKey;
    });
}

}  // namespace

int readKeyboardBytes(unsigned char* bytes, int size) {
    if (!mayHaveBytes) return 0;
    // The terminal's settings return at once with what there is.
    ssize_t n;
    do {
        n = read(STDIN_FILENO, bytes, static_cast<std::size_t>(size));
    } while (n < 0 && errno == EINTR);
    if (n < size) {
        mayHaveBytes = false;
        watchKeyboard();
    }
    return n > 0 ? static_cast<int>(n) : 0;
}

void resetKeyboardWatch() {
    if (watched) unwatchDescriptor(STDIN_FILENO);
    watched = false;
    mayHaveBytes = true;
    awaitingKey = false;
}

void terminalAwaitKey() {
    if (mayHaveBytes) return;
    awaitingKey = true;
    watchKeyboard();
    eventClock().waitUntil(terminalKeyDeadline(), terminationDue);
    awaitingKey = false;
}

}  // namespace pc
