// The module's side of a recorded trace, played back to the program: the
// far end of the line for reproducing at a desk what happened at a car.
//
// The module's bytes go out in the trace's order, each as long after the
// byte before it (of either side) as in the trace; a module byte waits
// until every program byte before it in the trace has come. The cable
// echoes the program's bytes that the trace shows echoed. Each program
// byte is held against the trace's next one: another value (a masked "**"
// takes any) or another rate is a difference, told with the trace's line.
// A masked byte of the module is sent as the complement of the program's
// byte it answers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/event_guard.h"
#include "sim/line_host.h"
#include "sim/program_trace.h"

namespace sim {

struct ReplayDifference {
    Micros t;          // on the replay's clock
    int line;          // of the trace; 0 for a byte behind its end
    int expected;      // the trace's byte, -1 masked, -2 none
    long expectedBaud;
    int sent;          // the program's byte
    long baud;
};

class TraceReplay final : public LinePeer {
public:
    explicit TraceReplay(std::vector<TraceEntry> script);
    ~TraceReplay() override;
    TraceReplay(const TraceReplay&) = delete;
    TraceReplay& operator=(const TraceReplay&) = delete;

    // Starts playing on `host`, which the replay then talks to.
    void start(LineHost& host);

    void fromProgram(std::uint8_t byte, long baud) override;
    void frameFromProgram(std::uint8_t byte) override;

    const std::vector<ReplayDifference>& differences() const { return differences_; }
    // Every byte of the trace has been played or has come.
    bool finished() const;
    // When the last of them happened (0 before that).
    Micros finishedAt() const { return finishedAt_; }
    long programBytes() const { return programBytes_; }
    // The trace line of the next byte still to come or to be played, 0 when finished.
    int stoppedAt() const;
    // A report for a person: the differences, then a summary line.
    std::string report() const;

private:
    void received(std::uint8_t byte, long baud, bool echoed);
    void playNext();
    std::size_t nextOf(bool fromProgram, std::size_t from) const;
    Micros traceTime(const TraceEntry& e) const;

    std::vector<TraceEntry> script_;
    LineHost* host_ = nullptr;
    std::vector<Micros> happened_;  // replay time of each entry, once it happened
    std::vector<int> actual_;       // the program's byte for each of its entries
    std::size_t nextProgram_;
    std::size_t nextModule_;
    bool modulePending_ = false;
    Micros lineFree_ = 0;
    Micros finishedAt_ = 0;
    long programBytes_ = 0;
    std::vector<ReplayDifference> differences_;
    common::EventGuard events_;  // the module bytes scheduled; they go with it
};

}  // namespace sim
