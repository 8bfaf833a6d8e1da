// The launcher: the machine's configuration from the command line (like an
// emulator's serial setting, not the program's), checked before the screen
// is taken.
#pragma once

#include <string>

#include "common/login_code.h"
#include "platform/machine.h"
#include "sim/kline_module.h"

namespace pc {

struct LaunchOptions {
    std::string port = "/dev/ttyS0";
    Wakeup wakeup = Wakeup::Auto;
    bool simulate = false;
    sim::Config simConfig;
    int login = common::DEFAULT_LOGIN_CODE;
    std::string traceFile;
};

enum class LaunchAction { Run, Exit };

// Parses argv. On --help or --version prints to stdout and returns Exit with
// status 0; on a bad option prints one line on stderr and returns Exit with
// status 2.
LaunchAction parseLaunchOptions(int argc, char** argv, LaunchOptions& options, int& status);

// Sets up the real machine for the options: COM1 backend, settings, terminal.
// Returns false, with a message on stderr, when that cannot be done.
bool startMachine(const LaunchOptions& options);

}  // namespace pc
