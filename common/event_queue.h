// Events due at a time, run in time order; events at the same time run in
// the order they were scheduled.
#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "common/time_units.h"

namespace common {

struct Event {
    Micros t;
    std::uint64_t seq;
    std::function<void()> fn;
    bool operator>(const Event& o) const { return t != o.t ? t > o.t : seq > o.seq; }
};
using EventQueue = std::priority_queue<Event, std::vector<Event>, std::greater<Event>>;

}  // namespace common
