// How an owner stops its late events: the events it puts on a clock that
// may outlive it, or outlive what they were for, carry its guard, and do
// nothing when they come once the guard is gone or has been cancelled.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace common {

class EventGuard {
public:
    EventGuard() = default;
    EventGuard(const EventGuard&) = delete;
    EventGuard& operator=(const EventGuard&) = delete;

    // `fn`, to run only if this guard still lives and has not been
    // cancelled since.
    template <typename Fn>
    std::function<void()> guard(Fn fn) const {
        return [token = std::weak_ptr<const char>(token_), fn = std::move(fn)] {
            if (!token.expired()) fn();
        };
    }

    // Every event guarded so far falls away; those guarded from now on run.
    void cancel() { token_ = std::make_shared<const char>(); }

private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>();
};

}  // namespace common
