// vantaro-sim's replay of a trace: see vantaro_sim_replay.h.
#include "tools/vantaro_sim_replay.h"

#include <algorithm>
#include <vector>

namespace simtool {

std::unique_ptr<ReplayRun> ReplayRun::load(const std::string& path, std::string& error) {
    std::vector<sim::TraceEntry> script;
    if (!sim::readProgramTrace(path, script, error)) return nullptr;
    auto run = std::make_unique<ReplayRun>();
    run->replay_ = std::make_unique<sim::TraceReplay>(std::move(script));
    return run;
}

// Must run before any programByte(), which reads the clock through host_.
void ReplayRun::start(sim::LineHost& host) {
    host_ = &host;
    replay_->start(host);
    watchEnd();
}

void ReplayRun::programByte() {
    lastByte_ = host_->now();
    watchEnd();
}

// One event at a time, at the earliest moment the run could end.
void ReplayRun::watchEnd() {
    // At most one check is pending; a byte that arrives meanwhile only moves lastByte_, which the
    // pending check reads when it fires.
    if (watching_ || ended_) return;
    watching_ = true;
    sim::Micros from = std::max(replay_->finishedAt(), lastByte_);
    host_->at(std::max(from, host_->now()) + REPLAY_QUIET_END, [this] {
        // Cleared first, or the watchEnd() below would return at once and no further check would
        // be queued.
        watching_ = false;
        sim::Micros quietSince = std::max(replay_->finishedAt(), lastByte_);
        // Trace finished at 5.0 s, last byte at 5.4 s: a check at 6.0 s finds 0.6 s of quiet and
        // queues another.
        if (replay_->finished() && host_->now() - quietSince >= REPLAY_QUIET_END) {
            ended_ = true;
            return;
        }
        watchEnd();
    });
}

int ReplayRun::status() const {
    // A run stopped by a signal before the trace finished gives 1, even without differences.
    return replay_->finished() && replay_->differences().empty() ? 0 : 1;
}

}  // namespace simtool
