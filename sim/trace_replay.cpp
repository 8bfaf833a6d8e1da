// Playing a trace's module side back: see trace_replay.h.
#include "sim/trace_replay.h"

#include <cstdio>
#include <memory>

namespace sim {

namespace {

const long LINE_BAUD = 9600;
const int NONE = -2;
const int MASKED = -1;

std::string byteText(int value) {
    if (value == MASKED) return "**";
    if (value == NONE) return "nothing";
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

}  // namespace

TraceReplay::TraceReplay(std::vector<TraceEntry> script)
    : script_(std::move(script)),
      happened_(script_.size(), -1),
      actual_(script_.size(), NONE) {
    nextProgram_ = nextOf(true, 0);
    nextModule_ = nextOf(false, 0);
}

void TraceReplay::start(LineHost& host) {
    host_ = &host;
    playNext();
}

TraceReplay::~TraceReplay() = default;

std::size_t TraceReplay::nextOf(bool fromProgram, std::size_t from) const {
    while (from < script_.size() && script_[from].fromProgram != fromProgram) ++from;
    return from;
}

// When the entry happened as the program saw it: a program byte when its
// echo came back (or would have, at the end of its wire time), a module
// byte when it came.
Micros TraceReplay::traceTime(const TraceEntry& e) const {
    if (!e.fromProgram) return e.t;
    return e.echoed ? e.echoT : e.t + byteTime(e.baud);
}

void TraceReplay::fromProgram(std::uint8_t byte, long baud) { received(byte, baud, true); }

void TraceReplay::frameFromProgram(std::uint8_t byte) { received(byte, 5, false); }

void TraceReplay::received(std::uint8_t byte, long baud, bool echoed) {
    if (!host_) return;
    ++programBytes_;
    const Micros now = host_->now();
    if (nextProgram_ >= script_.size()) {
        if (echoed) host_->toProgram(byte);
        differences_.push_back({now, 0, NONE, 0, byte, baud});
        return;
    }
    const std::size_t k = nextProgram_;
    const TraceEntry& e = script_[k];
    if (echoed && e.echoed) host_->toProgram(byte);
    if ((e.value != MASKED && e.value != byte) || e.baud != baud)
        differences_.push_back({now, e.line, e.value, e.baud, byte, baud});
    actual_[k] = byte;
    happened_[k] = now;
    nextProgram_ = nextOf(true, k + 1);
    if (finished()) finishedAt_ = now;
    playNext();
}

// Schedules the next module byte once every program byte before it has come.
void TraceReplay::playNext() {
    if (!host_ || modulePending_ || nextModule_ >= script_.size() || nextProgram_ < nextModule_)
        return;
    const std::size_t k = nextModule_;
    const Micros gap = k == 0 ? 0 : traceTime(script_[k]) - traceTime(script_[k - 1]);
    const Micros after = k == 0 ? host_->now() : happened_[k - 1];
    Micros at = after + (gap > 0 ? gap : 0);
    if (at < host_->now()) at = host_->now();
    if (at < lineFree_ + byteTime(LINE_BAUD)) at = lineFree_ + byteTime(LINE_BAUD);
    modulePending_ = true;
    host_->at(at, events_.guard([this, k] {
        const TraceEntry& e = script_[k];
        int value = e.value;
        if (value == MASKED) {
            // The complement of the program's byte it answers, as it came.
            int answered = k > 0 && script_[k - 1].fromProgram ? actual_[k - 1] : NONE;
            value = answered >= 0 ? 0xFF - answered : 0xFF;
        }
        modulePending_ = false;
        lineFree_ = host_->now();
        happened_[k] = host_->now();
        host_->toProgram(static_cast<std::uint8_t>(value));
        nextModule_ = nextOf(false, k + 1);
        if (finished()) finishedAt_ = host_->now();
        playNext();
    }));
}

bool TraceReplay::finished() const {
    return nextProgram_ >= script_.size() && nextModule_ >= script_.size() && !modulePending_;
}

int TraceReplay::stoppedAt() const {
    std::size_t k = nextProgram_ < nextModule_ ? nextProgram_ : nextModule_;
    return k < script_.size() ? script_[k].line : 0;
}

std::string TraceReplay::report() const {
    std::string out;
    char text[200];
    for (const ReplayDifference& d : differences_) {
        if (d.line == 0) {
            std::snprintf(text, sizeof text,
                          "%.3f ms: behind the trace's end: the program sent %s at %ld baud\n",
                          d.t / 1000.0, byteText(d.sent).c_str(), d.baud);
        } else {
            std::snprintf(text, sizeof text,
                          "%.3f ms: trace line %d: the program sent %s at %ld baud, the trace has "
                          "%s at %ld baud\n",
                          d.t / 1000.0, d.line, byteText(d.sent).c_str(), d.baud,
                          byteText(d.expected).c_str(), d.expectedBaud);
        }
        out += text;
    }
    long traceProgramBytes = 0;
    for (const TraceEntry& e : script_) traceProgramBytes += e.fromProgram ? 1 : 0;
    if (finished()) {
        std::snprintf(text, sizeof text, "replay: the trace played to its end; ");
    } else {
        const int line = stoppedAt();
        const bool waitingForProgram = nextProgram_ <= nextModule_;
        std::snprintf(text, sizeof text, "replay: stopped at trace line %d (%s); ", line,
                      waitingForProgram ? "the program's byte never came"
                                        : "the module's byte not yet played");
    }
    out += text;
    std::snprintf(text, sizeof text, "%ld program bytes of %ld in the trace, %zu differ\n",
                  programBytes_, traceProgramBytes, differences_.size());
    out += text;
    return out;
}

}  // namespace sim
