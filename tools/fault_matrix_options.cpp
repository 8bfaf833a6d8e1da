// The fault matrix's command line.
#include <getopt.h>

#include <climits>
#include <cstdio>
#include <map>
#include <string>

#include "common/number.h"
#include "common/option_mistake.h"
#include "tools/fault_matrix.h"

namespace faultmatrix {

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: fault-matrix [--sample K] [--jobs N] [--examples DIR] [--list] [--lang L]\n"
                 "  --sample K   every K-th byte position only (default 1: all)\n"
                 "  --jobs N     cases run at once (default: the number of processors)\n"
                 "  --examples   directory of strings.046 and strings.146\n"
                 "  --list       one line per failed case (default: the first 20)\n"
                 "  --lang L     the screens in language L, es or en (default es)\n"
                 "  --signals    signals at moments of every phase instead of module faults,\n"
                 "               with a restore of a whole backup (K: every K-th module byte)\n"
                 "  --only silent|corrupt|long|stray|echo|diagnostics N   one case, its\n"
                 "               directory kept (long, stray: N is a module block; echo: a\n"
                 "               program byte; diagnostics: the N-th of its own cases)\n");
}

// --only KIND N: the kind is the option's value, the position the word after it.
bool parseOnly(const std::string& kind, const char* position, Options& options) {
    const std::map<std::string, Kind> kinds = {{"silent", Kind::Silent}, {"corrupt", Kind::Corrupt},
                                               {"long", Kind::LongLength}, {"stray", Kind::Stray},
                                               {"echo", Kind::WrongEcho}, {"diagnostics", Kind::Diagnostic}};
    if (kinds.count(kind) == 0) {
        std::fprintf(stderr, "fault-matrix: --only takes silent, corrupt, long, stray, echo or diagnostics, not '%s'\n",
                     kind.c_str());
        return false;
    }
    long long n = 0;
    if (!position || !common::parseNumber(position, 0, LONG_MAX, n)) {
        std::fprintf(stderr, "fault-matrix: --only %s needs a byte position from 0\n", kind.c_str());
        return false;
    }
    if (kinds.at(kind) == Kind::Diagnostic && n >= DIAGNOSTIC_CASES) {
        std::fprintf(stderr, "fault-matrix: --only diagnostics needs one of its cases, 0 to %d\n",
                     DIAGNOSTIC_CASES - 1);
        return false;
    }
    options.only = Case{kinds.at(kind), static_cast<long>(n)};
    return true;
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& options) {
    enum : int { OPT_SAMPLE = 256, OPT_JOBS, OPT_EXAMPLES, OPT_LIST, OPT_SIGNALS, OPT_ONLY, OPT_LANG };
    const option table[] = {
        {"sample", required_argument, nullptr, OPT_SAMPLE},
        {"jobs", required_argument, nullptr, OPT_JOBS},
        {"examples", required_argument, nullptr, OPT_EXAMPLES},
        {"list", no_argument, nullptr, OPT_LIST},
        {"signals", no_argument, nullptr, OPT_SIGNALS},
        {"only", required_argument, nullptr, OPT_ONLY},
        {"lang", required_argument, nullptr, OPT_LANG},
        {nullptr, 0, nullptr, 0},
    };
    optind = 0;
    opterr = 0;  // the messages are ours
    // '+': no reordering, so that --only's position is the word after its kind.
    for (int c; (c = getopt_long(argc, argv, "+:", table, nullptr)) != -1;) {
        switch (c) {
        case OPT_SAMPLE:
        case OPT_JOBS: {
            long long n = 0;
            if (!common::parseNumber(optarg, 1, 1 << 20, n)) {
                usage();
                return false;
            }
            (c == OPT_SAMPLE ? options.sample : options.jobs) = static_cast<long>(n);
            break;
        }
        case OPT_EXAMPLES: options.examples = optarg; break;
        case OPT_LIST: options.listAll = true; break;
        case OPT_SIGNALS: options.signals = true; break;
        case OPT_LANG:
            if (!catalogue::languageNamed(optarg, options.language)) {
                std::fprintf(stderr, "fault-matrix: --lang takes es or en, not '%s'\n", optarg);
                return false;
            }
            break;
        case OPT_ONLY:
            if (!parseOnly(optarg, optind < argc ? argv[optind++] : nullptr, options)) return false;
            break;
        default:
            std::fprintf(stderr, "fault-matrix: %s\n", common::optionMistake(c, argv, table).c_str());
            usage();
            return false;
        }
    }
    if (optind < argc) {
        std::fprintf(stderr, "fault-matrix: unexpected argument '%s'\n", argv[optind]);
        usage();
        return false;
    }
    return true;
}

}  // namespace faultmatrix
