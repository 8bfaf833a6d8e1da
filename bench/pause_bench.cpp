// The program's 1 ms pause (pc::delay(1), taken before every byte it sends)
// on the real clock of this system: how much longer than 1 ms each of 2,000
// pauses takes, as the median, the 99th percentile and the longest. On
// Windows this shows whether the clock got its fine timer (a 15.6 ms tick
// would show as about 15 ms).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/event_clock.h"
#include "platform/pc.h"

int main() {
    const int PAUSES = 2000;
    pc::useRealClock();
    std::vector<long long> over;
    over.reserve(PAUSES);
    for (int i = 0; i < PAUSES; ++i) {
        const pc::Micros start = pc::eventClock().now();
        pc::delay(1);
        over.push_back(pc::eventClock().now() - start - 1000);
    }
    std::sort(over.begin(), over.end());
    std::printf("1 ms pause, %d times: overshoot median %lld us, p99 %lld us, max %lld us\n", PAUSES,
                over[PAUSES / 2], over[PAUSES * 99 / 100], over.back());
    return 0;
}
