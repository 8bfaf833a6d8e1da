// vantaro's command line as GNU tools take it: the option forms, "--",
// stray words, the simulator's options, what --help and --version say, and
// the language they say it in.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <cstdlib>
#include <cstring>

#include "host/launcher.h"
#include "platform/machine.h"
#include "vantaro_version.h"

namespace {

struct Parsed {
    pc::LaunchAction action;
    int status;
    pc::LaunchOptions options;
    std::string out, err;
};

// In English unless said (--lang, which wins over the user's locale); the
// language is Spanish again afterwards.
Parsed parse(std::vector<std::string> args, const char* language = "en") {
    if (language) args.insert(args.begin(), std::string("--lang=") + language);
    args.insert(args.begin(), "vantaro");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Parsed p;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    p.action = pc::parseLaunchOptions(static_cast<int>(args.size()), argv.data(), p.options, p.status);
    p.out = ::testing::internal::GetCapturedStdout();
    p.err = ::testing::internal::GetCapturedStderr();
    pc::setLanguage(catalogue::SPANISH);
    return p;
}

std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
    return s;
}

TEST(LaunchOptions, FormsOfTheSameOption) {
    const std::vector<std::vector<std::string>> forms = {
        {"--port=/dev/ttyUSB3"}, {"--port", "/dev/ttyUSB3"}, {"-p", "/dev/ttyUSB3"},
        {"-p/dev/ttyUSB3"},      {"--po=/dev/ttyUSB3"},      {"--login=5", "--port", "/dev/ttyUSB3"},
        {"--port", "/dev/ttyUSB3", "--"},
    };
    for (const auto& args : forms) {
        SCOPED_TRACE(joined(args));
        Parsed p = parse(args);
        EXPECT_EQ(p.action, pc::LaunchAction::Run) << p.err;
        EXPECT_EQ(p.options.port, "/dev/ttyUSB3");
    }
}

TEST(LaunchOptions, ValuesLandInTheOptions) {
    Parsed p = parse({"--wakeup=break", "--login", "4711", "--trace=t.txt", "--simulate",
                      "--family", "1J0", "--doors=3", "--no-echo"});
    ASSERT_EQ(p.action, pc::LaunchAction::Run) << p.err;
    EXPECT_EQ(p.options.port, pc::DEFAULT_PORT);
    EXPECT_EQ(p.options.wakeup, pc::Wakeup::Break);
    EXPECT_EQ(p.options.login, 4711);
    EXPECT_EQ(p.options.traceFile, "t.txt");
    EXPECT_TRUE(p.options.simulate);
    EXPECT_EQ(p.options.simConfig.family, sim::Family::F1J0);
    EXPECT_EQ(p.options.simConfig.doors, 3u);
    EXPECT_FALSE(p.options.simConfig.cableEcho);
    // The simulator's options may also come before --simulate.
    EXPECT_EQ(parse({"--doors", "1", "--simulate"}).options.simConfig.doors, 1u);
    EXPECT_EQ(parse({"--list-ports"}).action, pc::LaunchAction::ListPorts);
    // Writes are read back, and a restore writes only what differs, unless told.
    EXPECT_TRUE(p.options.verify);
    EXPECT_FALSE(p.options.writeAll);
    Parsed w = parse({"--no-verify", "--write-all"});
    EXPECT_FALSE(w.options.verify);
    EXPECT_TRUE(w.options.writeAll);
}

TEST(LaunchOptions, MistakesAreToldOnStderrWithStatus2) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"stray"}, "unexpected argument 'stray': vantaro takes options only"},
        {{"--simulate", "--", "stray"}, "unexpected argument 'stray': vantaro takes options only"},
        {{"--", "--port=/dev/ttyUSB0"}, "unexpected argument '--port=/dev/ttyUSB0': vantaro takes options only"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--sim"}, "ambiguous option '--sim': it could be --simulate, --sim-slow-disk, --sim-login or --sim-trace"},
        {{"--l"}, "ambiguous option '--l': it could be --login, --list-ports, --lang or --latency"},
        {{"--lang="}, "--lang needs a language: es or en"},
        {{"--lo=70000"}, "--login takes a number from 0 to 65535"},  // a prefix of one option only
        {{"--port"}, "--port needs a value"},
        {{"-p"}, "-p needs a value"},
        {{"--port="}, "--port needs a device"},
        {{"--help=x"}, "unknown option '--help=x'"},
        {{"--wakeup", "slow"}, "--wakeup takes auto, native or break, not 'slow'"},
        {{"--login", "65536"}, "--login takes a number from 0 to 65535"},
        {{"--login=12a"}, "--login takes a number from 0 to 65535"},
        {{"--family", "1J0"}, "--family is an option of the simulated module: add --simulate"},
        {{"--simulate", "--doors", "16"}, "--doors needs a door mask from 0 to 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        Parsed p = parse(c.args);
        EXPECT_EQ(p.action, pc::LaunchAction::Exit);
        EXPECT_EQ(p.status, 2);
        EXPECT_EQ(p.out, "");
        EXPECT_EQ(p.err, "vantaro: " + c.message + "\nTry 'vantaro --help' for more information.\n");
    }
}

