// Launcher settings the program reads (set by host/launcher.cpp).
#include "platform/machine.h"
#include "platform/pc.h"

namespace pc {
namespace {
int login = 10849;
bool simulated = false;
}  // namespace

int loginCode() { return login; }
bool simulatedModule() { return simulated; }
void setLoginCode(int code) { login = code; }
void setSimulatedModule(bool on) { simulated = on; }

}  // namespace pc
