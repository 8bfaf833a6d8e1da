// The adaptation's save and the coding as changes to the module
// (include/diagnostics.h): asked before (by the panels), the old value
// read, kept on the disk, the change sent, the value read back.
//
// The old value is read just before the change, not taken from the screen:
// what goes into the undo record is what the module held a moment ago.
// The coding cannot be read on its own; its old value is the one the
// identification last gave (at the connection, or the last coding's
// answer). The change's request and answer go out under one termination
// hold, and should a signal end the program after it, a line on standard
// error says what was sent and where the old value is.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "include/diagnostics.h"
#include "obd/undo_file.h"
#include "platform/pc.h"

namespace {

void recordFor(const tEcuData& data, int kind, unsigned before, unsigned to, tUndoRecord* r) {
    *r = tUndoRecord{};
    r->kind = kind;
    undoRecordPart(data, r->partNumber);
    r->value = before;
    r->changedTo = to;
    r->workshop = workshopCode(data.binario);
}

// The record on the disk, and named for the lost-link panel; false, with
// outcome->error, when it could not be written.
bool keepOldValue(const tUndoRecord& record, const char* panel, tChangeOutcome* outcome) {
    if (!writeUndoRecord(record)) {
        outcome->result = CHANGE_NO_UNDO;
        outcome->error = errno;
        return false;
    }
    char how[100];
    std::snprintf(how, sizeof how, pc::text(TX_UNDO_HOW_CHANGE), panel, undoRecordNumber());
    setUndoFileOnDisk(undoRecordName(), how);
    return true;
}

void noteChangeSent(const char* what) {
    char note[300];
    std::snprintf(note, sizeof note, pc::text(TX_NOTE_CHANGE_SENT), what, undoRecordName());
    pc::setEndingNote(note);
}

}  // namespace

unsigned changeWorkshopCode(const tEcuData& data) {
    const int given = pc::workshopCode();
    return given >= 0 ? (unsigned)given : workshopCode(data.binario);
}

void changeAdaptation(const tEcuData& data, int channel, unsigned value, unsigned workshop,
                      tChangeOutcome* outcome) {
    *outcome = tChangeOutcome{CHANGE_NOT_READ, 0, 0, ANSWER_DATA, 0};
    const int read = readAdaptation(channel, &outcome->before);
    if (read == ADAPTATION_LOST) outcome->result = CHANGE_LOST;
    if (read != ADAPTATION_VALUE) return;
    if (outcome->before == value) {
        outcome->result = CHANGE_SAME;
        return;
    }
    tUndoRecord record;
    recordFor(data, UNDO_ADAPTATION, outcome->before, value, &record);
    record.channel = channel;
    if (!keepOldValue(record, "5", outcome)) return;
    if (linkLost) {
        outcome->result = CHANGE_LOST;
        return;
    }
    char what[60];
    std::snprintf(what, sizeof what, pc::text(TX_WRITE_WHAT_ADAPTATION), channel);
    pc::holdTermination();
    noteChangeSent(what);
    unsigned answered = 0;
    const int saved = saveAdaptation(channel, value, workshop, &answered);
    pc::releaseTermination();
    outcome->answer = saved == ADAPTATION_VALUE ? (answered == value ? ANSWER_DATA : ANSWER_DAMAGED)
                      : saved == ADAPTATION_REFUSED ? ANSWER_REFUSED
                      : saved == ADAPTATION_LOST    ? ANSWER_LOST
                                                    : ANSWER_DAMAGED;
    int back = ADAPTATION_LOST;
    if (saved != ADAPTATION_LOST) back = readAdaptation(channel, &outcome->after);
    pc::setEndingNote("");
    if (back == ADAPTATION_LOST)
        outcome->result = CHANGE_LOST;
    else if (back != ADAPTATION_VALUE)
        outcome->result = CHANGE_UNVERIFIED;
    else if (outcome->after == value)
        outcome->result = CHANGE_DONE;
    else if (outcome->after == outcome->before)
        outcome->result = CHANGE_UNCHANGED;
    else
        outcome->result = CHANGE_OTHER;
}

void changeCoding(const tEcuData& data, unsigned coding, unsigned workshop, tChangeOutcome* outcome) {
    *outcome = tChangeOutcome{CHANGE_NOT_READ, softCoding(data.binario), 0, ANSWER_DATA, 0};
    if (outcome->before == coding) {
        outcome->result = CHANGE_SAME;
        return;
    }
    tUndoRecord record;
    recordFor(data, UNDO_CODING, outcome->before, coding, &record);
    if (!keepOldValue(record, "6", outcome)) return;
    if (linkLost) {
        outcome->result = CHANGE_LOST;
        return;
    }
    pc::holdTermination();
    noteChangeSent(pc::text(TX_WRITE_WHAT_CODING));
    unsigned char binario[sizeof ecuData.binario];
    const int sent = sendCoding(coding, workshop, binario);
    pc::releaseTermination();
    pc::setEndingNote("");
    switch (sent) {
    case CODING_LOST: outcome->result = CHANGE_LOST; return;
    case CODING_REFUSED:
        outcome->answer = ANSWER_REFUSED;
        outcome->result = CHANGE_REFUSED;
        return;
    case CODING_DAMAGED:
        outcome->answer = ANSWER_DAMAGED;
        outcome->result = CHANGE_UNVERIFIED;
        return;
    default: break;
    }
    // What the module says it keeps now is the identification from here on.
    std::memcpy(ecuData.binario, binario, sizeof ecuData.binario);
    outcome->after = softCoding(binario);
    outcome->result = outcome->after == coding           ? CHANGE_DONE
                      : outcome->after == outcome->before ? CHANGE_UNCHANGED
                                                          : CHANGE_OTHER;
}