TEST(LaunchOptions, HelpFitsEightyColumnsAndVersionNamesTheLicence) {
    for (const char* option : {"-h", "--help", "--he"}) {
        SCOPED_TRACE(option);
        Parsed p = parse({"--port=/dev/x", option, "stray"});
        EXPECT_EQ(p.action, pc::LaunchAction::Exit);
        EXPECT_EQ(p.status, 0);
        EXPECT_EQ(p.out.rfind("Usage: vantaro [OPTION]...\n", 0), 0u);
        for (const char* name : {"--port=DEVICE", "--list-ports", "--simulate", "--family", "-V,"})
            EXPECT_NE(p.out.find(name), std::string::npos) << name;
        // The wake-up default of the system it runs on.
#ifdef _WIN32
        EXPECT_NE(p.out.find("default break (auto is break\n                      on Windows)"),
                  std::string::npos);
#else
        EXPECT_NE(p.out.find("with break, for USB cables); default auto"), std::string::npos);
#endif
        std::istringstream lines(p.out);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    }
    for (const char* option : {"-V", "--version"}) {
        SCOPED_TRACE(option);
        Parsed p = parse({option});
        EXPECT_EQ(p.status, 0);
        EXPECT_EQ(p.out.rfind(std::string("vantaro ") + VANTARO_VERSION_TEXT + "\n", 0), 0u) << p.out;
        EXPECT_NE(p.out.find("GPLv3+: GNU GPL version 3 or later"), std::string::npos);
        EXPECT_NE(p.out.find("This is free software"), std::string::npos);
    }
}

// --lang wins over the locale; a locale is taken by its language part; a
// language the catalogue lacks gives Spanish, and is told, whether --lang or
// the locale named it; C and POSIX are the default, not told.
TEST(LaunchOptions, TheLanguageComesFromLangThenTheLocaleTable) {
    using catalogue::ENGLISH;
    using catalogue::SPANISH;
    const struct {
        const char* asked;
        const char* locale;
        catalogue::Language language;
        const char* told;
    } cases[] = {
        {"", "en_US.UTF-8", ENGLISH, ""},
        {"", "en", ENGLISH, ""},
        {"", "EN_gb", ENGLISH, ""},
        {"", "es_ES.UTF-8", SPANISH, ""},
        {"", "C.UTF-8", SPANISH, ""},
        {"", "POSIX", SPANISH, ""},
        {"", "", SPANISH, ""},
        {"", "C", SPANISH, ""},
        {"", "fr_FR.UTF-8", SPANISH, "fr_FR.UTF-8"},
        {"", "english", SPANISH, "english"},
        {"es", "en_US.UTF-8", SPANISH, ""},
        {"en", "es_ES", ENGLISH, ""},
        {"en_GB", "", ENGLISH, ""},
        {"fr", "en_US.UTF-8", SPANISH, "fr"},
    };
    for (const auto& c : cases) {
        std::string told = "unset";
        EXPECT_EQ(pc::chooseLanguage(c.asked, c.locale, told), c.language) << c.asked << " " << c.locale;
        EXPECT_EQ(told, c.told) << c.asked << " " << c.locale;
    }
}

// The command line speaks the language chosen: Spanish by default, and an
// unknown --lang is told once, on stderr, in Spanish.
TEST(LaunchOptions, MessagesAndHelpInTheLanguageChosen) {
    Parsed help = parse({"--help"}, "es");
    EXPECT_EQ(help.out.rfind("Uso: vantaro [opci", 0), 0u) << help.out;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    EXPECT_EQ(parse({"--bogus"}, "es").err,
              "vantaro: opcion desconocida '--bogus'\nPruebe 'vantaro --help' para mas informacion.\n");
    Parsed french = parse({"--lang", "fr"}, nullptr);
    EXPECT_EQ(french.action, pc::LaunchAction::Run);
    EXPECT_EQ(french.err, "vantaro: no hay textos en 'fr': se muestran en espanol (hay es y en)\n");
    EXPECT_EQ(french.options.language, "fr");
}

#ifndef _WIN32
// Without --lang, the locale: LC_ALL before LANG; Spanish in a C locale,
// and Spanish told on stderr in a locale there are no texts in.
TEST(LaunchOptions, WithoutLangTheLocaleChooses) {
    const struct {
        const char* lcAll;
        const char* lang;
        const char* firstWords;
        const char* err;
    } cases[] = {
        {"en_GB.UTF-8", "es_ES.UTF-8", "Usage: vantaro", ""},
        {"", "en_US.UTF-8", "Usage: vantaro", ""},
        {"C", "en_US.UTF-8", "Uso: vantaro", ""},
        {"", "fr_FR.UTF-8", "Uso: vantaro", "vantaro: no hay textos en 'fr_FR.UTF-8'"},
    };
    for (const auto& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LANG", c.lang, 1);
        Parsed p = parse({"--help"}, nullptr);
        EXPECT_EQ(p.out.rfind(c.firstWords, 0), 0u) << c.lcAll << " " << c.lang;
        EXPECT_EQ(p.err.substr(0, std::strlen(c.err)), c.err) << c.lcAll << " " << c.lang;
        EXPECT_EQ(p.err.empty(), *c.err == '\0') << p.err;
    }
    unsetenv("LC_ALL");
    unsetenv("LANG");
}
#endif

}  // namespace
