// The keyboard's wait on Linux: the terminal is one of the descriptors the
// real clock sleeps on for as long as getch waits.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "platform/event_clock.h"
#include "platform/machine.h"
#include "platform/terminal.h"

namespace pc {

void terminalAwaitKey() {
    watchDescriptor(STDIN_FILENO, [](short revents) {
        // The terminal is gone; nothing will ever arrive.
        if (revents & (POLLHUP | POLLERR | POLLNVAL)) requestTermination(SIGHUP);
        return true;
    });
    eventClock().waitUntil(FOREVER, terminationDue);
    unwatchDescriptor(STDIN_FILENO);
}

}  // namespace pc
