// The real machine on a pseudo-terminal: a child process takes the pty as
// its terminal and reports each getch code on a pipe, while the test types
// what a terminal sends for each key and drains the screen output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/event_clock.h"
#include "platform/linux/terminal_parts.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/terminal.h"

namespace {

int reportFd = -1;

void report(unsigned char byte) {
    ssize_t ignored = write(reportFd, &byte, 1);
    (void)ignored;
}

// Reports every key until 'q'.
void echoKeys() {
    for (;;) {
        const int c = pc::getch();
        report(static_cast<unsigned char>(c));
        if (c == 'q') return;
    }
}

void cleanupOne() { report('1'); }
void cleanupTwo() { report('2'); }
void ignoreCtrlC() {}

// Runs the body in the real machine; as a job, the child is a small shell
// on the terminal instead (the session leader) that runs the body in a
// foreground process group of its own, as a login shell runs a command, so
// that the terminal's suspend key can stop it. The shell reports 'Z' when
// the job has stopped, continues it (as "fg") on SIGUSR1, and ends with the
// job's exit status.
void runAsJob(void (*body)()) {
    signal(SIGTTOU, SIG_IGN);
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    sigprocmask(SIG_BLOCK, &usr1, nullptr);
    const pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        sigprocmask(SIG_UNBLOCK, &usr1, nullptr);
        pc::useRealClock();
        if (!pc::startRealMachine()) _exit(99);
        body();
        pc::stopRealMachine();
        _exit(0);
    }
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    for (;;) {
        int status = 0;
        if (waitpid(job, &status, WUNTRACED) != job) _exit(98);
        if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
        if (!WIFSTOPPED(status)) _exit(97);
        report('Z');
        int signal = 0;
        sigwait(&usr1, &signal);
        tcsetpgrp(STDIN_FILENO, job);
        kill(-job, SIGCONT);
    }
}

