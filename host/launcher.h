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
    std::string port = DEFAULT_PORT;
    bool portGiven = false;  // --port, rather than the default
    Wakeup wakeup = Wakeup::Auto;
    bool simulate = false;
    sim::Config simConfig;
    int login = common::DEFAULT_LOGIN_CODE;
    std::string traceFile;
    bool listPorts = false;
    bool verify = true;     // --no-verify turns it off
    bool writeAll = false;  // --write-all
    long slowDiskMs = 0;    // --sim-slow-disk: every fsync that much longer
    std::string language;   // --lang as given, "" when not
    int workshop = -1;      // --workshop: the code a change sends; -1 the identification's
};

enum class LaunchAction { Run, ListPorts, Exit };

// The language of the screens and messages: the one --lang asks for
// (`asked`), else the user's (`locale`: a locale name or a language code),
// else Spanish. --lang or a locale of a language the catalogue lacks gives
// Spanish, and its name in `unknown` to be told once on stderr (so that a
// French-locale user learns of --lang en); C and POSIX are the default.
catalogue::Language chooseLanguage(const std::string& asked, const std::string& locale,
                                   std::string& unknown);

// Parses argv as getopt_long does (--port=DEV, --port DEV, -p DEV, -pDEV,
// unique abbreviations, "--" ends the options), after it has set the
// language (chooseLanguage, with --lang and the user's locale). On --help or
// --version prints to stdout and returns Exit with status 0; on a bad
// option or a stray word prints a message on stderr and returns Exit with
// status 2.
LaunchAction parseLaunchOptions(int argc, char** argv, LaunchOptions& options, int& status);

// --list-ports: one line per serial device on stdout. The exit status.
int listPorts();

// Sets up the real machine for the options: COM1 backend, settings, terminal.
// Returns false, with a message on stderr, when that cannot be done: among
// others a --port that names no serial device at all (a missing node, not a
// terminal). A busy or forbidden device is told when connecting, as the
// user may free it meanwhile; so is the default port, with which one may
// well start only to look around.
bool startMachine(const LaunchOptions& options);

// After the program: gives the terminal back and ends the trace. The exit
// status: 0, or 1 with a message on stderr when the trace could not be
// written whole.
int stopMachine();

}  // namespace pc
