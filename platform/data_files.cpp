// Where the program's data files (the long coding texts) are looked for: the
// current directory first, as the program has always done, then the data
// directories (dataDirectories: the user's, the system's, the installed one). A name found nowhere is
// handed back as it is, so that opening it fails as before.
#include <unistd.h>

#include <string>

#include "platform/machine.h"
#include "platform/pc.h"

namespace pc {

const char* dataFile(const char* name) {
    static std::string found;
    found = name;
    if (access(name, R_OK) == 0) return found.c_str();
    for (const std::string& dir : dataDirectories()) {
        std::string path = dir + "/" + name;
        if (access(path.c_str(), R_OK) == 0) {
            found = path;
            break;
        }
    }
    return found.c_str();
}

}  // namespace pc