class RealTerminal : public ::testing::Test {
protected:
    void start(void (*body)(), bool asJob = false) {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows_);
        ws.ws_col = 80;
        int slave = -1;
        ASSERT_EQ(openpty(&master_, &slave, nullptr, nullptr, &ws), 0);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        child_ = fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            close(master_);
            close(pipeFds[0]);
            reportFd = pipeFds[1];
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            dup2(slave, STDIN_FILENO);
            dup2(slave, STDOUT_FILENO);
            close(slave);
            setenv("TERM", term_, 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            unsetenv("TMUX");
            // The platform as a fresh process has it, whatever tests ran
            // before in this one (vector 0x23 among them).
            pc::resetPlatform();
            if (asJob) runAsJob(body);
            pc::useRealClock();
            if (!pc::startRealMachine()) _exit(99);
            body();
            pc::stopRealMachine();
            _exit(0);
        }
        close(slave);
        close(pipeFds[1]);
        reports_ = pipeFds[0];
        drain_ = std::thread([this] {
            char buf[4096];
            for (;;) {
                ssize_t n = read(master_, buf, sizeof buf);
                if (n <= 0) return;
                screenBytes_.fetch_add(static_cast<int>(n));
                std::lock_guard<std::mutex> lock(outputLock_);
                output_.append(buf, static_cast<std::size_t>(n));
                // An emulator that honours xterm's request to resize.
                const std::size_t request = output_.find("\x1b[8;", resizeSeen_);
                if (honoursResize_ && request != std::string::npos) {
                    unsigned rows = 0, cols = 0;
                    if (std::sscanf(output_.c_str() + request, "\x1b[8;%u;%ut", &rows, &cols) == 2) {
                        resizeSeen_ = request + 1;
                        winsize granted{};
                        granted.ws_row = static_cast<unsigned short>(rows);
                        granted.ws_col = static_cast<unsigned short>(cols);
                        ioctl(master_, TIOCSWINSZ, &granted);
                    }
                }
            }
        });
    }

    void TearDown() override {
        if (child_ > 0 && !reaped_) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
        if (drain_.joinable()) drain_.join();
        if (reports_ >= 0) close(reports_);
    }

    void type(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // The next `count` reported bytes, or fewer if none come for 5 s.
    std::string reports(int count) {
        std::string got;
        while (static_cast<int>(got.size()) < count) {
            pollfd p{reports_, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) break;
            char c;
            if (read(reports_, &c, 1) != 1) break;
            got += c;
        }
        return got;
    }

    // The child's exit status, or -1 if it has not ended within 5 s.
    int exitStatus() {
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            if (waitpid(child_, &status, WNOHANG) == child_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
            }
            usleep(10000);
        }
        return -1;
    }

    bool terminalRestored() {
        termios t{};
        if (tcgetattr(master_, &t) != 0) return false;
        return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
    }

    bool terminalTakenByTheProgram() {
        termios t{};
        if (tcgetattr(master_, &t) != 0) return false;
        return !(t.c_lflag & ICANON) && !(t.c_lflag & ECHO);
    }

    int master_ = -1;
    int reports_ = -1;
    pid_t child_ = -1;
    bool reaped_ = false;
    std::thread drain_;
    std::atomic<int> screenBytes_{0};
    // The terminal the child gets, and what the test's emulator does.
    int rows_ = 25;
    const char* term_ = "xterm-256color";
    bool honoursResize_ = false;
    std::mutex outputLock_;
    std::string output_;
    std::size_t resizeSeen_ = 0;

    // Ready for another child in the same test.
    void again() {
        TearDown();
        master_ = reports_ = -1;
        child_ = -1;
        reaped_ = false;
        screenBytes_ = 0;
        output_.clear();
        resizeSeen_ = 0;
    }

    std::string output() {
        std::lock_guard<std::mutex> lock(outputLock_);
        return output_;
    }

    // Whether the terminal is sent `text` at or after byte `from` of the
    // output within 5 s: the drain reads the screen's bytes in a thread of
    // its own, which may come after the child's report on the pipe.
    bool sent(const std::string& text, std::size_t from = 0) {
        for (int i = 0; i < 500; ++i) {
            if (output().find(text, from) != std::string::npos) return true;
            usleep(10000);
        }
        return false;
    }
};

TEST_F(RealTerminal, TerminalKeysBecomePcCodes) {
    start(echoKeys);
    struct Case {
        const char* typed;
        std::string codes;
    };
    const Case cases[] = {
        {"a", "a"},           {"7", "7"},           {" ", " "},
        {"\r", "\r"},         {"\n", "\r"},         {"\x1bOM", "\r"},  // keypad Enter
        {"\x7f", "\b"},       {"\b", "\b"},         {"\x1b", "\x1b"},
        {"\x1bOA", std::string("\0\x48", 2)},       {"\x1bOB", std::string("\0\x50", 2)},
        {"\x1bOD", std::string("\0\x4B", 2)},       {"\x1bOC", std::string("\0\x4D", 2)},
        {"\x1bOP", std::string("\0\x3B", 2)},       {"\x1bOR", std::string("\0\x3D", 2)},
        {"\x1b[21~", std::string("\0\x44", 2)},     {"\x1bOH", std::string("\0\x47", 2)},
        {"\x1bOF", std::string("\0\x4F", 2)},       {"\x1b[5~", std::string("\0\x49", 2)},
        {"\x1b[6~", std::string("\0\x51", 2)},      {"\x1b[2~", std::string("\0\x52", 2)},
        {"\x1b[3~", std::string("\0\x53", 2)},      {"\xC3\xB1", "\xA4"},  // n with tilde
        // The shapes of Enter, Backspace and Escape typed as text: no keys.
        {"\xE2\x99\xAA\xE2\x97\x98\xE2\x86\x90" "a", "a"},
    };
    for (const Case& c : cases) {
        type(c.typed);
        std::string shown;
        for (const char* p = c.typed; *p; ++p) shown += *p == '\x1b' ? std::string("ESC") : std::string(1, *p);
        EXPECT_EQ(reports(static_cast<int>(c.codes.size())), c.codes) << "typed " << shown;
    }
    type("q");
    EXPECT_EQ(reports(1), "q");
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_TRUE(terminalRestored());
    EXPECT_GT(screenBytes_.load(), 0);
}

