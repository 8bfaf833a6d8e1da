// Key "3" of the diagnostics panel: the measuring values of one group, read
// again in every keep-alive cycle. The group read takes the place of the
// cycle's acknowledges (acknowledgeReplaced), so the link keeps its rhythm
// and the view shows as many readings a second as the line carries.
//
// Keys, one a cycle: digits and Enter choose a group (000-255), Backspace
// takes a digit back; Up, Down, "+" and "-" go to the next or previous
// group; "R" starts and stops the recording; Escape or "Q" go back to the
// diagnostics panel, the recording closed first. Only a good answer becomes
// values, a trend point or a recorded line: an empty group, a missing one
// or a damaged answer is told on the notice row and the values are blanked;
// a damaged answer stays told for a while over the good readings after it,
// which would otherwise wipe it out in the next cycle.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "include/diagnostics.h"
#include "include/start_state.h"
#include "platform/pc.h"

namespace {

const int FIRST_GROUP = 1;
const int GROUP_DIGITS = 3;
const int RATE_READINGS = 16;  // readings the rate is taken over
const long DAMAGED_TOLD_MS = 2000;  // a damaged answer stays told over the good ones after it

int group = FIRST_GROUP;
char typed[GROUP_DIGITS + 1] = "";
tTrend trends[GROUP_FIELDS];
long readingTimes[RATE_READINGS];  // ms of the last readings, a ring
int readingCount = 0;
int shownNotice = -2;  // the notice on row 11, so that it is drawn once
bool rangeTold = false;  // row 11 says the group typed is out of range, until the next key
long damagedUntil = 0;   // ms: row 11 tells the last damaged answer until then
char recordingName[RECORDING_NAME_CHARS + 1] = "";
int recordedReadings = 0;
bool failureTold = false;  // the recording's failure is on the screen

void startGroup(int to) {
    group = (to + 256) % 256;
    std::memset(trends, 0, sizeof trends);
    readingCount = 0;
    shownNotice = -2;
    rangeTold = false;
    viewMeasuringFrame(group);
    drawGroupEntry(typed);
}

void drawRecording(bool failed, int err) {
    failureTold = failed;
    char line[200];
    if (failed)
        std::snprintf(line, sizeof line, measuringText(MEASURING_TEXT_RECORD_FAILED),
                      recordingName[0] ? recordingName : "med*.csv", pc::systemReason(err));
    else if (recordingOpen())
        std::snprintf(line, sizeof line,
                      agreeing(recordedReadings, measuringTexts[MEASURING_TEXT_RECORDING]),
                      recordingName);
    else if (recordingName[0])
        std::snprintf(line, sizeof line,
                      agreeing(recordedReadings, measuringTexts[MEASURING_TEXT_RECORDED]),
                      recordingName);
    else
        std::snprintf(line, sizeof line, "%s", measuringText(MEASURING_TEXT_NOT_RECORDING));
    drawRecordingLine(line, failed);
}

void stopRecording() {
    if (!recordingOpen()) return;
    const bool closed = closeRecording();
    drawRecording(!closed, errno);
}

void toggleRecording() {
    if (recordingOpen()) {
        stopRecording();
        return;
    }
    recordedReadings = 0;
    recordingName[0] = '\0';
    failureTold = false;
    const bool opened = openRecording(recordingName);
    drawRecording(!opened, errno);
}

// One reading into the recording; a write that fails stops it.
void record(const tGroupReading& reading, const tMeasureValue* values) {
    if (!recordingOpen()) return;
    if (!recordReading(pc::clockMs(), reading, values)) {
        const int err = errno;
        closeRecording();
        drawRecording(true, err);
        return;
    }
    recordedReadings++;
    drawRecording(false, 0);
}

double readingsPerSecond() {
    const int n = readingCount < RATE_READINGS ? readingCount : RATE_READINGS;
    if (n < 2) return 0.0;
    const long newest = readingTimes[(readingCount - 1) % RATE_READINGS];
    const long oldest = readingTimes[(readingCount - n) % RATE_READINGS];
    return newest > oldest ? (n - 1) * 1000.0 / (double)(newest - oldest) : 0.0;
}

void showReading(const tGroupReading& reading) {
    tMeasureValue values[GROUP_FIELDS];
    for (int k = 0; k < reading.count; k++) {
        decodeMeasure(reading.field[k], &values[k]);
        addToTrend(&trends[k],
                   values[k].kind == VALUE_NUMBER ? values[k].number : (double)reading.field[k].b);
    }
    readingTimes[readingCount % RATE_READINGS] = pc::clockMs();
    readingCount++;
    const bool damagedTold = shownNotice == MEASURING_TEXT_DAMAGED && pc::clockMs() < damagedUntil;
    if (!rangeTold && !damagedTold) {
        if (shownNotice != -1) drawMeasuringNotice(-1, group);
        shownNotice = -1;
    }
    drawMeasuringGroup(&reading, values, trends);
    drawReadingRate(readingsPerSecond());
    record(reading, values);
}

void showNotice(int text) {
    if (text == MEASURING_TEXT_DAMAGED) damagedUntil = pc::clockMs() + DAMAGED_TOLD_MS;
    if (shownNotice == text) return;
    shownNotice = text;
    if (!rangeTold) drawMeasuringNotice(text, group);
    const tGroupReading none = {group, 0, {}};
    drawMeasuringGroup(&none, nullptr, trends);
}

// A key of the view; false when it leaves.
bool takeKey(int key) {
    if (rangeTold) {
        rangeTold = false;
        shownNotice = -2;  // the group's own notice, or none, at its next answer
    }
    if (editNumber(typed, GROUP_DIGITS, key)) {
        drawGroupEntry(typed);
    } else if (key == pc::keys::ENTER) {
        int chosen = 0;
        if (typed[0] != '\0' && std::sscanf(typed, "%d", &chosen) == 1) {
            typed[0] = '\0';
            if (chosen <= 255) {
                startGroup(chosen);
            } else {
                drawGroupEntry(typed);
                drawMeasuringNotice(MEASURING_TEXT_OUT_OF_RANGE, group);
                rangeTold = true;
            }
        }
    } else if (key == '+' || key == KEY_EXTENDED_BASE + pc::scan::UP) {
        startGroup(group + 1);
    } else if (key == '-' || key == KEY_EXTENDED_BASE + pc::scan::DOWN) {
        startGroup(group - 1);
    } else if (key == 'R' || key == 'r') {
        toggleRecording();
    } else if (isLeaveKey(key)) {
        stopRecording();
        return false;
    }
    return true;
}

}  // namespace

