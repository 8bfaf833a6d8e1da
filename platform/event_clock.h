// The one clock of the process. Everything that waits or is scheduled goes
// through it, so that under the virtual clock a test runs in virtual time:
// a wait jumps to the next scheduled event or to its deadline, costing no
// wall time, and every run is deterministic.
//
// Times are microseconds since program start.
#pragma once

#include <functional>

#include "common/time_units.h"

namespace pc {

using common::Micros;

class EventClock {
public:
    virtual ~EventClock() = default;
    virtual Micros now() const = 0;
    // Runs fn at time t: under the real clock on the event thread, under the
    // virtual clock inside the program's next wait that reaches t. Events at
    // the same time run in the order they were scheduled.
    virtual void at(Micros t, std::function<void()> fn) = 0;
    // Blocks the program until ready() holds, the clock reaches t, or wake()
    // is called (the real clock may return early then: callers test again).
    // ready may be empty.
    virtual void waitUntil(Micros t, const std::function<bool()>& ready) = 0;
    // Wakes a waiter so that it tests ready() again (a byte or key arrived).
    virtual void wake() = 0;
};

// The process's clock; virtual until useRealClock() is called.
EventClock& eventClock();
void useRealClock();
// A fresh virtual clock at time 0 (tests call it once per test).
void useVirtualClock();

// Ticks of the PC timer: 1,193,182 / 65,536 Hz.
const double TICKS_PER_SECOND = 1193182.0 / 65536.0;
long ticksAt(Micros t);
Micros tickStart(long tick);  // first microsecond at which the clock reads `tick`

}  // namespace pc