// Text pasted in one piece, longer than the keys the decoder holds, comes
// whole and in order.
TEST_F(RealTerminal, APasteLongerThanTheKeysHeldArrivesWhole) {
    start(echoKeys);
    std::string paste;
    for (int i = 0; i < 200; ++i) paste += static_cast<char>('a' + i % 16);  // no 'q'
    type(paste);
    EXPECT_EQ(reports(static_cast<int>(paste.size())), paste);
    type("q");
    EXPECT_EQ(reports(1), "q");
    EXPECT_EQ(exitStatus(), 0);
}

// Reports every paste as <its text> and every key, as a name entry takes
// them (a paste first, then a key, once per cycle), until 'q'.
void reportPastesAndKeys() {
    for (;;) {
        char text[80];
        if (pc::takePaste(text, sizeof text) >= 0) {
            report('<');
            for (const char* p = text; *p; ++p) report(static_cast<unsigned char>(*p));
            report('>');
        } else if (pc::kbhit()) {
            const int c = pc::getch();
            report(static_cast<unsigned char>(c));
            if (c == 'q') return;
        } else {
            pc::delay(5);
        }
    }
}

// The terminal's bracketed paste mode is on while the program has the
// terminal: a paste comes as one paste, never as keys, and getch passes
// over it; a key typed after even a long one comes at once.
TEST_F(RealTerminal, APasteIsOnePasteAndAKeyAfterItComesAtOnce) {
    start(reportPastesAndKeys);
    type("x");
    ASSERT_EQ(reports(1), "x");
    EXPECT_TRUE(sent("\x1b[?2004h")) << "bracketed paste not asked for";
    type("\x1b[200~Seq1COCHE1\r\x1b[201~y");
    EXPECT_EQ(reports(13), "<Seq1COCHE1>y");

    std::thread paste([this] { type("\x1b[200~" + std::string(20000, 'a') + "\x1b[201~"); });
    EXPECT_EQ(reports(1 + pc::PASTE_KEPT + 1), "<" + std::string(pc::PASTE_KEPT, 'a') + ">");
    paste.join();
    const auto typed = std::chrono::steady_clock::now();
    type("\x1b");
    EXPECT_EQ(reports(1), "\x1b");
    const auto took = std::chrono::steady_clock::now() - typed;
    EXPECT_LT(took, std::chrono::milliseconds(300)) << "Escape waited behind the paste";

    type("q");
    EXPECT_EQ(exitStatus(), 0);
    if (drain_.joinable()) drain_.join();
    const std::string shown = output();
    EXPECT_NE(shown.find("\x1b[?2004l", shown.rfind("\x1b[?2004h")), std::string::npos)
        << "bracketed paste not turned off at the end";
}

TEST_F(RealTerminal, GetchPassesOverAPaste) {
    start(echoKeys);
    type("\x1b[200~1q\x1b[201~y");
    EXPECT_EQ(reports(1), "y");
    type("q");
    EXPECT_EQ(exitStatus(), 0);
}

// Reports 'w' once the key before a paste's start is read, looks at no key
// for 2.5 s (a wake-up, a screen being drawn), then reports pastes and keys
// as a name entry takes them.
void lookAwayInAPaste() {
    while (!pc::kbhit()) pc::delay(5);
    report(static_cast<unsigned char>(pc::getch()));
    pc::delay(2500);
    reportPastesAndKeys();
}

