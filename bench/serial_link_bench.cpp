// Figures of COM1 on a pseudo-terminal through the serial device backend:
// (a) CPU time used while the driver's readByte waits 5 s for a byte that
// never comes; (b) reaction time from a byte reaching the pty to the
// program's complement of it (readByte(1), then sendByte(255 - b)) coming
// out, over 1,000 bytes, without sendByte's fixed 1 ms pause.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "include/vantaro.h"
#include "obd/serial_port.h"
#include "platform/event_clock.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec +
           u.ru_stime.tv_usec / 1e6;
}

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    std::size_t i = static_cast<std::size_t>(p * (v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

bool ringEmptyNever() { return false; }

}  // namespace

int main() {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char slave[PATH_MAX];
    if (master < 0 || grantpt(master) || unlockpt(master) || ptsname_r(master, slave, sizeof slave)) {
        std::perror("pseudo-terminal");
        return 1;
    }
    pc::useRealClock();
    pc::useCom1(pc::makeSerialDevice(slave, pc::Wakeup::Auto));
    bufferin = 0;
    bufferout = 0;
    openCom1();
    if (!portOpen) {
        std::fprintf(stderr, "cannot open %s: %s\n", slave, pc::com1Error());
        return 1;
    }
    setSpeed9600bauds();
    std::printf("serial link bench on %s\n", slave);

    // (a) An idle wait for a byte.
    double cpu0 = cpuSeconds();
    Clock::time_point wall0 = Clock::now();
    int got = readByte(1);
    double wall = secondsSince(wall0);
    double cpu = cpuSeconds() - cpu0;
    if (wall < 4.5) {
        // A driver that does not wait cannot show how its wait behaves.
        std::printf("readByte(1) returned %d after %.3f s; measuring pc::waitUntilTick\n", got,
                    wall);
        cpu0 = cpuSeconds();
        wall0 = Clock::now();
        pc::waitUntilTick(pc::clock() + 91, ringEmptyNever);
        wall = secondsSince(wall0);
        cpu = cpuSeconds() - cpu0;
    }
    std::printf("(a) idle read: %.3f s waited, %.4f s CPU (target <= 0.05 s)\n", wall, cpu);

    // (b) Reaction: the far side sends a byte and times the complement.
    const int ROUNDS = 1000;
    std::vector<double> pauseMs(ROUNDS, 0.0);  // sendByte's own duration
    std::thread program([&pauseMs] {
        for (int i = 0; i < ROUNDS; ++i) {
            int b = readByte(1);
            if (b < 0) return;
            Clock::time_point t = Clock::now();
            sendByte(255 - b);
            pauseMs[i] = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
        }
    });
    std::vector<double> roundTripMs;
    for (int i = 0; i < ROUNDS; ++i) {
        unsigned char b = static_cast<unsigned char>(i * 37);
        Clock::time_point t = Clock::now();
        if (write(master, &b, 1) != 1) break;
        pollfd p{master, POLLIN, 0};
        unsigned char answer = 0;
        if (poll(&p, 1, 6000) <= 0 || read(master, &answer, 1) != 1) {
            std::printf("no answer to byte %d\n", i);
            break;
        }
        roundTripMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        if (answer != 255 - b) std::printf("byte %d: complement 0x%02X is wrong\n", i, answer);
    }
    program.join();
    closeCom1();
    close(master);
    if (roundTripMs.size() != static_cast<std::size_t>(ROUNDS)) return 1;

    std::vector<double> lessFixed, lessMeasured;
    for (int i = 0; i < ROUNDS; ++i) {
        lessFixed.push_back(roundTripMs[i] - 1.0);
        lessMeasured.push_back(roundTripMs[i] - pauseMs[i]);
    }
    std::printf("(b) reaction over %d bytes (targets: median 0.2 ms, 99th percentile 2 ms)\n",
                ROUNDS);
    std::printf("    round trip less 1 ms:            median %.3f ms, p99 %.3f ms\n",
                percentile(lessFixed, 0.5), percentile(lessFixed, 0.99));
    std::printf("    round trip less sendByte's call: median %.3f ms, p99 %.3f ms\n",
                percentile(lessMeasured, 0.5), percentile(lessMeasured, 0.99));
    std::printf("    sendByte's 1 ms pause took:      median %.3f ms, p99 %.3f ms\n",
                percentile(pauseMs, 0.5), percentile(pauseMs, 0.99));
    return 0;
}
