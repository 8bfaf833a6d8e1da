// Both clocks. The virtual one keeps a queue of events and runs them from the
// program's own waits; the real one runs its events on one thread and lets
// the program sleep on a condition variable until woken or due.
#include "platform/event_clock.h"

#include <sys/prctl.h>

#include <chrono>
#include <condition_variable>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/event_queue.h"

namespace pc {
namespace {

using common::Event;
using common::EventQueue;

class VirtualClock final : public EventClock {
public:
    Micros now() const override { return now_; }
    void at(Micros t, std::function<void()> fn) override {
        queue_.push(Event{t < now_ ? now_ : t, seq_++, std::move(fn)});
    }
    void waitUntil(Micros t, const std::function<bool()>& ready) override {
        for (;;) {
            if (ready && ready()) return;
            if (queue_.empty() || queue_.top().t > t) {
                if (t > now_) now_ = t;
                return;
            }
            Event e = queue_.top();
            queue_.pop();
            now_ = e.t;
            e.fn();
        }
    }
    void wake() override {}

private:
    Micros now_ = 0;
    std::uint64_t seq_ = 0;
    EventQueue queue_;
};

class RealClock final : public EventClock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {
        // Waits end when they are due, not up to 50 us later: the link's
        // 1 ms pauses and the module's latencies are short. Threads started
        // from here on inherit it.
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    }
    ~RealClock() override {
        {
            std::lock_guard<std::mutex> lk(eventsMutex_);
            stopping_ = true;
        }
        eventsCv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    Micros now() const override {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start_)
            .count();
    }
    void at(Micros t, std::function<void()> fn) override {
        {
            std::lock_guard<std::mutex> lk(eventsMutex_);
            queue_.push(Event{t, seq_++, std::move(fn)});
            if (!thread_.joinable()) thread_ = std::thread([this] { runEvents(); });
        }
        eventsCv_.notify_all();
    }
    void waitUntil(Micros t, const std::function<bool()>& ready) override {
        std::unique_lock<std::mutex> lk(waitMutex_);
        const std::uint64_t wakesBefore = wakes_;
        while (!(ready && ready()) && now() < t && wakes_ == wakesBefore)
            waitCv_.wait_until(lk, start_ + std::chrono::microseconds(t));
    }
    void wake() override {
        {
            std::lock_guard<std::mutex> lk(waitMutex_);
            ++wakes_;
        }
        waitCv_.notify_all();
    }

private:
    void runEvents() {
        std::unique_lock<std::mutex> lk(eventsMutex_);
        while (!stopping_) {
            if (queue_.empty()) {
                eventsCv_.wait(lk);
                continue;
            }
            Micros due = queue_.top().t;
            if (now() < due) {
                eventsCv_.wait_until(lk, start_ + std::chrono::microseconds(due));
                continue;
            }
            Event e = queue_.top();
            queue_.pop();
            lk.unlock();
            e.fn();
            lk.lock();
        }
    }

    std::chrono::steady_clock::time_point start_;
    std::mutex waitMutex_;
    std::condition_variable waitCv_;
    std::uint64_t wakes_ = 0;
    std::mutex eventsMutex_;
    std::condition_variable eventsCv_;
    EventQueue queue_;
    std::uint64_t seq_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

std::unique_ptr<EventClock>& current() {
    static std::unique_ptr<EventClock> clock = std::make_unique<VirtualClock>();
    return clock;
}

}  // namespace

EventClock& eventClock() { return *current(); }
void useRealClock() { current() = std::make_unique<RealClock>(); }
void useVirtualClock() { current() = std::make_unique<VirtualClock>(); }

long ticksAt(Micros t) { return static_cast<long>(std::floor(t * TICKS_PER_SECOND / 1e6)); }

Micros tickStart(long tick) {
    Micros t = static_cast<Micros>(std::ceil(tick * 1e6 / TICKS_PER_SECOND));
    while (ticksAt(t) < tick) ++t;
    while (t > 0 && ticksAt(t - 1) >= tick) --t;
    return t;
}

}  // namespace pc
