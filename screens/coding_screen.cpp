// The coding panel on the work area (rows 10-21, columns 3-78):
//   row 10      heading
//   rows 12-13  the coding the identification shows, the workshop code a
//               coding sends
//   rows 16-17  the outcome of the last step, and its detail
//   row 20      the keys
// and what is being typed on the prompt row. Its texts are
// the catalogue's (texts/text_fields.def), each with the columns it must fit.
#include "include/diagnostics.h"
#include "platform/pc.h"

namespace {

const int X = 4, HEADING_Y = 10, CODING_Y = 12, NOTICE_Y = 16, KEYS_Y = 20;

}  // namespace

const TextId codingTexts[CODING_TEXT_COUNT] = {
    TX_CODING_HEADING,
    TX_CODING_CURRENT,
    TX_CODING_WORKSHOP,
    TX_CODING_KEYS,
    TX_CODING_ENTER,
    TX_CODING_ENTER_UNDO,
    TX_CODING_QUESTION,
    TX_CODING_OUT_OF_RANGE,
    TX_CODING_NOT_CODED,
    TX_CODING_CODING,
    TX_CODING_DONE,
    TX_CODING_SAME,
    TX_CODING_UNCHANGED,
    TX_CODING_OTHER,
    TX_CODING_REFUSED,
    TX_CODING_UNVERIFIED,
    TX_CODING_NO_UNDO,
    TX_CODING_UNDO_KEPT,
    TX_CODING_UNDO_MISSING,
    TX_CODING_UNDO_MALFORMED,
    TX_CODING_UNDO_ADAPTATION,
    TX_CODING_UNDO_OTHER_MODULE,
    TX_CODING_UNDO_LOADED,
};

const char* codingText(int text) { return pc::text(codingTexts[text]); }

void viewCodingFrame(const char* current, const char* workshop) {
    rectangulo(2, 3, 10, 76, 12, pc::LIGHT_CYAN_ON_BROWN, ' ');
    drawWorkLine(X, HEADING_Y, codingText(CODING_TEXT_HEADING), pc::LIGHT_CYAN_ON_BROWN);
    drawWorkLine(X, CODING_Y, current, pc::LIGHT_GREEN_ON_BROWN);
    drawWorkLine(X, CODING_Y + 1, workshop, pc::WHITE_ON_BROWN);
    drawWorkLine(X, KEYS_Y, codingText(CODING_TEXT_KEYS), pc::LIGHT_GREY_ON_BROWN);
}

void drawCodingNotice(const char* first, const char* second, bool failed) {
    drawNoticeLines(NOTICE_Y, first, second, failed);
}
