// Key "5" of the diagnostics panel: the adaptation channels. The user types
// a channel (00-99) and Enter, and the value it keeps is read; a new value
// (0-65535) and Enter tests it, and the module says what it would keep; F3
// saves the value last tested, after the question, as a change to the
// module (obd/module_changes.cpp: the old value read again, kept in an undo
// record, the save, the read back). "D" and a record's number bring back
// the value a record kept: its channel read, the value tested, and the same
// question. "C" chooses another channel; Escape or "Q" leave.
//
//   entry     key                       then
//   channel   digits, Enter             the channel read: value entry
//   value     digits, Enter             the value tested
//             F3                        the question, when a value tested well
//             "C"                       channel entry
//   any       "D"                       record entry (the last one written)
//   record    digits, Enter             the record's channel read and value
//                                       tested, then the question
//   question  yes (isYesKey): the save  value entry, the outcome told
//             any other key             "nothing saved", value entry
#include <cstdio>

#include "include/diagnostics.h"
#include "include/start_state.h"
#include "platform/pc.h"

namespace {

enum Entry { CHANNEL, VALUE, RECORD, QUESTION };

const int NO_CHANNEL = -1;

Entry entry = CHANNEL;
char typed[6] = "";
int channel = NO_CHANNEL;
unsigned stored = 0;
bool tested = false;       // a value tested since the channel was read
bool testTaken = false;    // and the module accepted it
unsigned testedValue = 0;
unsigned wouldKeep = 0;
unsigned workshop = 0;

void drawValues() {
    char c[80] = "", s[80] = "", t[100] = "";
    if (channel != NO_CHANNEL) {
        std::snprintf(c, sizeof c, adaptationText(ADAPTATION_TEXT_CHANNEL), channel);
        std::snprintf(s, sizeof s, adaptationText(ADAPTATION_TEXT_STORED), stored);
    }
    if (tested && testTaken)
        std::snprintf(t, sizeof t, adaptationText(ADAPTATION_TEXT_TESTED), testedValue, wouldKeep);
    else if (tested)
        std::snprintf(t, sizeof t, adaptationText(ADAPTATION_TEXT_TEST_REFUSED), testedValue);
    drawAdaptationValues(c, s, t);
}

void drawEntry() {
    if (entry == QUESTION) {
        char question[80];
        std::snprintf(question, sizeof question, adaptationText(ADAPTATION_TEXT_QUESTION), testedValue,
                      channel);
        drawPromptLine(question, pc::LIGHT_CYAN_ON_BROWN);
        return;
    }
    const int prompt = entry == CHANNEL ? ADAPTATION_TEXT_ENTER_CHANNEL
                       : entry == VALUE ? ADAPTATION_TEXT_ENTER_VALUE
                                        : ADAPTATION_TEXT_ENTER_UNDO;
    drawEntryPrompt(adaptationText(prompt), typed);
}

void enter(Entry to) {
    entry = to;
    typed[0] = '\0';
    drawEntry();
}

// A notice of one text with a channel in it.
void noticeOf(int text, bool failed) {
    char line[100];
    std::snprintf(line, sizeof line, adaptationText(text), channel);
    drawAdaptationNotice(line, "", failed);
}

// Reads the channel `number`; false when the module is gone.
bool readChannel(int number) {
    char line[100];
    std::snprintf(line, sizeof line, adaptationText(ADAPTATION_TEXT_READING), number);
    drawAdaptationNotice(line, "", false);
    unsigned value = 0;
    const int outcome = readAdaptation(number, &value);
    discardTypedKeys();
    tested = false;
    if (outcome == ADAPTATION_LOST) return false;
    if (outcome == ADAPTATION_VALUE) {
        channel = number;
        stored = value;
        drawAdaptationNotice("", "", false);
        enter(VALUE);
    } else {
        channel = NO_CHANNEL;
        std::snprintf(line, sizeof line,
                      adaptationText(outcome == ADAPTATION_REFUSED ? ADAPTATION_TEXT_NO_CHANNEL
                                                                   : ADAPTATION_TEXT_DAMAGED),
                      number);
        drawAdaptationNotice(line, "", true);
        enter(CHANNEL);
    }
    drawValues();
    return true;
}

// Tests `value` on the channel; false when the module is gone.
bool testValue(unsigned value) {
    unsigned keep = 0;
    const int outcome = testAdaptation(channel, value, &keep);
    discardTypedKeys();
    if (outcome == ADAPTATION_LOST) return false;
    tested = outcome != ADAPTATION_DAMAGED;
    testTaken = outcome == ADAPTATION_VALUE;
    testedValue = value;
    wouldKeep = keep;
    if (outcome == ADAPTATION_DAMAGED) noticeOf(ADAPTATION_TEXT_DAMAGED, true);
    else drawAdaptationNotice("", "", false);
    drawValues();
    return true;
}

// A save's outcome in the notice's two rows (room for LINE each); true
// when it tells a failure.
const int LINE = 120;
bool describeSave(const tChangeOutcome& o, char* first, char* second) {
    const char* record = undoRecordName();
    second[0] = '\0';
    switch (o.result) {
    case CHANGE_DONE:
        std::snprintf(first, LINE, adaptationText(ADAPTATION_TEXT_DONE), channel, o.after);
        std::snprintf(second, LINE, adaptationText(ADAPTATION_TEXT_UNDO_KEPT), o.before, record);
        return false;
    case CHANGE_SAME:
        std::snprintf(first, LINE, adaptationText(ADAPTATION_TEXT_SAME), channel, o.before);
        return false;
    case CHANGE_UNCHANGED:
        // What the save's own answer said: refused, taken, or neither (damaged).
        std::snprintf(first, LINE, adaptationText(ADAPTATION_TEXT_UNCHANGED), channel, o.after);
        std::snprintf(second, LINE,
                      adaptationText(o.answer == ANSWER_REFUSED ? ADAPTATION_TEXT_REFUSED_KEPT
                                     : o.answer == ANSWER_DATA  ? ADAPTATION_TEXT_CLAIMED_KEPT
                                                                : ADAPTATION_TEXT_UNDO_KEPT),
                      o.before, record);
        return true;
    case CHANGE_OTHER:
        std::snprintf(first, LINE, adaptationText(ADAPTATION_TEXT_OTHER), channel, o.after, testedValue);
        std::snprintf(second, LINE, adaptationText(ADAPTATION_TEXT_UNDO_KEPT), o.before, record);
        return true;
    case CHANGE_UNVERIFIED:
        std::snprintf(first, LINE, adaptationText(ADAPTATION_TEXT_UNVERIFIED), channel);
        std::snprintf(second, LINE, adaptationText(ADAPTATION_TEXT_UNDO_KEPT), o.before, record);
        return true;
    case CHANGE_NO_UNDO:
        std::snprintf(first, LINE, adaptationText(ADAPTATION_TEXT_NO_UNDO), undoRecordReason(o.error));
        std::snprintf(second, LINE, "%s", adaptationText(ADAPTATION_TEXT_NOT_SAVED));
        return true;
    default:
        std::snprintf(first, LINE, adaptationText(ADAPTATION_TEXT_NOT_READ), channel);
        return true;
    }
}

// The save, and its outcome on the notice rows; false when the module is gone.
bool save(const tEcuData& data) {
    char first[LINE], second[LINE];
    std::snprintf(first, sizeof first, adaptationText(ADAPTATION_TEXT_SAVING), testedValue, channel);
    drawAdaptationNotice(first, "", false);
    tChangeOutcome o;
    changeAdaptation(data, channel, testedValue, workshop, &o);
    discardTypedKeys();
    if (o.result == CHANGE_LOST) return false;
    const bool failed = describeSave(o, first, second);
    if (o.result == CHANGE_DONE || o.result == CHANGE_UNCHANGED || o.result == CHANGE_OTHER)
        stored = o.after;
    tested = false;
    drawAdaptationNotice(first, second, failed);
    drawValues();
    enter(VALUE);
    return true;
}

// Record `number` brought back: its channel read, its value tested, the
// question asked. False when the module is gone.
bool takeRecord(const tEcuData& data, int number) {
    // Why a record is not taken, by readUndoRecord's outcome.
    static const int REFUSED[UNDO_READ_OUTCOMES] = {
        -1, ADAPTATION_TEXT_UNDO_MISSING, ADAPTATION_TEXT_UNDO_MALFORMED, ADAPTATION_TEXT_UNDO_CODING,
        ADAPTATION_TEXT_UNDO_OTHER_MODULE};
    tUndoRecord record;
    char name[UNDO_RECORD_NAME_CHARS + 1];
    char line[160];
    if (!undoRecordForPanel(number, UNDO_ADAPTATION, data, adaptationText, REFUSED, &record, name, line,
                            sizeof line)) {
        drawAdaptationNotice(line, "", true);
        enter(channel == NO_CHANNEL ? CHANNEL : VALUE);
        return true;
    }
    if (!readChannel(record.channel)) return false;
    if (channel == NO_CHANNEL) return true;  // told by the read
    if (!testValue(record.value)) return false;
    if (!tested) return true;  // a damaged answer, told by the test
    std::snprintf(line, sizeof line, adaptationText(ADAPTATION_TEXT_UNDO_LOADED), name, record.channel,
                  record.value);
    drawAdaptationNotice(line, "", false);
    if (tested && testTaken) {
        entry = QUESTION;
        drawEntry();
    }
    return true;
}

// Enter on the entry in progress; false when the module is gone.
bool takeEntry(const tEcuData& data) {
    unsigned n = 0;
    if (typed[0] == '\0' || std::sscanf(typed, "%u", &n) != 1) return true;
    switch (entry) {
    case CHANNEL: return readChannel((int)n);
    case VALUE:
        typed[0] = '\0';
        drawEntry();
        if (n > MAX_ADAPTATION_VALUE) {
            drawAdaptationNotice(adaptationText(ADAPTATION_TEXT_OUT_OF_RANGE), "", true);
            return true;
        }
        return testValue(n);
    default:
        return takeRecord(data, (int)n);  // four digits: a number 0000 names no record, and says so
    }
}

}  // namespace

