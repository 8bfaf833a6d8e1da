// Command-line options of vantaro and the machine they set up.
#include "host/launcher.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "common/number.h"
#include "host/com1_simulated_line.h"
#include "vantaro_version.h"
#include "platform/pc.h"

namespace pc {
namespace {

void printHelp() {
    std::printf(
        "Usage: vantaro [OPTION]...\n"
        "Backs up, restores and re-codes a comfort control module and its door\n"
        "modules through a K-line cable on a serial port.\n"
        "\n"
        "  --port DEVICE       serial device of the K-line cable (default /dev/ttyS0)\n"
        "  --wakeup MODE       how the 5-baud address is sent: auto (by driver),\n"
        "                      native (the port runs at 5 baud) or break (the line is\n"
        "                      switched with break, for USB cables); default auto\n"
        "  --login CODE        the module's login code, 0 to 65535 (default %d)\n"
        "  --simulate          talk to the built-in simulated module instead of a port;\n"
        "                      the simulator's options below may follow\n"
        "  --trace FILE        write every byte on the line to FILE\n"
        "  --help              show this help and exit\n"
        "  --version           show the version and exit\n"
        "\n"
        "Simulator options (with --simulate):\n%s",
        common::DEFAULT_LOGIN_CODE, sim::simOptionsHelp().c_str());
}

LaunchAction fail(int& status, const std::string& message) {
    std::fprintf(stderr, "vantaro: %s (try --help)\n", message.c_str());
    status = 2;
    return LaunchAction::Exit;
}

}  // namespace

LaunchAction parseLaunchOptions(int argc, char** argv, LaunchOptions& options, int& status) {
    status = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help") {
            printHelp();
            return LaunchAction::Exit;
        } else if (arg == "--version") {
            std::printf("vantaro %s\n", VANTARO_VERSION_TEXT);
            return LaunchAction::Exit;
        } else if (arg == "--port") {
            if (!value || !*value) return fail(status, "--port needs a device");
            options.port = value;
            ++i;
        } else if (arg == "--wakeup") {
            if (!value) return fail(status, "--wakeup needs auto, native or break");
            std::string mode = value;
            if (mode == "auto") options.wakeup = Wakeup::Auto;
            else if (mode == "native") options.wakeup = Wakeup::Native;
            else if (mode == "break") options.wakeup = Wakeup::Break;
            else return fail(status, "--wakeup takes auto, native or break, not '" + mode + "'");
            ++i;
        } else if (arg == "--login") {
            long long code;
            if (!common::parseNumber(value, 0, 65535, code))
                return fail(status, "--login takes a number from 0 to 65535");
            options.login = static_cast<int>(code);
            ++i;
        } else if (arg == "--trace") {
            if (!value || !*value) return fail(status, "--trace needs a file name");
            options.traceFile = value;
            ++i;
        } else if (arg == "--simulate") {
            options.simulate = true;
        } else {
            int consumed = 0;
            std::string error;
            if (options.simulate &&
                sim::parseSimOption(argc, argv, i, options.simConfig, consumed, error)) {
                i += consumed - 1;
                continue;
            }
            if (!error.empty()) return fail(status, error);
            return fail(status, "unknown option '" + arg + "'");
        }
    }
    if (!options.simulate) {
        struct stat st;
        if (stat(options.port.c_str(), &st) == 0 && !S_ISCHR(st.st_mode))
            return fail(status, options.port + " is not a serial device");
    }
    return LaunchAction::Run;
}

bool startMachine(const LaunchOptions& options) {
    setLoginCode(options.login);
    setSimulatedModule(options.simulate);
    useRealClock();
    if (!options.traceFile.empty()) {
        std::string error;
        if (!openLineTrace(options.traceFile, error)) {
            std::fprintf(stderr, "vantaro: cannot write the trace: %s\n", error.c_str());
            return false;
        }
    }
    if (options.simulate) {
        try {
            useCom1(std::make_unique<SimulatedLine>(options.simConfig));
        } catch (const std::exception& e) {  // an unusable EEPROM image file
            std::fprintf(stderr, "vantaro: %s\n", e.what());
            return false;
        }
    } else {
        useCom1(makeSerialDevice(options.port, options.wakeup));
    }
    return startRealMachine();
}

}  // namespace pc
