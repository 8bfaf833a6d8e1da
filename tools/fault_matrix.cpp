// fault-matrix: one scripted session of the whole program, run again and
// again under the virtual machine against a simulated module that falls
// silent from byte N on, or sends byte N with its bits inverted, for every
// byte position N of the module in the good run.
//
// The session: splash, introduction, option 1 of the main menu (the
// connection), a backup into PRUEBA.out, a restore of VIEJA.out (16 lines),
// the module's long coding (option 3) with bit 0 of byte 0 changed and saved
// with F3, Escape to end the connection and "q" to leave the program. The
// keys are all due before the program needs them, so their order carries the
// plan; a connection ended early by a fault hands the keys it did not take
// to the main menu, which ignores or survives every one of them (letters,
// Enter, Space and F3 are ignored there; "1" starts a connection that ends
// like the first; "2" and "3" show their 5-second notice; Escape leaves).
//
// Each case runs in a child forked from a parent that never ran the program,
// so the program's globals and statics start from zero. A case passes when
// vantaroMain returns (no key read beyond the script, no crash), the port is
// closed and its interrupt off, the virtual clock stayed within the bound,
// PRUEBA.out holds either its old contents or a complete 352-line backup,
// VIEJA.out is as it was, and no other file is left in the directory.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/virtual_machine.h"
#include "include/vantaro.h"
#include "obd/serial_port.h"
#include "host/com1_simulated_line.h"
#include "platform/event_clock.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "sim/kline_module.h"

