// Command-line options of vantaro and the machine they set up.
#include "host/launcher.h"

#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "common/login_code.h"
#include "common/number.h"
#include "common/option_mistake.h"
#include "common/version_notice.h"
#include "host/com1_simulated_line.h"
#include "host/sim_long_options.h"
#include "platform/pc.h"
#include "platform/serial_ports.h"

namespace pc {
namespace {

// Prefix of the messages on stderr and the name given to the version notice. The usage text and
// the stray-argument message spell the name out themselves, so a rename has to touch those too.
const char* const PROGRAM = "vantaro";

void printHelp() {
    std::string help = formatted(text(TX_HELP), DEFAULT_PORT,
#ifdef _WIN32
                                 text(TX_HELP_WAKEUP_WINDOWS),
#else
                                 text(TX_HELP_WAKEUP_LINUX),
#endif
                                 common::DEFAULT_LOGIN_CODE, sim::simOptionsHelp(language()).c_str());
#ifdef _WIN32
    help += text(TX_HELP_TEXTS_WINDOWS);
#else
    help += text(TX_HELP_TEXTS_LINUX);
#endif
    printText(stdout, help.c_str());
}

LaunchAction fail(int& status, const std::string& message) {
    printText(stderr, (std::string(PROGRAM) + ": " + message + "\n" + text(TX_CLI_TRY_HELP) + "\n").c_str());
    status = 2;
    return LaunchAction::Exit;
}

// getopt_long's codes for the options without a short form, and for the
// simulator's (SIM_FIRST + their index).
enum : int {
    OPT_WAKEUP = 256,
    OPT_LOGIN,
    OPT_SIMULATE,
    OPT_TRACE,
    OPT_LIST_PORTS,
    OPT_NO_VERIFY,
    OPT_WRITE_ALL,
    OPT_SIM_SLOW_DISK,
    OPT_LANG,
    OPT_WORKSHOP,
    // The codes above run from 256 to 262. A new option of the launcher must stay below 512, or
    // its code would be taken for a simulator option's.
    OPT_SIM_FIRST = 512,
};

}  // namespace

catalogue::Language chooseLanguage(const std::string& asked, const std::string& locale,
                                   std::string& unknown) {
    unknown.clear();
    catalogue::Language language = catalogue::SPANISH;
    if (!asked.empty()) {
        if (!catalogue::languageNamed(asked.c_str(), language)) unknown = asked;
        return language;
    }
    // C and POSIX name no language: the default, as today's Spanish screens.
    const std::string head = locale.substr(0, locale.find_first_of("._@"));
    if (!catalogue::languageNamed(locale.c_str(), language) && !head.empty() && head != "C" && head != "POSIX")
        unknown = locale;
    return language;
}

LaunchAction parseLaunchOptions(int argc, char** argv, LaunchOptions& options, int& status) {
    status = 0;
    std::vector<option> table = {
        {"port", required_argument, nullptr, 'p'},
        {"wakeup", required_argument, nullptr, OPT_WAKEUP},
        {"login", required_argument, nullptr, OPT_LOGIN},
        {"workshop", required_argument, nullptr, OPT_WORKSHOP},
        {"simulate", no_argument, nullptr, OPT_SIMULATE},
        {"trace", required_argument, nullptr, OPT_TRACE},
        {"list-ports", no_argument, nullptr, OPT_LIST_PORTS},
        {"no-verify", no_argument, nullptr, OPT_NO_VERIFY},
        {"write-all", no_argument, nullptr, OPT_WRITE_ALL},
        {"sim-slow-disk", required_argument, nullptr, OPT_SIM_SLOW_DISK},
        {"lang", required_argument, nullptr, OPT_LANG},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
    };
    sim::appendSimLongOptions(table, OPT_SIM_FIRST);
    table.push_back({nullptr, 0, nullptr, 0});

    // The messages, --help included, are in the language chosen: --lang is
    // taken first.
    optind = 0;  // a fresh scan, also when parsing a second time
    opterr = 0;  // the messages are ours
    for (int c; (c = getopt_long(argc, argv, ":hVp:", table.data(), nullptr)) != -1;)
        if (c == OPT_LANG && optarg && *optarg) options.language = optarg;  // "" is a mistake, told below
    std::string unknownLanguage;
    setLanguage(chooseLanguage(options.language, userLanguage(), unknownLanguage));
    if (!unknownLanguage.empty())
        printText(stderr, (std::string(PROGRAM) + ": " + formatted(text(TX_CLI_LANG_UNKNOWN), unknownLanguage.c_str()) +
                           "\n").c_str());

    std::string simOption;  // the first simulator option given
    optind = 0;
    for (int c; (c = getopt_long(argc, argv, ":hVp:", table.data(), nullptr)) != -1;) {
        const std::string value = optarg ? optarg : "";
        switch (c) {
        case 'h':
            printHelp();
            return LaunchAction::Exit;
        case 'V':
            common::printVersionNotice(PROGRAM);
            return LaunchAction::Exit;
        case 'p':
            if (value.empty()) return fail(status, text(TX_CLI_PORT_NEEDS_DEVICE));
            options.port = value;
            options.portGiven = true;
            break;
        case OPT_WAKEUP:
            if (value == "auto") options.wakeup = Wakeup::Auto;
            else if (value == "native") options.wakeup = Wakeup::Native;
            else if (value == "break") options.wakeup = Wakeup::Break;
            else return fail(status, formatted(text(TX_CLI_WAKEUP_VALUES), value.c_str()));
            break;
        case OPT_LOGIN: {
            long long code;
            if (!common::parseNumber(optarg, 0, 65535, code))
                return fail(status, text(TX_CLI_LOGIN_RANGE));
            options.login = static_cast<int>(code);
            break;
        }
        case OPT_WORKSHOP: {
            long long code;
            if (!common::parseNumber(optarg, 0, 65535, code))
                return fail(status, text(TX_CLI_WORKSHOP_RANGE));
            options.workshop = static_cast<int>(code);
            break;
        }
        case OPT_TRACE:
            if (value.empty()) return fail(status, text(TX_CLI_TRACE_NEEDS_FILE));
            options.traceFile = value;
            break;
        case OPT_SIMULATE:
            options.simulate = true;
            break;
        case OPT_LIST_PORTS:
            options.listPorts = true;
            break;
        case OPT_NO_VERIFY:
            options.verify = false;
            break;
        case OPT_WRITE_ALL:
            options.writeAll = true;
            break;
        case OPT_SIM_SLOW_DISK: {
            long long ms;
            if (!common::parseNumber(optarg, 0, 60000, ms))
                return fail(status, text(TX_CLI_SLOW_DISK_RANGE));
            options.slowDiskMs = static_cast<long>(ms);
            if (simOption.empty()) simOption = "--sim-slow-disk";
            break;
        }
        case OPT_LANG:
            if (value.empty()) return fail(status, text(TX_CLI_LANG_NEEDS_LANGUAGE));
            break;
        case ':':
        case '?':
            return fail(status, common::optionMistake(c, argv, table.data(), language()));
        default: {
            const char* name = sim::SIM_OPTIONS[c - OPT_SIM_FIRST].name;
            std::string error;
            if (!sim::setSimOption(name, optarg, options.simConfig, error)) return fail(status, error);
            if (simOption.empty()) simOption = std::string("--") + name;
            break;
        }
        }
    }
    if (optind < argc) return fail(status, formatted(text(TX_CLI_UNEXPECTED_ARGUMENT), argv[optind]));
    if (!simOption.empty() && !options.simulate && !options.listPorts)
        return fail(status, formatted(text(TX_CLI_SIM_OPTION_ALONE), simOption.c_str()));
    return options.listPorts ? LaunchAction::ListPorts : LaunchAction::Run;
}

int listPorts() {
    const std::vector<serial::PortInfo> ports = serial::listSerialPorts();
    for (const serial::PortInfo& port : ports) printText(stdout, (serial::describePort(port) + "\n").c_str());
    if (ports.empty())
        printText(stderr, (std::string(PROGRAM) + ": " + text(TX_CLI_NO_SERIAL_DEVICES) + "\n").c_str());
    return 0;
}

bool startMachine(const LaunchOptions& options) {
    if (!options.simulate && options.portGiven) {
        const std::string problem = serial::portNodeProblem(options.port);
        if (!problem.empty()) {
            printText(stderr, (std::string(PROGRAM) + ": " + options.port + ": " + problem + "\n").c_str());
            return false;
        }
    }
    setLoginCode(options.login);
    setWorkshopCode(options.workshop);
    setSimulatedModule(options.simulate);
    setVerifyWrites(options.verify);
    setWriteEveryByte(options.writeAll);
    useRealClock();
    useRealDisk();
    setSlowDisk(options.slowDiskMs * 1000);
    if (!options.traceFile.empty()) {
        std::string error;
        if (!openLineTrace(options.traceFile, error)) {
            printText(stderr,
                      (std::string(PROGRAM) + ": " + formatted(text(TX_CLI_CANNOT_TRACE), error.c_str()) + "\n").c_str());
            return false;
        }
    }
    if (options.simulate) {
        try {
            useCom1(std::make_unique<SimulatedLine>(options.simConfig));
        } catch (const std::exception& e) {  // an unusable EEPROM image file
            std::fprintf(stderr, "%s: %s\n", PROGRAM, e.what());
            return false;
        }
    } else {
        useCom1(makeSerialDevice(options.port, options.wakeup));
    }
    return startRealMachine();
}

int stopMachine() {
    stopRealMachine();
    finishDiskWork();
    if (closeLineTrace()) return 0;
    printText(stderr, (std::string(PROGRAM) + ": " +
                       formatted(text(TX_CLI_TRACE_NOT_WHOLE), lineTraceName(), systemReason(lineTraceError())) +
                       "\n").c_str());
    return 1;
}

}  // namespace pc
