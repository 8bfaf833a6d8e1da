// The system's reasons as the screens tell them: in Spanish, in code page
// 437, short enough for the message panel.
#pragma once

#include <string>

namespace pc {

// Why a call on a serial device failed with errno `err`.
std::string systemReason(int err);

}  // namespace pc