// A paste that goes on while the program looks at no key is still one
// paste: the rest that waited in the terminal all along is no pause, and
// never keys ('q' among it would end the program).
TEST_F(RealTerminal, APasteGoesOnWhileTheProgramLooksAway) {
    start(lookAwayInAPaste);
    type("w\x1b[200~abc");  // the paste's start comes in the key's read
    ASSERT_EQ(reports(1), "w");
    type("1q2\x1b[201~z");
    EXPECT_EQ(reports(9), "<abc1q2>z");
    type("q");
    EXPECT_EQ(exitStatus(), 0);
}

// Without the keyboard's own descriptor (the terminal's name cannot be
// opened: another user's pseudo-terminal after su, another mount of
// /dev/pts), reads the standard input as it is and reports the first byte
// read, then '+' if the read returned at once or '-' if it waited.
void readTheStandardInputAsItIs() {
    pc::closeKeyboard();
    report('r');
    for (;;) {
        unsigned char bytes[64];
        const auto from = std::chrono::steady_clock::now();
        const int n = pc::readKeyboardBytes(bytes, sizeof bytes);
        const auto took = std::chrono::steady_clock::now() - from;
        if (n > 0) {
            report(bytes[0]);
            report(took < std::chrono::milliseconds(1500) ? '+' : '-');
            return;
        }
        usleep(1000);
    }
}

// Another process leaves VMIN 5 with a 3 s VTIME: a read of the standard
// input would wait for four more bytes, or 3 s, with the link's turn held.
TEST_F(RealTerminal, TheStandardInputIsReadWithoutWaitingWhateverItsSettings) {
    start(readTheStandardInputAsItIs);
    ASSERT_EQ(reports(1), "r");
    termios t{};
    ASSERT_EQ(tcgetattr(master_, &t), 0);
    t.c_cc[VMIN] = 5;
    t.c_cc[VTIME] = 30;
    ASSERT_EQ(tcsetattr(master_, TCSANOW, &t), 0);
    type("k");
    EXPECT_EQ(reports(2), "k+") << "the read waited";
    EXPECT_EQ(exitStatus(), 0);
}

// A name entry's cycle with the paste coming between its two looks: after
// takePaste found nothing and before kbhit looks for a key.
void pasteBetweenTheLooks() {
    char text[80];
    if (pc::takePaste(text, sizeof text) >= 0) _exit(95);
    report('t');
    pc::delay(1000);  // the paste comes now
    if (pc::kbhit()) report(static_cast<unsigned char>(pc::getch()));
    reportPastesAndKeys();
}

// A paste that kbhit reads first is still there for the name entry's
// takePaste in the next cycle; only one that was offered and not taken is
// passed over.
TEST_F(RealTerminal, APasteReadByTheLookForAKeyStaysForTheNameEntry) {
    start(pasteBetweenTheLooks);
    ASSERT_EQ(reports(1), "t");
    type("\x1b[200~abc\x1b[201~");
    EXPECT_EQ(reports(5), "<abc>") << "the paste was passed over unoffered";
    type("q");
    EXPECT_EQ(exitStatus(), 0);
}

// Keeps a keep-alive's rhythm (a wait of 20 ms, then a look at the
// keyboard) and reports every key, until 'q'.
void keepAliveAndReportKeys() {
    for (;;) {
        pc::delay(20);
        if (!pc::kbhit()) continue;
        const int c = pc::getch();
        report(static_cast<unsigned char>(c));
        if (c == 'q') return;
    }
}

