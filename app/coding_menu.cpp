// Key "6" of the diagnostics panel: the module's coding. The coding the
// identification shows is on the panel; the user types a new one
// (00000-32767) and Enter, answers the question, and the coding goes to the
// module as a change (obd/module_changes.cpp: the old one kept in an undo
// record, the coding sent, the identification it answers with compared).
// After a read back the identification panel shows what the module keeps.
// "D" and a record's number ask the same question for the coding a record
// kept. Escape or "Q" leave.
//
//   entry     key                  then
//   coding    digits, Enter        the question
//   any       "D"                  record entry (the last one written)
//   record    digits, Enter        the record's coding, the question
//   question  yes (isYesKey): coding  coding entry, the outcome told
//             any other key        "nothing changed", coding entry
#include <cstdio>

#include "include/diagnostics.h"
#include "include/start_state.h"
#include "platform/pc.h"

namespace {

enum Entry { CODING, RECORD, QUESTION };

Entry entry = CODING;
char typed[6] = "";
unsigned asked = 0;
unsigned workshop = 0;

// The frame, with the coding the identification shows now.
void drawFrame() {
    char current[100], shop[100];
    std::snprintf(current, sizeof current, codingText(CODING_TEXT_CURRENT), softCoding(ecuData.binario));
    std::snprintf(shop, sizeof shop, codingText(CODING_TEXT_WORKSHOP), workshop);
    viewCodingFrame(current, shop);
}

void drawEntry() {
    if (entry == QUESTION) {
        char question[80];
        std::snprintf(question, sizeof question, codingText(CODING_TEXT_QUESTION), asked);
        drawPromptLine(question, pc::LIGHT_CYAN_ON_BROWN);
        return;
    }
    drawEntryPrompt(codingText(entry == CODING ? CODING_TEXT_ENTER : CODING_TEXT_ENTER_UNDO), typed);
}

void enter(Entry to) {
    entry = to;
    typed[0] = '\0';
    drawEntry();
}

void ask(unsigned coding) {
    asked = coding;
    entry = QUESTION;
    drawEntry();
}

// The coding sent, and its outcome; false when the module is gone.
bool code(const tEcuData& data) {
    char first[120], second[120] = "";
    std::snprintf(first, sizeof first, codingText(CODING_TEXT_CODING), asked);
    drawCodingNotice(first, "", false);
    tChangeOutcome o;
    changeCoding(data, asked, workshop, &o);
    discardTypedKeys();
    const char* record = undoRecordName();
    bool failed = true;
    switch (o.result) {
    case CHANGE_LOST: return false;
    case CHANGE_DONE:
        failed = false;
        std::snprintf(first, sizeof first, codingText(CODING_TEXT_DONE), o.after);
        break;
    case CHANGE_SAME:
        failed = false;
        std::snprintf(first, sizeof first, codingText(CODING_TEXT_SAME), o.before);
        break;
    case CHANGE_UNCHANGED:
        std::snprintf(first, sizeof first, codingText(CODING_TEXT_UNCHANGED), o.after);
        break;
    case CHANGE_OTHER:
        std::snprintf(first, sizeof first, codingText(CODING_TEXT_OTHER), o.after, asked);
        break;
    case CHANGE_REFUSED:
        std::snprintf(first, sizeof first, codingText(CODING_TEXT_REFUSED), asked);
        break;
    case CHANGE_NO_UNDO:
        std::snprintf(first, sizeof first, codingText(CODING_TEXT_NO_UNDO), undoRecordReason(o.error));
        break;
    default:
        std::snprintf(first, sizeof first, "%s", codingText(CODING_TEXT_UNVERIFIED));
        break;
    }
    if (o.result == CHANGE_NO_UNDO)
        std::snprintf(second, sizeof second, "%s", codingText(CODING_TEXT_NOT_CODED));
    else if (o.result != CHANGE_SAME)
        std::snprintf(second, sizeof second, codingText(CODING_TEXT_UNDO_KEPT), o.before, record);
    // What the module answered it keeps: on the identification panel too.
    if (o.result == CHANGE_DONE || o.result == CHANGE_UNCHANGED || o.result == CHANGE_OTHER) {
        dumpEcuData(ecuData);
        drawFrame();
    }
    drawCodingNotice(first, second, failed);
    enter(CODING);
    return true;
}

void takeRecord(const tEcuData& data, int number) {
    // Why a record is not taken, by readUndoRecord's outcome.
    static const int REFUSED[UNDO_READ_OUTCOMES] = {
        -1, CODING_TEXT_UNDO_MISSING, CODING_TEXT_UNDO_MALFORMED, CODING_TEXT_UNDO_ADAPTATION,
        CODING_TEXT_UNDO_OTHER_MODULE};
    tUndoRecord record;
    char name[UNDO_RECORD_NAME_CHARS + 1];
    char line[160];
    if (!undoRecordForPanel(number, UNDO_CODING, data, codingText, REFUSED, &record, name, line, sizeof line)) {
        drawCodingNotice(line, "", true);
        enter(CODING);
        return;
    }
    std::snprintf(line, sizeof line, codingText(CODING_TEXT_UNDO_LOADED), name, record.value);
    drawCodingNotice(line, "", false);
    ask(record.value);
}

}  // namespace

int coding(const tEcuData& data, int key) {
    if (key == SERVICE_START) {
        workshop = changeWorkshopCode(data);
        drawFrame();
        enter(CODING);
        return SERVICE_GOING_ON;
    }
    if (key == SERVICE_NO_KEY) return SERVICE_GOING_ON;
    if (entry == QUESTION) {
        if (isYesKey(key)) return code(data) ? SERVICE_GOING_ON : SERVICE_LINK_LOST;
        drawCodingNotice(codingText(CODING_TEXT_NOT_CODED), "", false);
        enter(CODING);
        return SERVICE_GOING_ON;
    }
    if (isLeaveKey(key)) return SERVICE_DONE;
    unsigned n = 0;
    if (editNumber(typed, entry == CODING ? 5 : 4, key)) {
        drawEntry();
    } else if (key == pc::keys::ENTER && typed[0] && std::sscanf(typed, "%u", &n) == 1) {
        if (entry == RECORD) {
            takeRecord(data, (int)n);  // four digits: 0000 names no record, and says so
        } else if (n > MAX_CODING) {
            drawCodingNotice(codingText(CODING_TEXT_OUT_OF_RANGE), "", true);
            enter(CODING);
        } else {
            drawCodingNotice("", "", false);
            ask(n);
        }
    } else if (key == 'D' || key == 'd') {
        enter(RECORD);
        if (undoRecordNumber() > 0) std::snprintf(typed, sizeof typed, "%04d", undoRecordNumber());
        drawEntry();
    }
    return SERVICE_GOING_ON;
}

void resetCodingMenu() {
    entry = CODING;
    typed[0] = '\0';
    asked = 0;
    workshop = 0;
}
