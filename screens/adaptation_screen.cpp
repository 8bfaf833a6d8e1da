// The adaptation panel on the work area (rows 10-21, columns 3-78):
//   row 10      heading, with the workshop code a save sends
//   rows 12-14  the channel, the value it keeps, the value last tested
//   rows 16-17  the outcome of the last step, and its detail
//   rows 20-21  the keys
// and what is being typed on the prompt row. Its texts are
// the catalogue's (texts/text_fields.def), each with the columns it must fit.
#include "include/diagnostics.h"
#include "platform/pc.h"

namespace {

const int X = 4, HEADING_Y = 10, CHANNEL_Y = 12, NOTICE_Y = 16, KEYS_Y = 20;

}  // namespace

const TextId adaptationTexts[ADAPTATION_TEXT_COUNT] = {
    TX_ADAPTATION_HEADING,
    TX_ADAPTATION_CHANNEL,
    TX_ADAPTATION_STORED,
    TX_ADAPTATION_TESTED,
    TX_ADAPTATION_TEST_REFUSED,
    TX_ADAPTATION_KEYS,
    TX_ADAPTATION_KEYS_2,
    TX_ADAPTATION_ENTER_CHANNEL,
    TX_ADAPTATION_ENTER_VALUE,
    TX_ADAPTATION_ENTER_UNDO,
    TX_ADAPTATION_QUESTION,
    TX_ADAPTATION_READING,
    TX_ADAPTATION_NO_CHANNEL,
    TX_ADAPTATION_DAMAGED,
    TX_ADAPTATION_NOT_TESTED,
    TX_ADAPTATION_NOT_SAVED,
    TX_ADAPTATION_SAVING,
    TX_ADAPTATION_DONE,
    TX_ADAPTATION_SAME,
    TX_ADAPTATION_UNCHANGED,
    TX_ADAPTATION_OTHER,
    TX_ADAPTATION_UNVERIFIED,
    TX_ADAPTATION_NOT_READ,
    TX_ADAPTATION_NO_UNDO,
    TX_ADAPTATION_UNDO_KEPT,
    TX_ADAPTATION_REFUSED_KEPT,
    TX_ADAPTATION_CLAIMED_KEPT,
    TX_ADAPTATION_UNDO_MISSING,
    TX_ADAPTATION_UNDO_MALFORMED,
    TX_ADAPTATION_UNDO_CODING,
    TX_ADAPTATION_UNDO_OTHER_MODULE,
    TX_ADAPTATION_UNDO_LOADED,
    TX_ADAPTATION_OUT_OF_RANGE,
};

const char* adaptationText(int text) { return pc::text(adaptationTexts[text]); }

void viewAdaptationFrame(const char* heading) {
    rectangulo(2, 3, 10, 76, 12, pc::LIGHT_CYAN_ON_BROWN, ' ');
    drawWorkLine(X, HEADING_Y, heading, pc::LIGHT_CYAN_ON_BROWN);
    drawWorkLine(X, KEYS_Y, adaptationText(ADAPTATION_TEXT_KEYS), pc::LIGHT_GREY_ON_BROWN);
    drawWorkLine(X, KEYS_Y + 1, adaptationText(ADAPTATION_TEXT_KEYS_2), pc::LIGHT_GREY_ON_BROWN);
}

void drawAdaptationValues(const char* channel, const char* stored, const char* tested) {
    drawWorkLine(X, CHANNEL_Y, channel, pc::WHITE_ON_BROWN);
    drawWorkLine(X, CHANNEL_Y + 1, stored, pc::LIGHT_GREEN_ON_BROWN);
    drawWorkLine(X, CHANNEL_Y + 2, tested, pc::YELLOW_ON_BROWN);
}

void drawAdaptationNotice(const char* first, const char* second, bool failed) {
    drawNoticeLines(NOTICE_Y, first, second, failed);
}
