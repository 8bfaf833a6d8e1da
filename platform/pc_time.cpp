// The tick clock, delay and sleep on top of the process's event clock.
#include "platform/event_clock.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace pc {

long clock() { return ticksAt(eventClock().now()); }

void delay(unsigned ms) {
    EventClock& c = eventClock();
    const Micros deadline = c.now() + static_cast<Micros>(ms) * 1000;
    do {
        atWaitingPoint();
        c.waitUntil(deadline, terminationDue);
    } while (c.now() < deadline);
}

void sleep(unsigned s) { delay(s * 1000u); }

void waitUntilTick(long tick, bool (*ready)()) {
    atWaitingPoint();
    eventClock().waitUntil(tickStart(tick), [ready] { return ready() || terminationDue(); });
}

}  // namespace pc