namespace {

const pc::Micros SECOND = 1000000;
const char* const BACKUP = "PRUEBA.out";
const char* const RESTORE = "VIEJA.out";
const char OLD_BACKUP[] = "; copia del a\xA4o pasado\r\n001000: 01 02 03 04 05 06 07 08\r\n";

// Exit codes of a child besides 0 (report written).
const int EXIT_STUCK = 3;
const int EXIT_KEYS = 4;
const int EXIT_SETUP = 5;

enum class Kind { Good, Silent, Corrupt };

struct Case {
    Kind kind;
    long position;
};

// What a child reports on its pipe, one line: the checks' verdict first.
struct Outcome {
    bool ok = false;
    std::string failure;  // empty when ok
    double virtualSeconds = 0;
    long moduleBytes = 0;  // bytes the module put on the line (echoes excluded)
    bool backupReplaced = false;
    int unequalCopies = 0;  // long coding rows of the module whose copies differ
    long deviationCount = 0;
    std::map<std::string, long> deviations;  // by kind
};

std::string textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The restore file: the header as the program writes it, four data lines.
std::string restoreText() {
    std::string t =
        ";\r\n; DATOS DEL MODULO\r\n;\r\n; Referencia:  1C0959799B\r\n"
        "; Descripcion: Komfortgeraet\r\n; Soft Coding: 00259\r\n; Workshop:    01234\r\n"
        "; Info extra1: \r\n; Info extra2: \r\n; Info extra3: \r\n; Info extra4: \r\n"
        ";--------------------------------------------------\r\n";
    t += "001000: 11 22 33 44 55 66 77 88\r\n001008: 99 AA BB CC DD EE FF 00\r\n";
    t += "001010: 10 20 30 40 50 60 70 80\r\n001018: 01 03 05 07 09 0B 0D 0F\r\n";
    return t;
}

// A complete backup: 352 lines, the last data line at 0x51F8.
bool completeBackup(const std::string& text) {
    long lines = std::count(text.begin(), text.end(), '\n');
    if (lines != 352) return false;
    std::size_t last = text.rfind("\r\n", text.size() - 3);
    return last != std::string::npos && text.compare(last + 2, 8, "0051F8: ") == 0;
}

// Deviation texts with their numbers taken out, to count them by kind.
std::string kindOf(const std::string& what) {
    std::string out;
    for (std::size_t i = 0; i < what.size(); ++i) {
        char c = what[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (out.empty() || out.back() != '#') out += '#';
            while (i + 1 < what.size() &&
                   (std::isxdigit(static_cast<unsigned char>(what[i + 1])) || what[i + 1] == '.' ||
                    what[i + 1] == 'x'))
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

void keys() {
    // All due at 6 s, as the introduction starts waiting for its key.
    const pc::Micros t = 6 * SECOND;
    pc::scriptKey(t, 'x');  // introduction
    pc::scriptKey(t, '1');  // main menu: the comfort module
    pc::scriptText(t, "1PRUEBA\r");
    pc::scriptText(t, "2VIEJA\r");
    pc::scriptText(t, "3 ");          // long coding, byte 0 bit 0 changed
    pc::scriptExtendedKey(t, 0x3D);  // F3 saves and closes the editor
    pc::scriptKey(t, 27);            // Escape ends the connection
    pc::scriptKey(t, 'q');           // and "q" leaves the program
}

// The child: one whole run in `dir`, the verdict on `out`.
[[noreturn]] void runCase(const Case& c, const std::string& dir, const std::string& texts046,
                          const std::string& texts146, pc::Micros bound, FILE* out) {
    if (chdir(dir.c_str()) != 0) _exit(EXIT_SETUP);
    writeFile("strings.046", texts046);
    writeFile("strings.146", texts146);
    writeFile(BACKUP, OLD_BACKUP);
    const std::string restore = restoreText();
    writeFile(RESTORE, restore);

    sim::Config config;
    if (c.kind == Kind::Silent) config.faults.silentFromByte = c.position;
    if (c.kind == Kind::Corrupt) config.faults.corruptByte = c.position;

    pc::startVirtualMachine();
    auto owned = std::make_unique<pc::SimulatedLine>(config);
    pc::SimulatedLine* line = owned.get();
    pc::useCom1(std::move(owned));
    keys();

    static FILE* report;
    report = out;
    pc::eventClock().at(bound, [] {
        std::fprintf(report, "0 stuck past the virtual-time bound with portOpen %d\n", portOpen);
        std::fflush(report);
        _exit(EXIT_STUCK);
    });

    try {
        vantaroMain();
    } catch (const pc::KeyScriptExhausted&) {
        std::fprintf(out, "0 read a key beyond the script at %.3f s (portOpen %d)\n",
                     pc::eventClock().now() / 1e6, portOpen);
        std::fflush(out);
        _exit(EXIT_KEYS);
    }

    Outcome o;
    o.virtualSeconds = pc::eventClock().now() / 1e6;
    std::vector<std::string> failures;
    if (portOpen != 0) failures.push_back("port left open");
    if (pc::com1InterruptEnabled()) failures.push_back("receive interrupt left on");

    const std::string backup = textOf(BACKUP);
    o.backupReplaced = backup != OLD_BACKUP;
    if (o.backupReplaced && !completeBackup(backup))
        failures.push_back("PRUEBA.out is neither the old file nor a complete backup");
    if (textOf(RESTORE) != restore) failures.push_back("VIEJA.out changed");

    if (DIR* d = opendir(".")) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == ".." || name == BACKUP || name == RESTORE ||
                name == "strings.046" || name == "strings.146")
                continue;
            failures.push_back("file left: " + name);
        }
        closedir(d);
    }

    const sim::Module* m = line->module();
    for (const auto& row : ecuAddress_1C0) {
        if (m->eeprom(row[0]) != m->eeprom(row[1]) || m->eeprom(row[0]) != m->eeprom(row[2]))
            ++o.unequalCopies;
    }
    o.moduleBytes = static_cast<long>(line->received().size() - line->sent().size());

    std::string failure;
    for (const auto& f : failures) failure += (failure.empty() ? "" : "; ") + f;
    std::fprintf(out, "%d %.6f %ld %d %d %zu %s\n", failure.empty() ? 1 : 0, o.virtualSeconds,
                 o.moduleBytes, o.backupReplaced ? 1 : 0, o.unequalCopies, m->deviations().size(),
                 failure.c_str());
    // By kind, so that the report stays small whatever the module saw.
    std::map<std::string, long> kinds;
    for (const auto& d : m->deviations()) ++kinds[kindOf(d.what)];
    for (const auto& [what, n] : kinds) std::fprintf(out, "D %ld %s\n", n, what.c_str());
    std::fflush(out);
    std::_Exit(0);
}

// Reads what a child wrote and how it ended.
Outcome collect(const std::string& text, int status) {
    Outcome o;
    std::istringstream in(text);
    std::string first;
    std::getline(in, first);
    std::istringstream head(first);
    int ok = 0;
    head >> ok;
    if (first.rfind("0 stuck", 0) == 0 || first.rfind("0 read a key", 0) == 0) {
        o.failure = first.substr(2);
    } else if (head) {
        int replaced = 0;
        head >> o.virtualSeconds >> o.moduleBytes >> replaced >> o.unequalCopies >>
            o.deviationCount;
        o.backupReplaced = replaced != 0;
        std::getline(head, o.failure);
        if (!o.failure.empty() && o.failure[0] == ' ') o.failure.erase(0, 1);
        o.ok = ok == 1;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("D ", 0) != 0) continue;
            std::istringstream d(line.substr(2));
            long n = 0;
            d >> n;
            std::string what;
            std::getline(d, what);
            o.deviations[what.empty() ? what : what.substr(1)] += n;
        }
    }
    if (WIFSIGNALED(status)) {
        o.ok = false;
        o.failure = "crashed with signal " + std::to_string(WTERMSIG(status));
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && o.failure.empty()) {
        o.ok = false;
        o.failure = "exited with " + std::to_string(WEXITSTATUS(status)) +
                    " (a sanitizer report or a failed set-up)";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !o.ok && o.failure.empty()) {
        o.failure = "no report";
    }
    if (!o.ok && o.failure.empty()) o.failure = "failed";
    return o;
}

