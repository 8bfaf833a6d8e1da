// A console key event as the PC's key codes (platform/keys.h).
#pragma once

#include <windows.h>

#include "platform/terminal.h"

namespace pc::win {

// One key press as the PC's code: None for what the PC keyboard does not
// have (a lone Shift, a key released). Extended keys go by virtual key;
// a key the console could not name (virtual key 0, as Home and End come
// from tmux under Wine) by its scan code; Escape whatever its character.
TerminalKey decodeKey(const KEY_EVENT_RECORD& key, int& code);

}  // namespace pc::win
