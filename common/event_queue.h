// Events due at a time, run in time order; events at the same time run in
// the order they were scheduled. The one queue of the process's clocks, of
// vantaro-sim and of the tests that drive the simulated module alone: each
// keeps its own notion of now and asks the queue what is due.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "common/time_units.h"

namespace common {

class EventQueue {
public:
    void at(Micros t, std::function<void()> fn) { events_.emplace(Key{t, seq_++}, std::move(fn)); }
    bool empty() const { return events_.empty(); }
    // When the earliest event is due; only for a queue that is not empty.
    Micros nextTime() const { return events_.begin()->first.t; }
    // Takes the earliest event off the queue, then runs it (it may schedule
    // more).
    void runNext() {
        auto node = events_.extract(events_.begin());
        node.mapped()();
    }
    // Runs, in order, every event due at or before t, those scheduled
    // meanwhile included.
    void runUntil(Micros t) {
        while (!empty() && nextTime() <= t) runNext();
    }

private:
    struct Key {
        Micros t;
        std::uint64_t seq;
        bool operator<(const Key& o) const { return t != o.t ? t < o.t : seq < o.seq; }
    };
    std::map<Key, std::function<void()>> events_;
    std::uint64_t seq_ = 0;
};

}  // namespace common
