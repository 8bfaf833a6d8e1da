// STUB: placeholder so the tree links; replaced by the real implementation.
#include "sim/kline_module.h"
namespace sim {
struct Module::State { std::vector<Deviation> d; std::vector<ReceivedBlock> b; std::vector<EepromWrite> w; Eeprom e{}; };
Eeprom defaultEeprom(Family) { return Eeprom{}; }
std::vector<std::vector<std::uint8_t>> identificationBlocks(const Config&) { return {}; }
Module::Module(const Config&, LineHost&) : s_(new State) {}
Module::~Module() { delete s_; }
void Module::fromProgram(std::uint8_t, long) {}
const std::vector<Deviation>& Module::deviations() const { return s_->d; }
const std::vector<ReceivedBlock>& Module::blocks() const { return s_->b; }
const std::vector<EepromWrite>& Module::writes() const { return s_->w; }
long Module::readRequests() const { return 0; }
int Module::wakeups() const { return 0; }
bool Module::linkUp() const { return false; }
bool Module::loggedIn() const { return false; }
std::uint8_t Module::eeprom(std::uint16_t) const { return 0; }
void Module::setEeprom(std::uint16_t, std::uint8_t) {}
const Eeprom& Module::image() const { return s_->e; }
bool parseSimOption(int, char**, int, Config&, int&, std::string&) { return false; }
std::string simOptionsHelp() { return {}; }
}