// Another process sets the terminal canonical, VMIN 1, with echo and flow
// control (stty sane from another shell; bash after a job was stopped and
// continued): the program's reads never wait for a line or a byte, its
// settings come back by themselves, and keys act again.
TEST_F(RealTerminal, SettingsChangedByAnotherProcessComeBack) {
    start(keepAliveAndReportKeys, true);
    type("x");
    ASSERT_EQ(reports(1), "x");
    auto attack = [this] {
        termios t{};
        ASSERT_EQ(tcgetattr(master_, &t), 0);
        t.c_lflag |= ICANON | ECHO;
        t.c_iflag |= IXON | ICRNL;
        t.c_cc[VMIN] = 1;
        ASSERT_EQ(tcsetattr(master_, TCSANOW, &t), 0);
    };
    auto comeBack = [this](int withinMs) {
        for (int i = 0; i < withinMs / 10 && !terminalTakenByTheProgram(); ++i) usleep(10000);
        termios t{};
        return tcgetattr(master_, &t) == 0 && terminalTakenByTheProgram() && !(t.c_iflag & IXON) &&
               t.c_cc[VMIN] == 0;
    };

    attack();  // stty sane from elsewhere
    EXPECT_TRUE(comeBack(2500)) << "the program's settings did not come back";
    type("k");
    EXPECT_EQ(reports(1), "k");

    const pid_t job = tcgetpgrp(master_);  // the terminal's foreground: the program
    ASSERT_GT(job, 0);
    kill(-job, SIGSTOP);  // kill -STOP, the shell's settings, then fg
    ASSERT_EQ(reports(1), "Z");
    attack();
    const int before = screenBytes_.load();
    const std::size_t shownBefore = output().size();
    kill(child_, SIGUSR1);
    EXPECT_TRUE(comeBack(500)) << "the settings were not taken back at SIGCONT";
    type("j");
    EXPECT_EQ(reports(1), "j");
    for (int i = 0; i < 100 && screenBytes_.load() - before < 2000; ++i) usleep(10000);
    EXPECT_GE(screenBytes_.load() - before, 2000) << "the screen was not drawn again";
    EXPECT_TRUE(sent("\x1b[?2004h", shownBefore)) << "bracketed paste not asked for again";
    type("q");
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_TRUE(terminalRestored());
}

// Reports every key and shows how many came at the top left, until 'q'.
void echoKeysOnScreen() {
    for (int n = 0;; ++n) {
        pc::gotoxy(1, 1);
        pc::putch('0' + n % 10);
        const int c = pc::getch();
        report(static_cast<unsigned char>(c));
        if (c == 'q') return;
    }
}

TEST_F(RealTerminal, CtrlSIsAKeyAndTheScreenGoesOn) {
    start(echoKeysOnScreen);
    type("x");
    ASSERT_EQ(reports(1), "x");
    termios t{};
    ASSERT_EQ(tcgetattr(master_, &t), 0);
    EXPECT_FALSE(t.c_iflag & IXON) << "the terminal's flow control is on";
    const int shown = screenBytes_.load();
    type("\x13");
    EXPECT_EQ(reports(1), "\x13") << "Ctrl-S did not reach the program";
    type("y");
    EXPECT_EQ(reports(1), "y");
    for (int i = 0; i < 200 && screenBytes_.load() == shown; ++i) usleep(10000);
    EXPECT_GT(screenBytes_.load(), shown) << "the screen stopped after Ctrl-S";
    type("q");
    EXPECT_EQ(exitStatus(), 0);
    ASSERT_EQ(tcgetattr(master_, &t), 0);
    EXPECT_TRUE(t.c_iflag & IXON) << "flow control not given back";
    EXPECT_TRUE(terminalRestored());
}

void registerCleanupsAndEchoKeys() {
    pc::onTermination(cleanupOne);
    pc::onTermination(cleanupTwo);
    echoKeys();
}

// The terminal's keys that end the program (Ctrl-C with the system's
// vector in place, Ctrl-\\) end a waiting getch after the cleanups.
struct EndingKey {
    const char* typed;
    int signal;
};

class RealTerminalEndingKey : public RealTerminal,
                              public ::testing::WithParamInterface<EndingKey> {};

