// The system's reasons as the screens tell them.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/pc.h"

namespace {

struct ReasonCase {
    int err;
    const char* file;    // as a file operation tells it
    const char* device;  // as the serial port panel tells it
};

TEST(SystemReasons, FilesAndDevicesEachInTheirWords) {
    const ReasonCase cases[] = {
        {ENOENT, "no existe", "no existe (\xA8" "cable desenchufado?)"},
        {EACCES, "sin permiso", "permiso denegado (\xA8grupo dialout?)"},
        {EINVAL, "operaci\xA2n no v\xA0lida para este fichero", "el controlador no admite este ajuste"},
        {ENOTTY, "no es un terminal", "no es un puerto serie"},
        {EWOULDBLOCK, "ocupado por otro programa", "ocupado por otro programa"},
        {ENOSPC, "disco lleno", "disco lleno"},
        {pc::NOT_A_FILE, "no es un fichero", "no es un fichero"},
    };
    for (const ReasonCase& c : cases) {
        EXPECT_STREQ(pc::systemReason(c.err), c.file) << c.err;
        EXPECT_STREQ(pc::deviceReason(c.err), c.device) << c.err;
    }
}

// Every error number the system defines is told in words, none by its
// number alone, and none in the C library's English.
TEST(SystemReasons, NoErrorNumberLeftAsANumber) {
    for (int err = 1; err <= 133; ++err) {
        const char* text = std::strerror(err);
        if (std::strncmp(text, "Unknown error", 13) == 0) continue;  // a gap in the numbering
        const std::string reason = pc::systemReason(err);
        EXPECT_EQ(reason.find("n\xA3mero"), std::string::npos) << err << " " << text;
        EXPECT_NE(reason, text) << err;
    }
}

}  // namespace
