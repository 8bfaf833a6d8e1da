#include "support/golden_screen.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/machine.h"

namespace testpc {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

::testing::AssertionResult matchesGoldenScreen(const std::string& name) {
    const std::string path = std::string(VANTARO_SOURCE_DIR) + "/tests/golden/" + name + ".screen";
    const std::string screen = pc::screenDump();
    const char* update = std::getenv("VANTARO_UPDATE_GOLDEN");
    if (update && *update && std::string(update) != "0") {
        std::ofstream(path, std::ios::binary) << screen;
        return ::testing::AssertionSuccess() << "wrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure()
               << "no golden file " << path << " (VANTARO_UPDATE_GOLDEN=1 writes it); the screen:\n"
               << screen;
    std::stringstream golden;
    golden << in.rdbuf();
    if (golden.str() == screen) return ::testing::AssertionSuccess();

    const std::vector<std::string> want = linesOf(golden.str()), got = linesOf(screen);
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "the screen differs from " << path << ":\n";
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "(none)";
        const std::string g = i < got.size() ? got[i] : "(none)";
        if (w != g)
            failure << "line " << i + 1 << "\n  golden: " << w << "\n  screen: " << g << "\n";
    }
    return failure << "the whole screen:\n" << screen;
}

}  // namespace testpc
