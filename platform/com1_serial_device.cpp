// STUB: placeholder so the tree links; replaced by the real implementation.
#include "platform/machine.h"
namespace pc {
std::unique_ptr<Com1Backend> makeSerialDevice(const std::string&, Wakeup) { return nullptr; }
}
