// Reading an address frame from break edges: see break_frame.h.
#include "sim/break_frame.h"

namespace sim {

void BreakFrameDecoder::edge(Micros t, bool breakOn) {
    if (!start_) {
        low_ = breakOn;
        if (!breakOn) return;
        start_ = t;
        edges_.clear();
    }
    edges_.push_back(Edge{t, breakOn});
    low_ = breakOn;
}

std::optional<Micros> BreakFrameDecoder::due() const {
    if (!start_) return std::nullopt;
    return *start_ + FRAME_TIME;
}

bool BreakFrameDecoder::lowAt(Micros t) const {
    bool low = false;
    for (const Edge& e : edges_) {
        if (e.t > t) break;
        low = e.breakOn;
    }
    return low;
}

std::optional<DecodedFrame> BreakFrameDecoder::take(Micros now) {
    if (!start_ || now < *start_ + FRAME_TIME) return std::nullopt;
    const Micros start = *start_;
    auto middle = [start](int bit) { return start + bit * FRAME_BIT_TIME + FRAME_BIT_TIME / 2; };
    DecodedFrame frame{start, 0, lowAt(middle(0)) && !lowAt(middle(FRAME_BITS - 1))};
    for (int bit = 0; bit < 8; ++bit)
        if (!lowAt(middle(bit + 1))) frame.byte = static_cast<std::uint8_t>(frame.byte | 1 << bit);
    // A break-on edge behind the stop bit's middle already starts the next
    // frame; a line still held low after the frame (a stop bit that never
    // came) starts none until it has gone high again.
    std::vector<Edge> rest;
    for (const Edge& e : edges_)
        if (e.t > middle(FRAME_BITS - 1) && (e.breakOn || !rest.empty())) rest.push_back(e);
    edges_ = rest;
    start_.reset();
    if (!edges_.empty()) start_ = edges_.front().t;
    return frame;
}

}  // namespace sim
