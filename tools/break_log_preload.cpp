// libvantaro-breaklog.so: lets a K-line tester that draws the 5-baud
// address frame with break on and off be driven against vantaro-sim on a
// pseudo-terminal, where a break carries nothing. Loaded with LD_PRELOAD
// into the tester, it wraps ioctl() for pseudo-terminal slaves:
//
// - TIOCSBRK and TIOCCBRK go through as before (a no-op on a pty), and each
//   is appended to the file named by VANTARO_BREAK_LOG as one line
//       <CLOCK_MONOTONIC seconds, 9 decimals> on|off <device path>
//   written with one write(), so that vantaro-sim, following the file, can
//   read the frame back from the edges' times;
// - the modem-line ioctls (TIOCMGET, TIOCMSET, TIOCMBIS, TIOCMBIC), which a
//   pty refuses, succeed on a set of lines kept per process (DTR, RTS, CTS,
//   DSR and CD up at the start), so that a tester that insists on them
//   carries on.
//
// Every other ioctl, and every one on a device that is not a pty slave,
// goes to the C library untouched. Without VANTARO_BREAK_LOG nothing is
// logged. A log that cannot be written costs the tester nothing: the
// ioctl's own result stands.
#include <asm/ioctls.h>
#include <asm/termios.h>  // the modem line bits
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Unix 98 pty slaves: majors 136 to 143.
const unsigned PTY_SLAVE_MAJOR_FIRST = 136;
const unsigned PTY_SLAVE_MAJOR_LAST = 143;

using IoctlFn = int (*)(int, unsigned long, ...);

std::atomic<int> modemLines{TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR | TIOCM_CAR};

// Looked up on first use; two threads that race here find the same one.
// (No function-local static: its guard would pull in the C++ library.)
std::atomic<IoctlFn> nextIoctl{nullptr};

IoctlFn realIoctl() {
    IoctlFn fn = nextIoctl.load();
    if (!fn) {
        fn = reinterpret_cast<IoctlFn>(dlsym(RTLD_NEXT, "ioctl"));
        nextIoctl.store(fn);
    }
    return fn;
}

bool isPtySlave(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    unsigned m = major(st.st_rdev);
    return m >= PTY_SLAVE_MAJOR_FIRST && m <= PTY_SLAVE_MAJOR_LAST;
}

void logEdge(int fd, bool on) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* path = std::getenv("VANTARO_BREAK_LOG");
    if (!path || !*path) return;
    char device[256];
    if (ttyname_r(fd, device, sizeof device) != 0) device[0] = '\0';
    char line[320];
    int n = std::snprintf(line, sizeof line, "%lld.%09ld %s %s\n",
                          static_cast<long long>(now.tv_sec), now.tv_nsec, on ? "on" : "off",
                          device[0] ? device : "?");
    if (n <= 0 || n >= static_cast<int>(sizeof line)) return;
    int saved = errno;
    int log = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (log >= 0) {
        if (write(log, line, static_cast<size_t>(n)) != n) {
            // a short log line is read as no edge; the tester goes on
        }
        close(log);
    }
    errno = saved;
}

// The modem-line requests on a pty, answered from modemLines.
void modemRequest(unsigned long request, int* lines) {
    if (request == TIOCMGET) {
        *lines = modemLines.load();
    } else if (request == TIOCMSET) {
        modemLines = *lines;
    } else if (request == TIOCMBIS) {
        modemLines |= *lines;
    } else {
        modemLines &= ~*lines;
    }
}

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) {
    va_list args;
    va_start(args, request);
    void* arg = va_arg(args, void*);
    va_end(args);

    IoctlFn real = realIoctl();
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    const bool modem = request == TIOCMGET || request == TIOCMSET || request == TIOCMBIS ||
                       request == TIOCMBIC;
    const bool brk = request == TIOCSBRK || request == TIOCCBRK;
    if ((!modem && !brk) || !isPtySlave(fd)) return real(fd, request, arg);

    if (modem) {
        if (!arg) {
            errno = EFAULT;
            return -1;
        }
        modemRequest(request, static_cast<int*>(arg));
        return 0;
    }
    int result = real(fd, request, arg);
    logEdge(fd, request == TIOCSBRK);
    return result;
}
