// The fault memory's read and clear (include/diagnostics.h). Both are one
// exchange inside one keep-alive cycle: the request where the cycle's
// acknowledge would go (after its 60 ms), then the module's blocks, each
// 0xFC acknowledged after the usual 60 ms, until the module's own 0x09
// leaves the turn with the program again.
//
// What an answer must be to count: every 0xFC block whole and in step
// (obd/line_exchange.h), its data a whole number of 3-byte entries, at most
// four, and no more blocks than MAX_FAULT_BLOCKS. Anything else makes the
// whole answer damaged: nothing of it is kept, not even the good blocks
// before the bad one, since a list with a hole in it would read as the
// module's whole memory.
#include "include/diagnostics.h"
#include "obd/line_exchange.h"

namespace {

const int TITLE_CLEAR_FAULTS = 0x05;
const int TITLE_READ_FAULTS = 0x07;
const int TITLE_FAULTS = 0xFC;
const int ENTRY_BYTES = 3;
const int ENTRIES_PER_BLOCK = 4;
const int MAX_FAULT_BLOCKS = MAX_FAULTS / ENTRIES_PER_BLOCK + 16;
const unsigned NO_FAULT_CODE = 0xFFFF;
const int NO_FAULT_STATUS = 0x88;

void takeEntries(const unsigned char* data, int entries, tFaultMemory* memory) {
    for (int k = 0; k < entries; k++) {
        const unsigned char* entry = data + k * ENTRY_BYTES;
        const unsigned code = (unsigned)entry[0] << 8 | entry[1];
        if (code == NO_FAULT_CODE && entry[2] == NO_FAULT_STATUS) continue;
        if (memory->count == MAX_FAULTS) {
            memory->overflow++;
            continue;
        }
        memory->fault[memory->count].code = code;
        memory->fault[memory->count].status = entry[2];
        memory->count++;
    }
}

// Nothing of a damaged or lost answer is kept.
int dropped(tFaultMemory* memory, int outcome) {
    memory->count = memory->overflow = 0;
    return outcome;
}

// The module's blocks after a read or clear request, up to its 0x09.
int readFaultAnswers(tFaultMemory* memory, bool clearing) {
    memory->count = memory->overflow = 0;
    for (int blocks = 0;; blocks++) {
        unsigned char data[47];
        const int result = readBlock(data, 0, TITLE_FAULTS);
        const int bytes = blockDataCount;
        const bool wellFormed = blockTitle != TITLE_FAULTS ||
                                (bytes > 0 && bytes % ENTRY_BYTES == 0 &&
                                 bytes <= ENTRY_BYTES * ENTRIES_PER_BLOCK && blocks < MAX_FAULT_BLOCKS);
        switch (serviceAnswer(result, wellFormed)) {
        case ANSWER_DATA:
            takeEntries(data, bytes / ENTRY_BYTES, memory);
            sendACK(TITLE_ACK);
            continue;
        case ANSWER_DONE: return clearing && blocks == 0 ? FAULTS_CLEARED : FAULTS_READ;
        case ANSWER_REFUSED:
            if (blocks == 0) return FAULTS_REFUSED;
            // A refusal after blocks of faults: out of step.
            return dropped(memory, damagedAnswer() == EXCHANGE_LOST ? FAULTS_LOST : FAULTS_DAMAGED);
        case ANSWER_LOST: return dropped(memory, FAULTS_LOST);
        default: return dropped(memory, FAULTS_DAMAGED);
        }
    }
}

}  // namespace

int readFaultMemory(tFaultMemory* memory) {
    sendServiceRequest(TITLE_READ_FAULTS, nullptr, 0);
    return readFaultAnswers(memory, false);
}

int clearFaultMemory(tFaultMemory* memory) {
    sendServiceRequest(TITLE_CLEAR_FAULTS, nullptr, 0);
    return readFaultAnswers(memory, true);
}
