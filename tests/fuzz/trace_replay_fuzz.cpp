// The trace reader on arbitrary bytes, and the replay of whatever it reads:
// a program that sends exactly the trace's own bytes (any byte for a masked
// one) plays it to its end with no difference.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "sim/program_trace.h"
#include "sim/trace_replay.h"

namespace {

class QueueHost final : public sim::LineHost {
public:
    sim::Micros now() override { return now_; }
    void at(sim::Micros t, std::function<void()> fn) override { events_.emplace(t, std::move(fn)); }
    void toProgram(std::uint8_t) override {}
    // Runs events up to t, in time order.
    void runUntil(sim::Micros t) {
        while (!events_.empty() && events_.begin()->first <= t) {
            auto node = events_.extract(events_.begin());
            now_ = node.key();
            node.mapped()();
        }
        if (now_ < t) now_ = t;
    }

private:
    sim::Micros now_ = 0;
    std::multimap<sim::Micros, std::function<void()>> events_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* input = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (size == 0 || input == nullptr) return 0;
    std::vector<sim::TraceEntry> script;
    std::string error;
    bool read = sim::readProgramTrace(input, "fuzz", script, error);
    std::fclose(input);
    if (!read) {
        if (error.empty()) std::abort();
        return 0;
    }
    int lastLine = 0;
    for (const sim::TraceEntry& e : script) {
        if (e.value < -1 || e.value > 255 || e.baud <= 0 || e.line <= lastLine) std::abort();
        lastLine = e.line;
    }

    QueueHost host;
    sim::TraceReplay replay(script);
    replay.start(host);
    const sim::Micros step = 10000000;  // past any gap the fuzzer can write
    for (const sim::TraceEntry& e : script) {
        if (!e.fromProgram) continue;
        host.runUntil(host.now() + step);
        replay.fromProgram(static_cast<std::uint8_t>(e.value < 0 ? 0x5A : e.value), e.baud);
    }
    host.runUntil(host.now() + step);
    if (!replay.differences().empty()) std::abort();
    return 0;
}