TEST_P(RealTerminalEndingKey, EndsAWaitingGetchAfterTheCleanups) {
    start(registerCleanupsAndEchoKeys);
    type("x");
    ASSERT_EQ(reports(1), "x");
    type(GetParam().typed);
    EXPECT_EQ(reports(2), "21") << "cleanups run last registered first";
    EXPECT_EQ(exitStatus(), 128 + GetParam().signal);
    EXPECT_TRUE(terminalRestored());
}

INSTANTIATE_TEST_SUITE_P(Keys, RealTerminalEndingKey,
                         ::testing::Values(EndingKey{"\x03", SIGINT}, EndingKey{"\x1c", SIGQUIT}),
                         [](const ::testing::TestParamInfo<EndingKey>& key) {
                             return key.param.signal == SIGINT ? "CtrlC" : "CtrlBackslash";
                         });

void ignoreCtrlCAndEchoKeys() {
    pc::setvect(pc::VECTOR_CTRL_C, ignoreCtrlC);
    echoKeys();
}

TEST_F(RealTerminal, CtrlCDoesNothingWhileItsVectorIsReplaced) {
    start(ignoreCtrlCAndEchoKeys);
    type("x");
    ASSERT_EQ(reports(1), "x");
    type("\x03");
    type("y");
    EXPECT_EQ(reports(1), "y");
    kill(child_, SIGTERM);
    EXPECT_EQ(exitStatus(), 128 + SIGTERM);
    EXPECT_TRUE(terminalRestored());
}

void reportThenCrash() {
    report('c');
    std::abort();  // as a failed assertion or a fault would end it
}

// A crash gives the terminal back too: its settings, and the screen's modes
// that the shell does not reset (the alternate screen, a hidden cursor,
// bracketed paste), before the process dies of its signal.
TEST_F(RealTerminal, ACrashGivesTheTerminalBack) {
    start(reportThenCrash);
    ASSERT_EQ(reports(1), "c");
    EXPECT_EQ(exitStatus(), 1000 + SIGABRT);
    EXPECT_TRUE(terminalRestored());
    if (drain_.joinable()) drain_.join();
    const std::string shown = output();
    const std::size_t taken = shown.rfind("\x1b[?2004h");
    ASSERT_NE(taken, std::string::npos);
    EXPECT_NE(shown.find("\x1b[?2004l", taken), std::string::npos) << "bracketed paste left on";
    EXPECT_NE(shown.find("\x1b[?1049l", taken), std::string::npos) << "alternate screen left on";
    EXPECT_NE(shown.find("\x1b[?25h", taken), std::string::npos) << "cursor left hidden";
}

void reportThenDelay() {
    report('d');
    pc::delay(600000);
    report('!');  // not reached: the delay ends the program
}

TEST_F(RealTerminal, HangupEndsALongDelay) {
    start(reportThenDelay);
    ASSERT_EQ(reports(1), "d");
    kill(child_, SIGHUP);
    EXPECT_EQ(exitStatus(), 128 + SIGHUP);
    EXPECT_EQ(reports(1), "");
    EXPECT_TRUE(terminalRestored());
}

// Reports how many cells each waiting point sent, high byte first.
void reportCellsSentPerRefresh() {
    long before = pc::terminalCellsSent();
    auto refresh = [&before] {
        pc::delay(1);
        const long now = pc::terminalCellsSent();
        report(static_cast<unsigned char>((now - before) >> 8));
        report(static_cast<unsigned char>((now - before) & 0xFF));
        before = now;
    };
    pc::textattr(0x6F);
    pc::clrscr();
    refresh();  // every cell changed
    pc::gotoxy(76, 23);
    pc::putch('|');
    refresh();  // one cell
    refresh();  // nothing
    pc::gotoxy(76, 23);
    pc::putch('|');
    refresh();  // the same byte again is no change
    pc::gotoxy(1, 1);
    pc::cputs("ab");
    pc::textattr(0x6E);
    pc::gotoxy(2, 1);
    pc::putch('b');  // attribute only
    refresh();
}

