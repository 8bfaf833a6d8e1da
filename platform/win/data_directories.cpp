// The data directories on Windows: the user's %APPDATA%\vantaro, then the
// directory the program itself is in (where the zip puts the texts).
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace pc {

std::vector<std::string> dataDirectories() {
    std::vector<std::string> dirs;
    const char* appData = std::getenv("APPDATA");
    if (appData && *appData) dirs.push_back(std::string(appData) + "\\vantaro");
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n > 0 && n < sizeof path) {
        std::string program(path, n);
        const std::size_t slash = program.find_last_of("\\/");
        if (slash != std::string::npos) dirs.push_back(program.substr(0, slash));
    }
    return dirs;
}

}  // namespace pc