struct Running {
    pid_t pid;
    int fd;
    Case c;
    std::string dir;
    std::string text;
};

std::string describe(const Case& c) {
    switch (c.kind) {
    case Kind::Good: return "good run";
    case Kind::Silent: return "silent from byte " + std::to_string(c.position);
    case Kind::Corrupt: return "byte " + std::to_string(c.position) + " corrupted";
    }
    return "";
}

void removeTree(const std::string& dir) {
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..") unlink((dir + "/" + name).c_str());
        }
        closedir(d);
    }
    rmdir(dir.c_str());
}

class Runner {
public:
    Runner(std::string base, std::string t046, std::string t146, int jobs)
        : base_(std::move(base)), t046_(std::move(t046)), t146_(std::move(t146)), jobs_(jobs) {}

    // Runs every case, `jobs` at a time; outcomes in the order of `cases`.
    std::vector<Outcome> run(const std::vector<Case>& cases, pc::Micros bound) {
        std::vector<Outcome> out(cases.size());
        std::map<pid_t, std::pair<std::size_t, Running>> running;
        std::size_t next = 0;
        while (next < cases.size() || !running.empty()) {
            while (next < cases.size() && static_cast<int>(running.size()) < jobs_) {
                Running r = start(cases[next], next, bound);
                running.emplace(r.pid, std::make_pair(next, std::move(r)));
                ++next;
            }
            int status = 0;
            pid_t pid = waitpid(-1, &status, 0);
            auto it = running.find(pid);
            if (it == running.end()) continue;
            Running& r = it->second.second;
            char buf[4096];
            for (ssize_t n; (n = read(r.fd, buf, sizeof buf)) > 0;) r.text.append(buf, n);
            close(r.fd);
            out[it->second.first] = collect(r.text, status);
            removeTree(r.dir);
            running.erase(it);
        }
        return out;
    }

private:
    Running start(const Case& c, std::size_t index, pc::Micros bound) {
        Running r{0, -1, c, base_ + "/run" + std::to_string(index), ""};
        mkdir(r.dir.c_str(), 0700);
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("pipe");
            std::exit(2);
        }
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            std::exit(2);
        }
        if (pid == 0) {
            close(fds[0]);
            FILE* out = fdopen(fds[1], "w");
            runCase(c, r.dir, t046_, t146_, bound, out);
        }
        close(fds[1]);
        r.pid = pid;
        r.fd = fds[0];
        // A child's report is small; the pipe holds it until the child ends.
        return r;
    }

    std::string base_, t046_, t146_;
    int jobs_;
};

