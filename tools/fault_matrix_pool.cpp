// The fault matrix's children: each case forked from a parent that never
// ran the program, in a directory of its own, `jobs` at a time, its report
// read from a pipe; and --only's one case, its directory kept.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/fault_matrix.h"

namespace faultmatrix {

struct Runner::Running {
    pid_t pid;
    int fd;
    std::string dir;
    std::string text;
};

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

std::vector<Outcome> Runner::run(const std::vector<Case>& cases, pc::Micros bound) {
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

Runner::Running Runner::start(const Case& c, std::size_t index, pc::Micros bound) {
    Running r{0, -1, base_ + "/run" + std::to_string(index), ""};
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

// The scratch directory every run's directory goes in; "" when it cannot be made.
std::string makeBaseDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vantaro-fault-matrix-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return "";
    }
    return pattern;
}

// One case, its directory kept for a look at what it left.
int runOnly(const Case& c, const std::string& base, const std::string& t046,
            const std::string& t146) {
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
    const bool passed = collect(text, status).ok;
    std::printf("%s: %s\n%sdirectory kept: %s\n", describe(c).c_str(), passed ? "passed" : "FAILED",
                text.c_str(), dir.c_str());
    return passed ? 0 : 1;
}

}  // namespace faultmatrix