int adaptation(const tEcuData& data, int key) {
    if (key == SERVICE_START) {
        channel = NO_CHANNEL;
        tested = false;
        workshop = changeWorkshopCode(data);
        char heading[100];
        std::snprintf(heading, sizeof heading, adaptationText(ADAPTATION_TEXT_HEADING), workshop);
        viewAdaptationFrame(heading);
        drawValues();
        enter(CHANNEL);
        return SERVICE_GOING_ON;
    }
    if (key == SERVICE_NO_KEY) return SERVICE_GOING_ON;
    if (entry == QUESTION) {
        if (isYesKey(key)) return save(data) ? SERVICE_GOING_ON : SERVICE_LINK_LOST;
        drawAdaptationNotice(adaptationText(ADAPTATION_TEXT_NOT_SAVED), "", false);
        enter(VALUE);
        return SERVICE_GOING_ON;
    }
    if (isLeaveKey(key)) return SERVICE_DONE;
    const int digits = entry == CHANNEL ? 2 : entry == VALUE ? 5 : 4;
    if (editNumber(typed, digits, key)) {
        drawEntry();
    } else if (key == pc::keys::ENTER) {
        if (!takeEntry(data)) return SERVICE_LINK_LOST;
    } else if (key == 'D' || key == 'd') {
        enter(RECORD);
        if (undoRecordNumber() > 0) std::snprintf(typed, sizeof typed, "%04d", undoRecordNumber());
        drawEntry();
    } else if ((key == 'C' || key == 'c') && entry != CHANNEL) {
        enter(CHANNEL);
    } else if (key == KEY_EXTENDED_BASE + pc::scan::F3 && channel != NO_CHANNEL) {
        if (tested && testTaken) {
            entry = QUESTION;
            drawEntry();
        } else {
            drawAdaptationNotice(adaptationText(ADAPTATION_TEXT_NOT_TESTED), "", true);
        }
    }
    return SERVICE_GOING_ON;
}

void resetAdaptationMenu() {
    entry = CHANNEL;
    typed[0] = '\0';
    channel = NO_CHANNEL;
    stored = 0;
    tested = testTaken = false;
    testedValue = wouldKeep = workshop = 0;
}
