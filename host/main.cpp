// The process: the launcher sets up the machine, then the program runs.
#include "include/vantaro.h"
#include "host/launcher.h"

int main(int argc, char** argv) {
    pc::LaunchOptions options;
    int status = 0;
    switch (pc::parseLaunchOptions(argc, argv, options, status)) {
    case pc::LaunchAction::Exit: return status;
    case pc::LaunchAction::ListPorts: return pc::listPorts();
    case pc::LaunchAction::Run: break;
    }
    if (!pc::startMachine(options)) return 1;
    vantaroMain();
    return pc::stopMachine();
}