TEST_F(RealTerminal, RefreshSendsOnlyCellsThatChanged) {
    start(reportCellsSentPerRefresh);
    const std::string got = reports(10);
    ASSERT_EQ(got.size(), 10u);
    std::vector<int> cells;
    for (int i = 0; i < 10; i += 2)
        cells.push_back(static_cast<unsigned char>(got[i]) * 256 + static_cast<unsigned char>(got[i + 1]));
    EXPECT_EQ(cells, (std::vector<int>{2000, 1, 0, 0, 2}));
    EXPECT_EQ(exitStatus(), 0);
}

// After each 'r' reported, waits (up to 5 s) for the test to resize the
// terminal, says 'w' once it has taken the SIGWINCH, and reports the cells
// the refreshes since sent.
void reportRedrawAfterResize() {
    pc::textattr(0x6F);
    pc::clrscr();
    pc::delay(1);
    for (int round = 0; round < 3; ++round) {
        const long before = pc::terminalCellsSent();
        const long resizes = pc::terminalResizesTaken();
        report('r');
        for (int waited = 0; pc::terminalResizesTaken() == resizes && waited < 5000; ++waited)
            pc::delay(1);
        report('w');
        pc::getch();  // the test types Escape once the resize was taken
        pc::delay(1);
        const long sent = pc::terminalCellsSent() - before;
        report(static_cast<unsigned char>(sent >> 8));
        report(static_cast<unsigned char>(sent & 0xFF));
    }
}

TEST_F(RealTerminal, ResizeRedrawsTheWholeScreen) {
    start(reportRedrawAfterResize);
    auto cellsAfterResize = [this](unsigned short rows, unsigned short cols) {
        EXPECT_EQ(reports(1), "r");
        winsize ws{};
        ws.ws_row = rows;
        ws.ws_col = cols;
        ioctl(master_, TIOCSWINSZ, &ws);
        EXPECT_EQ(reports(1), "w") << "the resize was not taken";
        type("\x1b");  // the one key that acts while the screen does not fit
        const std::string got = reports(2);
        return got.size() == 2
                   ? static_cast<unsigned char>(got[0]) * 256 + static_cast<unsigned char>(got[1])
                   : -1;
    };
    EXPECT_EQ(cellsAfterResize(30, 100), 2000) << "centred anew";
    EXPECT_EQ(cellsAfterResize(20, 60), 0) << "too small: only the notice";
    EXPECT_EQ(cellsAfterResize(25, 80), 2000) << "the screen back";
    EXPECT_EQ(exitStatus(), 0);
}

// Reports, after each key, how many cells were sent since the key before
// (high byte first), until 'q'.
void reportCellsPerKey() {
    pc::textattr(0x6F);
    pc::clrscr();
    pc::delay(1);
    for (;;) {
        const long before = pc::terminalCellsSent();
        if (pc::getch() == 'q') return;
        pc::delay(1);
        const long sent = pc::terminalCellsSent() - before;
        report(static_cast<unsigned char>(sent >> 8));
        report(static_cast<unsigned char>(sent & 0xFF));
    }
}

int cellsOf(const std::string& two) {
    return two.size() == 2 ? static_cast<unsigned char>(two[0]) * 256 + static_cast<unsigned char>(two[1])
                           : -1;
}

TEST_F(RealTerminal, SuspendKeyAtTheMenusGivesTheTerminalBackAndRedrawsOnContinue) {
    start(reportCellsPerKey, true);
    type("k");
    ASSERT_EQ(cellsOf(reports(2)), 0) << "a key alone changes no cell";

    type("\x1a");  // the terminal's suspend character
    ASSERT_EQ(reports(1), "Z") << "the program did not stop";
    EXPECT_TRUE(terminalRestored()) << "stopped with the terminal still taken";

    kill(child_, SIGUSR1);  // fg
    type("k");
    EXPECT_EQ(cellsOf(reports(2)), 2000) << "the whole screen is drawn again";
    EXPECT_TRUE(terminalTakenByTheProgram());
    type("q");
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_TRUE(terminalRestored());
}