void usage() {
    std::fprintf(stderr,
                 "usage: fault-matrix [--sample K] [--jobs N] [--examples DIR] [--list]\n"
                 "  --sample K   every K-th byte position only (default 1: all)\n"
                 "  --jobs N     cases run at once (default: the number of processors)\n"
                 "  --examples   directory of strings.046 and strings.146\n"
                 "  --list       one line per failed case (default: the first 20)\n"
                 "  --only silent|corrupt N   one case, its directory kept\n");
}

}  // namespace

int main(int argc, char** argv) {
    long sample = 1;
    long jobs = sysconf(_SC_NPROCESSORS_ONLN);
    std::string examples = VANTARO_SOURCE_DIR "/examples";
    bool listAll = false;
    std::string onlyKind;
    long onlyPosition = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--only" && i + 2 < argc) {
            onlyKind = argv[++i];
            onlyPosition = std::atol(argv[++i]);
        } else if (a == "--sample" && i + 1 < argc) {
            sample = std::atol(argv[++i]);
        } else if (a == "--jobs" && i + 1 < argc) {
            jobs = std::atol(argv[++i]);
        } else if (a == "--examples" && i + 1 < argc) {
            examples = argv[++i];
        } else if (a == "--list") {
            listAll = true;
        } else {
            usage();
            return 2;
        }
    }
    if (sample < 1 || jobs < 1) {
        usage();
        return 2;
    }

    const std::string t046 = textOf(examples + "/strings.046");
    const std::string t146 = textOf(examples + "/strings.146");
    if (t046.empty() || t146.empty()) {
        std::fprintf(stderr, "fault-matrix: no long coding texts in %s\n", examples.c_str());
        return 2;
    }
    char pattern[] = "/tmp/vantaro-fault-matrix-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string base = pattern;
    if (!onlyKind.empty()) {
        // One case, its directory kept for a look at what it left.
        Case c{onlyKind == "silent" ? Kind::Silent : Kind::Corrupt, onlyPosition};
        const std::string dir = base + "/case";
        mkdir(dir.c_str(), 0700);
        int fds[2];
        if (pipe(fds) != 0) return 2;
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            runCase(c, dir, t046, t146, 3600 * SECOND, fdopen(fds[1], "w"));
        }
        close(fds[1]);
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, n);
        int status = 0;
        waitpid(pid, &status, 0);
        std::printf("%s: %s\n%sdirectory kept: %s\n", describe(c).c_str(),
                    collect(text, status).ok ? "passed" : "FAILED", text.c_str(), dir.c_str());
        return 0;
    }
    Runner runner(base, t046, t146, static_cast<int>(jobs));
    const auto wall0 = std::chrono::steady_clock::now();

    // The good run gives the number of module bytes and the time it takes.
    const pc::Micros generous = 3600 * SECOND;
    Outcome good = runner.run({Case{Kind::Good, -1}}, generous)[0];
    if (!good.ok || good.deviationCount != 0 || !good.backupReplaced || good.unequalCopies != 0) {
        std::printf("good run failed: %s; %ld deviations%s\n", good.failure.c_str(),
                    good.deviationCount, good.backupReplaced ? "" : "; no backup written");
        for (const auto& [what, n] : good.deviations) std::printf("  %ld %s\n", n, what.c_str());
        removeTree(base);
        return 1;
    }
    // Beyond the good run: once the module stops answering, every byte the
    // program still sends waits at most 5 s for its complement and every read
    // at most 5 s. The longest such chain is a backup losing the module in
    // its first window: five windows each cost one request of 6 answered
    // bytes plus its answer read (7 x 5 s), then the acknowledge (2 x 5 s)
    // and the keep-alive read (5 s): 190 s. The keys the connection left go
    // to the main menu: a wake-up that gets no answer (2 s + 5 s), the two
    // 5-second notices and the 1-second farewell: 18 s. 240 s covers both.
    const pc::Micros bound =
        static_cast<pc::Micros>(good.virtualSeconds * SECOND) + 240 * SECOND;

    std::vector<Case> cases;
    long silentPositions = 0, corruptPositions = 0;
    for (long n = 0; n <= good.moduleBytes; n += sample) {
        cases.push_back(Case{Kind::Silent, n});
        ++silentPositions;
    }
    for (long n = 0; n <= good.moduleBytes; n += sample) {
        cases.push_back(Case{Kind::Corrupt, n});
        ++corruptPositions;
    }
    std::vector<Outcome> outcomes = runner.run(cases, bound);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    removeTree(base);

    long failures = 0, replaced[2] = {0, 0}, kept[2] = {0, 0}, unequal[2] = {0, 0},
         withDeviations[2] = {0, 0};
    double maxVirtual[2] = {0, 0};
    std::map<std::string, long> kinds;
    std::map<std::string, long> reasons[2];
    std::vector<std::string> failed;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Outcome& o = outcomes[i];
        const int k = cases[i].kind == Kind::Silent ? 0 : 1;
        if (!o.ok) {
            ++failures;
            ++reasons[k][o.failure];
            failed.push_back(describe(cases[i]) + ": " + o.failure);
            continue;
        }
        replaced[k] += o.backupReplaced;
        kept[k] += !o.backupReplaced;
        unequal[k] += o.unequalCopies > 0;
        withDeviations[k] += o.deviationCount > 0;
        maxVirtual[k] = std::max(maxVirtual[k], o.virtualSeconds);
        for (const auto& [what, n] : o.deviations) kinds[what] += n;
    }

    std::printf("fault matrix: the whole session under the virtual machine\n");
    std::printf("good run: %ld module bytes, %.3f s virtual, 0 deviations, complete backup\n",
                good.moduleBytes, good.virtualSeconds);
    std::printf("virtual-time bound: %.3f s (good run + 240 s)\n", bound / 1e6);
    std::printf("runs: %zu (sample every %ld-th position)\n", cases.size() + 1, sample);
    std::printf("silent positions: %ld  corrupted positions: %ld\n", silentPositions,
                corruptPositions);
    std::printf("failures: %ld\n", failures);
    std::printf("wall time: %.1f s (%ld jobs)\n", wall, jobs);
    const char* names[2] = {"silent", "corrupted"};
    for (int k = 0; k < 2; ++k) {
        std::printf("%-9s: backup complete and in place %ld, old file kept %ld; "
                    "runs with checker deviations %ld; long coding copies left unequal %ld; "
                    "longest run %.3f s virtual\n",
                    names[k], replaced[k], kept[k], withDeviations[k], unequal[k], maxVirtual[k]);
    }
    for (int k = 0; k < 2; ++k) {
        for (const auto& [why, n] : reasons[k])
            std::printf("%-9s failures: %6ld  %s\n", names[k], n, why.c_str());
    }
    std::vector<std::pair<long, std::string>> byCount;
    for (const auto& [what, n] : kinds) byCount.push_back({n, what});
    std::sort(byCount.rbegin(), byCount.rend());
    std::printf("checker deviations by kind (all runs):\n");
    for (std::size_t i = 0; i < byCount.size() && i < 12; ++i)
        std::printf("  %7ld  %s\n", byCount[i].first, byCount[i].second.c_str());
    if (byCount.size() > 12) std::printf("  ... %zu kinds more\n", byCount.size() - 12);
    for (std::size_t i = 0; i < failed.size() && (listAll || i < 20); ++i)
        std::printf("FAILED %s\n", failed[i].c_str());
    return failures == 0 ? 0 : 1;
}
