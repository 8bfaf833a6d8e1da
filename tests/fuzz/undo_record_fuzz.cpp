// The undo record's reader on arbitrary file contents: the "D" of the
// adaptation and coding panels reads whatever a DESHnnnn.txt holds. A record
// taken must be of the kind asked and of the module's part number, its
// numbers in their ranges, and it must come back the same from the form the
// program writes; anything else is one of the reader's refusals.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "include/diagnostics.h"

namespace {

const char PART[] = "1C0959799C";

// A scratch directory of its own, the current one from the first input on:
// the reader finds its records there by number.
void enterScratchDirectory() {
    static bool entered = false;
    if (entered) return;
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir ? dir : "/tmp") + "/undo-fuzz-XXXXXX";
    if (mkdtemp(path.data()) == nullptr || chdir(path.c_str()) != 0) std::abort();
    entered = true;
}

void writeFile(const char* name, const void* data, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (f == nullptr) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void checkTaken(const tUndoRecord& r, int kind) {
    if (r.kind != kind || std::strcmp(r.partNumber, PART) != 0 || r.workshop > 65535 || r.changedTo > 65535)
        std::abort();
    if (kind == UNDO_ADAPTATION && (r.channel < 0 || r.channel > MAX_CHANNEL || r.value > MAX_ADAPTATION_VALUE))
        std::abort();
    if (kind == UNDO_CODING && r.value > MAX_CODING) std::abort();
    char text[300];
    const int length =
        kind == UNDO_ADAPTATION
            ? std::snprintf(text, sizeof text, "; x\r\nmodulo %s\r\ntaller %05u\r\nadaptacion canal %02d valor %05u\r\nnuevo %05u\r\n",
                            r.partNumber, r.workshop, r.channel, r.value, r.changedTo)
            : std::snprintf(text, sizeof text, "; x\r\nmodulo %s\r\ntaller %05u\r\ncodificacion %05u\r\nnuevo %05u\r\n",
                            r.partNumber, r.workshop, r.value, r.changedTo);
    writeFile("DESH0002.txt", text, (std::size_t)length);
    tEcuData module{};
    std::memcpy(module.partNumber, PART, sizeof PART - 1);
    tUndoRecord again;
    if (readUndoRecord(2, kind, &module, &again) != UNDO_READ_OK) std::abort();
    if (again.channel != (kind == UNDO_ADAPTATION ? r.channel : 0) || again.value != r.value ||
        again.workshop != r.workshop || again.changedTo != r.changedTo)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enterScratchDirectory();
    writeFile("DESH0001.txt", data, size);
    tEcuData module{};
    std::memcpy(module.partNumber, PART, sizeof PART - 1);
    std::memset(module.partNumber + sizeof PART - 1, ' ', 2);  // as the identification pads it
    for (int kind : {UNDO_ADAPTATION, UNDO_CODING}) {
        tUndoRecord record;
        const int outcome = readUndoRecord(1, kind, &module, &record);
        if (outcome < UNDO_READ_OK || outcome >= UNDO_READ_OUTCOMES || outcome == UNDO_READ_MISSING) std::abort();
        if (std::memchr(record.partNumber, 0, sizeof record.partNumber) == nullptr) std::abort();
        if (outcome == UNDO_READ_OK) checkTaken(record, kind);
    }
    return 0;
}
