// The output tests' panel on the work area (rows 10-21, columns 3-78): a
// heading on row 10; before the start a warning on rows 12-13 and the
// question on the prompt row; then the steps, one a row from row 12, the
// last OUTPUT_STEPS_SHOWN of them, the one moving now in light green,
//   Paso  3  00930  Motor de cierre, puerta trasera izquierda
// a notice on row 21 and the keys on the prompt row. Each actuator is named
// from the texts file actuators.046; an id the file lacks shows its number.
// Its texts are the catalogue's, each with the columns it must fit.
#include <cstdio>

#include "include/diagnostics.h"
#include "platform/pc.h"

namespace {

const int NAME_COLUMNS = 55;    // behind "Paso NN  NNNNN  "
const int X = 4, HEADING_Y = 10, WARNING_Y = 12, STEPS_Y = 12, NOTICE_Y = 21;

}  // namespace

const TextId outputTestTexts[OUTPUT_TEXT_COUNT] = {
    TX_OUTPUT_HEADING,
    TX_OUTPUT_WARNING,
    TX_OUTPUT_WARNING_2,
    TX_OUTPUT_QUESTION,
    TX_OUTPUT_NOT_STARTED,
    TX_OUTPUT_STEP,
    TX_OUTPUT_NO_NAME,
    TX_OUTPUT_KEYS,
    TX_OUTPUT_END,
    TX_OUTPUT_NONE,
    TX_OUTPUT_DAMAGED,
    TX_OUTPUT_ANY_KEY,
    TX_OUTPUT_ASKING,
    TX_OUTPUT_GOES_ON,
};

const char* outputTestText(int text) { return pc::text(outputTestTexts[text]); }

void viewOutputTestQuestion() {
    rectangulo(2, 3, 10, 76, 12, pc::LIGHT_CYAN_ON_BROWN, ' ');
    drawWorkLine(X, HEADING_Y, outputTestText(OUTPUT_TEXT_HEADING), pc::LIGHT_CYAN_ON_BROWN);
    drawWorkLine(X, WARNING_Y, outputTestText(OUTPUT_TEXT_WARNING), pc::YELLOW_ON_BROWN);
    drawWorkLine(X, WARNING_Y + 1, outputTestText(OUTPUT_TEXT_WARNING_2), pc::YELLOW_ON_BROWN);
    drawPromptLine(outputTestText(OUTPUT_TEXT_QUESTION), pc::LIGHT_CYAN_ON_BROWN);
}

void drawOutputTestSteps(const unsigned* ids, int count) {
    rectangulo(2, 3, 11, 76, 11, pc::LIGHT_CYAN_ON_BROWN, ' ');
    drawWorkLine(X, HEADING_Y, outputTestText(OUTPUT_TEXT_HEADING), pc::LIGHT_CYAN_ON_BROWN);
    const int first = count > OUTPUT_STEPS_SHOWN ? count - OUTPUT_STEPS_SHOWN : 0;
    for (int k = first; k < count; k++) {
        const char* name = textsEntry(&actuatorTexts, ids[k % OUTPUT_STEPS_SHOWN]);
        char line[120];
        char shown[NAME_COLUMNS + 1];
        std::snprintf(shown, sizeof shown, "%s", name ? name : outputTestText(OUTPUT_TEXT_NO_NAME));
        std::snprintf(line, sizeof line, outputTestText(OUTPUT_TEXT_STEP), k + 1,
                      ids[k % OUTPUT_STEPS_SHOWN], shown);
        drawWorkLine(X, STEPS_Y + k - first, line,
                     k == count - 1 ? pc::LIGHT_GREEN_ON_BROWN : pc::LIGHT_GREY_ON_BROWN);
    }
}

void drawOutputTestNotice(const char* text, bool failed, int prompt) {
    drawWorkLine(X, NOTICE_Y, text, failed ? pc::LIGHT_RED_ON_BROWN : pc::WHITE_ON_BROWN);
    drawPromptLine(outputTestText(prompt), pc::LIGHT_CYAN_ON_BROWN);
}
