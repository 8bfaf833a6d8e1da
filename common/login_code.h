// The comfort module's login code: the one the program sends and the one
// the simulated module accepts, unless an option says otherwise.
#pragma once

namespace common {

const int DEFAULT_LOGIN_CODE = 10849;

}  // namespace common
