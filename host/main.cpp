// The process: the launcher sets up the machine, then the program runs.
#include "include/vantaro.h"
#include "host/launcher.h"

int main(int argc, char** argv) {
    pc::LaunchOptions options;
    int status = 0;
    if (pc::parseLaunchOptions(argc, argv, options, status) == pc::LaunchAction::Exit)
        return status;
    if (!pc::startMachine(options)) return 1;
    vantaroMain();
    pc::stopRealMachine();
    return 0;
}
