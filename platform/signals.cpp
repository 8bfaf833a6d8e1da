// Termination: SIGINT, SIGTERM and SIGHUP become a request that the program
// takes at its next waiting point, on its own thread, so that the cleanups,
// COM1 and the terminal are given back in order and never from a signal
// handler. One thread takes the signals with sigwait; SIGINT calls whatever
// vector 0x23 holds (the system's action asks for termination, the program's
// handler while the port is open does nothing). SIGWINCH is taken here too
// and passed on as a resize.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/event_clock.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/start_state.h"
#include "platform/terminal.h"

namespace pc {
namespace {

std::atomic<int> terminationSignal{0};
std::atomic<bool> resizePending{false};
std::atomic<bool> ending{false};

void (*cleanups[16])();
int cleanupCount = 0;

// Only the program's own thread holds and releases, and only it ends the
// program, so a plain count is enough.
int terminationHolds = 0;

bool signalThreadRunning = false;
pthread_t signalThread;

void signalSet(sigset_t& set) {
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGWINCH);
}

// A thread started before the signals were blocked may still be chosen to
// take one; it hands the signal on to the signal thread.
void forwardSignal(int signal) { pthread_kill(signalThread, signal); }

void* takeSignals(void*) {
    sigset_t set;
    signalSet(set);
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        switch (signal) {
        case SIGINT: getvect(VECTOR_CTRL_C)(); break;
        case SIGWINCH:
            resizePending = true;
            wakeKeyboard();
            eventClock().wake();
            break;
        default: requestTermination(signal); break;
        }
    }
    return nullptr;
}

[[noreturn]] void endProgram(int signal) {
    // A cleanup that waits must not start the ending over again.
    ending = true;
    for (int i = cleanupCount - 1; i >= 0; --i) cleanups[i]();
    com1Close();
    stopRealMachine();
    std::fflush(nullptr);
    std::_Exit(128 + signal);
}

}  // namespace

void requestTermination(int signal) {
    int none = 0;
    terminationSignal.compare_exchange_strong(none, signal);
    wakeKeyboard();
    eventClock().wake();
}

bool terminationRequested() { return terminationSignal.load() != 0; }

bool terminationDue() { return terminationRequested() && !ending && terminationHolds == 0; }

void holdTermination() { ++terminationHolds; }

void releaseTermination() {
    if (terminationHolds > 0) --terminationHolds;
}

void onTermination(void (*cleanup)()) {
    if (cleanupCount < static_cast<int>(sizeof cleanups / sizeof cleanups[0]))
        cleanups[cleanupCount++] = cleanup;
}

void resetTermination() {
    terminationSignal = 0;
    resizePending = false;
    ending = false;
    cleanupCount = 0;
    terminationHolds = 0;
}

bool startSignalThread(std::string& error) {
    if (signalThreadRunning) return true;
    sigset_t set;
    signalSet(set);
    int rc = pthread_sigmask(SIG_BLOCK, &set, nullptr);
    if (rc == 0) rc = pthread_create(&signalThread, nullptr, takeSignals, nullptr);
    if (rc != 0) {
        error = std::string("cannot watch for signals: ") + std::strerror(rc);
        return false;
    }
    pthread_detach(signalThread);
    signalThreadRunning = true;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = forwardSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) sigaction(s, &sa, nullptr);
    return true;
}

void takePendingSignals() {
    if (resizePending.exchange(false)) terminalResized();
    if (terminationDue()) endProgram(terminationSignal.load());
}

}  // namespace pc
