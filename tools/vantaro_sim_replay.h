// vantaro-sim --replay TRACE: the module's side of a `vantaro --trace` file
// played to whatever drives the pty, in place of the simulated module
// (sim/trace_replay.h). The run ends by itself one second after the trace
// has been played to its end and the program has sent nothing more; the
// report (every difference, then a summary) goes to stderr and to --report.
#pragma once

#include <memory>
#include <string>

#include "sim/trace_replay.h"

namespace simtool {

const sim::Micros REPLAY_QUIET_END = 1000000;

class ReplayRun {
public:
    // Null with a message for a trace that cannot be read.
    static std::unique_ptr<ReplayRun> load(const std::string& path, std::string& error);

    sim::TraceReplay& peer() { return *replay_; }
    void start(sim::LineHost& host);
    // The program sent a byte, now.
    void programByte();
    // Played to the end and quiet since.
    bool ended() const { return ended_; }
    // 0 when the trace played in full with no difference, else 1.
    int status() const;

private:
    void watchEnd();

    std::unique_ptr<sim::TraceReplay> replay_;
    sim::LineHost* host_ = nullptr;
    sim::Micros lastByte_ = 0;
    bool watching_ = false;
    bool ended_ = false;
};

}  // namespace simtool