int measuringValues(const tEcuData&, int key) {
    if (key == SERVICE_START) {
        typed[0] = '\0';
        recordingName[0] = '\0';
        forgetGroupHeader();
        startGroup(group);
        drawRecording(false, 0);
    } else if (key != SERVICE_NO_KEY && !takeKey(key)) {
        return SERVICE_DONE;
    }
    // The disk may refuse the last lines of a recording after its close.
    if (!recordingOpen() && recordingName[0] && !failureTold && recordingFailed())
        drawRecording(true, errno);
    tGroupReading reading;
    const int outcome = readGroup(group, &reading);
    switch (outcome) {
    case GROUP_READ:
        showReading(reading);
        break;
    case GROUP_EMPTY:
        showNotice(MEASURING_TEXT_EMPTY);
        break;
    case GROUP_MISSING:
        showNotice(MEASURING_TEXT_MISSING);
        break;
    case GROUP_DAMAGED:
        showNotice(MEASURING_TEXT_DAMAGED);
        return SERVICE_GOING_ON;  // the link is drained: the next cycle as usual
    default:
        stopRecording();
        return SERVICE_LINK_LOST;
    }
    acknowledgeReplaced = 1;
    return SERVICE_GOING_ON;
}

void resetMeasuringMenu() {
    group = FIRST_GROUP;
    typed[0] = '\0';
    std::memset(trends, 0, sizeof trends);
    std::memset(readingTimes, 0, sizeof readingTimes);
    readingCount = 0;
    shownNotice = -2;
    rangeTold = false;
    damagedUntil = 0;
    recordingName[0] = '\0';
    recordedReadings = 0;
    failureTold = false;
}