// Reports the cells the first refresh sent, then every key until Escape.
void reportCellsAtStart() {
    pc::delay(1);
    const long sent = pc::terminalCellsSent();
    report(static_cast<unsigned char>(sent >> 8));
    report(static_cast<unsigned char>(sent & 0xFF));
    for (int c = 0; c != pc::keys::ESCAPE;) {
        c = pc::getch();
        report(static_cast<unsigned char>(c));
    }
}

// At 80x24 the program asks the terminal for 80x25 (xterm's window
// operation), gives the old size back at the end where it was granted, and
// otherwise says how to grow the terminal. While the request stands in the
// screen's place no key acts but Escape.
TEST_F(RealTerminal, AskedTooSmallATerminalGrowsOrIsToldHow) {
    struct Case {
        const char* term;
        bool honours;
        bool asks;
        bool drawn;  // the screen, not the notice
        const char* told;
    } const cases[] = {
        {"xterm-256color", true, true, true, nullptr},
        {"xterm-256color", false, true, false, "resize -s 25 80"},
        {"linux", true, false, false, "setfont"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + (c.honours ? ", honours the request" : ", ignores it"));
        rows_ = 24;
        term_ = c.term;
        honoursResize_ = c.honours;
        start(reportCellsAtStart);
        const std::string cells = reports(2);
        EXPECT_EQ(cellsOf(cells) >= 2000, c.drawn) << cellsOf(cells) << " cells";
        type("1");
        type("\x1bOA");  // Up: an extended key, dropped whole when unseen
        type("\x1b");
        EXPECT_EQ(reports(c.drawn ? 4 : 1), c.drawn ? std::string("1\0\x48\x1b", 4) : "\x1b");
        EXPECT_EQ(exitStatus(), 0);
        if (drain_.joinable()) drain_.join();  // all the child wrote
        const std::string shown = output();
        const std::size_t asked = shown.find("\x1b[8;25;80t");
        EXPECT_EQ(asked != std::string::npos, c.asks);
        const bool givenBack = shown.find("\x1b[8;24;80t", asked == std::string::npos ? 0 : asked) !=
                               std::string::npos;
        EXPECT_EQ(givenBack, c.asks && c.honours) << "the old size given back only once granted";
        if (c.told) {
            EXPECT_NE(shown.find(c.told), std::string::npos);
        }
        EXPECT_NE(shown.find("Agrande el terminal") != std::string::npos, c.drawn);
        again();
    }
}

// COM1 open with nothing on the line.
class SilentLine final : public pc::Com1Backend {
public:
    bool open(long, std::string&) override { return true; }
    void setSpeed(long) override {}
    void write(unsigned char) override {}
    void close() override {}
    std::string deviceName() const override { return "silent"; }
};

void openComAndEchoKeys() {
    pc::useCom1(std::make_unique<SilentLine>());
    if (!pc::com1Open(9600)) _exit(96);
    echoKeys();
    pc::com1Close();
}

// The suspend key with the port open stops nothing and says so where the
// prompt stands; the key after it takes the word away and does nothing else.
TEST_F(RealTerminal, SuspendKeyDoesNothingWhileThePortIsOpen) {
    start(openComAndEchoKeys, true);
    type("x");
    ASSERT_EQ(reports(1), "x");
    type("\x1a");
    EXPECT_TRUE(sent("Ctrl-Z no suspende durante la conexi\xC3\xB3n: pulse Esc"));
    type("y");
    type("z");
    EXPECT_EQ(reports(1), "z") << "the program stopped with the port open, or the key under the "
                                  "word acted";
    type("q");
    EXPECT_EQ(reports(1), "q");
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_TRUE(terminalRestored());
}

}  // namespace
