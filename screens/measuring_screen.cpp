// The measuring view on the work area (rows 10-21, columns 3-78):
//
//   row 10   Grupo 001  label of the group                  6.2 lecturas/s
//   row 11   a notice: empty group, no such group, a damaged answer
//   12-19    per field, two rows:
//              1 label of the field               [trend, 40 readings,
//                     12.60 V                      two rows high      ]
//   row 20   the recording
//   row 21   the keys
//   row 23   the group being typed
//
// The trend has five levels, from the lowest to the highest of the readings
// it holds, drawn with the code page 437 blocks _ (0x5F), lower half (0xDC)
// and full (0xDB) on two rows. Its texts are the catalogue's
// (texts/text_fields.def), each with the columns it must fit.
#include <cstdio>

#include "include/diagnostics.h"
#include "platform/pc.h"

namespace {

const int LABEL_COLUMNS = 29;   // row a of a field, from column 6
const int VALUE_COLUMNS = 16;
const int UNIT_COLUMNS = 8;   // the value and unit end at column 30
const int TITLE_X = 4, GROUP_LABEL_X = 15, RATE_X = 61, VALUE_X = 6;
const int TREND_X = 37, FIELD_Y = 12;
const int LOWEST = 0x5F, LOWER_HALF = 0xDC, FULL = 0xDB;

}  // namespace

const TextId measuringTexts[MEASURING_TEXT_COUNT] = {
    TX_MEASURING_EMPTY,
    TX_MEASURING_MISSING,
    TX_MEASURING_DAMAGED,
    TX_MEASURING_KEYS,
    TX_MEASURING_ENTRY,
    TX_MEASURING_RECORDING,
    TX_MEASURING_RECORDED,
    TX_MEASURING_RECORD_FAILED,
    TX_MEASURING_NOT_RECORDING,
    TX_MEASURING_RATE,
    TX_MEASURING_GROUP,
    TX_MEASURING_FIELD,
    TX_MEASURING_OUT_OF_RANGE,
};

const char* measuringText(int text) { return pc::text(measuringTexts[text]); }

void addToTrend(tTrend* trend, double value) {
    trend->value[trend->next] = value;
    trend->next = (trend->next + 1) % TREND_READINGS;
    if (trend->count < TREND_READINGS) trend->count++;
}

int trendGlyph(const tTrend* trend, int k, int top) {
    const int missing = TREND_READINGS - trend->count;
    if (k < missing) return ' ';
    const int oldest = (trend->next - trend->count + TREND_READINGS) % TREND_READINGS;
    double low = trend->value[oldest], high = low;
    for (int i = 0; i < trend->count; i++) {
        const double v = trend->value[(oldest + i) % TREND_READINGS];
        if (v < low) low = v;
        if (v > high) high = v;
    }
    const double v = trend->value[(oldest + k - missing) % TREND_READINGS];
    // Level 0 to 4; a flat trend stands in the middle.
    const int level = high > low ? (int)((v - low) / (high - low) * 4.0 + 0.5) : 2;
    static const int lower[5] = {LOWEST, LOWER_HALF, FULL, FULL, FULL};
    static const int upper[5] = {' ', ' ', ' ', LOWER_HALF, FULL};
    return top ? upper[level] : lower[level];
}

void viewMeasuringFrame(int group) {
    rectangulo(2, 3, 10, 76, 12, pc::LIGHT_CYAN_ON_BROWN, ' ');
    char line[100];
    std::snprintf(line, sizeof line, measuringText(MEASURING_TEXT_GROUP), group);
    drawText(TITLE_X, 10, line, pc::LIGHT_CYAN_ON_BROWN);
    const char* label = textsEntry(&groupTexts, (unsigned)group);
    std::snprintf(line, sizeof line, "%.*s", RATE_X - GROUP_LABEL_X - 1, label ? label : "");
    drawText(GROUP_LABEL_X, 10, line, pc::WHITE_ON_BROWN);
    drawWorkLine(TITLE_X, 21, measuringText(MEASURING_TEXT_KEYS), pc::LIGHT_GREY_ON_BROWN);
    drawReadingRate(0.0);
}

static void drawTrend(const tTrend* trend, int y) {
    char row[TREND_READINGS + 1];
    for (int top = 1; top >= 0; top--) {
        for (int k = 0; k < TREND_READINGS; k++) row[k] = (char)trendGlyph(trend, k, top);
        row[TREND_READINGS] = '\0';
        drawText(TREND_X, y + 1 - top, row, pc::YELLOW_ON_BROWN);
    }
}

void drawMeasuringGroup(const tGroupReading* reading, const tMeasureValue* values,
                        const tTrend* trends) {
    char line[100];
    for (int k = 0; k < GROUP_FIELDS; k++) {
        const int y = FIELD_Y + 2 * k;
        if (k >= reading->count) {
            drawWorkLine(TITLE_X, y, "", pc::WHITE_ON_BROWN);
            drawWorkLine(TITLE_X, y + 1, "", pc::WHITE_ON_BROWN);
            continue;
        }
        const char* label = textsEntry(&groupTexts, (unsigned)reading->group, (unsigned)k + 1);
        char fallback[20];
        std::snprintf(fallback, sizeof fallback, measuringText(MEASURING_TEXT_FIELD), k + 1);
        std::snprintf(line, sizeof line, "%d %-*.*s", k + 1, LABEL_COLUMNS, LABEL_COLUMNS,
                      label ? label : fallback);
        drawText(TITLE_X, y, line, pc::WHITE_ON_BROWN);
        std::snprintf(line, sizeof line, "%*.*s %-*.*s", VALUE_COLUMNS, VALUE_COLUMNS,
                      values[k].text, UNIT_COLUMNS, UNIT_COLUMNS, values[k].unit);
        drawText(VALUE_X, y + 1, line, pc::LIGHT_GREEN_ON_BROWN);
        drawTrend(&trends[k], y);
    }
}

void drawReadingRate(double perSecond) {
    char line[40];
    std::snprintf(line, sizeof line, measuringText(MEASURING_TEXT_RATE), perSecond);
    drawText(RATE_X, 10, line, pc::LIGHT_CYAN_ON_BROWN);
}

void drawMeasuringNotice(int text, int group) {
    char line[100] = "";
    if (text >= 0) std::snprintf(line, sizeof line, measuringText(text), group);
    drawWorkLine(TITLE_X, 11, line, pc::LIGHT_RED_ON_BROWN);
}

void drawRecordingLine(const char* text, bool failed) {
    drawWorkLine(TITLE_X, 20, text, failed ? pc::LIGHT_RED_ON_BROWN : pc::LIGHT_CYAN_ON_BROWN);
}

void drawGroupEntry(const char* typed) {
    char line[100];
    std::snprintf(line, sizeof line, measuringText(MEASURING_TEXT_ENTRY), typed);
    drawPromptLine(line, pc::LIGHT_CYAN_ON_BROWN);
}
