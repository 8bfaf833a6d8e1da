// The diagnostics of the comfort module (option "8" of the comfort menu):
// the panel and its services, the exchanges each service has with the
// module, their decoding tables and the texts files that name what they
// show. Grouped by the file that implements each part; the rest of the
// program's shared declarations are in include/vantaro.h.
#pragma once

#include "include/vantaro.h"

/* ---- screens/texts_files.cpp -------------------------------------------- */

// A texts file of numbered entries, the one reader of fault descriptions,
// measuring labels and actuator names. Found as the long coding texts are
// (pc::dataFile), read through the same line reader (code page 437 or
// UTF-8). One entry a line:
//   KEY TEXT        KEY: decimal 0-65535 (leading zeros allowed)
//   KEY,SUB TEXT    SUB: one decimal digit 0-9
// then one separator character and the text to the end of the line, cut at
// TEXTS_ENTRY_CHARS. A later line for the same KEY and SUB replaces an
// earlier one; any other line (a blank, a comment starting "#") is skipped;
// entries past the table's room are counted, not kept.
const int TEXTS_ENTRY_CHARS = 78;
const int TEXTS_ENTRIES = 1024;
struct tTextsEntry {
    unsigned short key;
    unsigned char sub;  // 0 when the line has none
    char text[TEXTS_ENTRY_CHARS + 1];
};
struct tTextsTable {
    tTextsEntry entry[TEXTS_ENTRIES];
    int count;
    int dropped;  // entries that did not fit
    int found;    // 1 when the file was read
};
// Empties `table` and fills it from `fileName`; 1 when the file cannot be
// opened (the table stays empty), 0 otherwise.
int loadTextsFile(const char* fileName, tTextsTable* table);
// The text of KEY and SUB, or null when the table has none.
const char* textsEntry(const tTextsTable* table, unsigned key, unsigned sub = 0);

/* ---- screens/diagnostics_screens.cpp ------------------------------------ */

// The options panel's row of the diagnostics, drawn under its seven rows of options.
void drawDiagnosticsOption();
// The diagnostics panel: its rows, one per service, and its prompt.
struct tDiagnosticsRow {
    int key;
    TextId text;
};
void viewDiagnosticsPanel(const tDiagnosticsRow* rows, int count);
// A line of the work area (columns 3-78) blanked and then written from
// column x; text cut at the frame.
void drawWorkLine(int x, int y, const char* text, int color);
// The prompt row's 70 columns blanked and `text` written there.
void drawPromptLine(const char* text, int color);
// A prompt with what the user has typed behind it, in light green.
void drawEntryPrompt(const char* prompt, const char* typed);
// Two rows of a notice from row y: the first white (light red when it tells
// a failure), the second, its detail, grey.
void drawNoticeLines(int y, const char* first, const char* second, bool failed);

/* ---- app/diagnostics_menu.cpp ------------------------------------------- */

// The menu's option of the diagnostics panel.
const int DIAGNOSTICS_OPTION = '8';
// The panel drawn, on the call that chose the option.
void openDiagnostics();
// One keep-alive cycle of the diagnostics: the panel, or the service in
// progress, with at most one key. Sets *option to OPTION_DRAW when the user
// goes back to the options; -1 when the module stopped answering.
int diagnosticsMenu(const tEcuData& data, int* option);
// What a service's step gets besides a key: its first call, and a cycle
// without a key.
const int SERVICE_START = -1;
const int SERVICE_NO_KEY = -2;
// What a step gives back.
enum {
    SERVICE_GOING_ON,
    SERVICE_DONE,        // back to the diagnostics panel
    SERVICE_LINK_LOST,   // the module stopped answering
};
// The keys of a service, with extended keys decoded: an arrow or page key
// comes as KEY_EXTENDED_BASE + its scan code, all other keys as they are.
const int KEY_EXTENDED_BASE = 0x100;
// The keys that leave a panel, here as at the options: Escape, "Q", "q".
bool isLeaveKey(int key);
// A number being typed into `typed` (room for `digits` + 1): a digit is
// added while there is room, Backspace takes one back. False for any other
// key, which is the caller's.
bool editNumber(char* typed, int digits, int key);
// Record `number` (DESHnnnn.txt, its name into `name`) read for a panel of
// `kind` on the module `data` identifies: true with it in *record; false
// with `line` (room for `size`) telling why not, from the panel's texts:
// `refused`, by readUndoRecord's outcome, each text taking the record's
// name and then the part number it names.
struct tUndoRecord;
bool undoRecordForPanel(int number, int kind, const tEcuData& data, const char* (*text)(int),
                        const int* refused, tUndoRecord* record, char* name, char* line, int size);
// Loads the texts files of the diagnostics; called once at start.
void loadDiagnosticsTexts();
extern tTextsTable faultTexts;     // "faults.046": fault code descriptions
extern tTextsTable groupTexts;     // "groups.046": measuring group and field labels
extern tTextsTable actuatorTexts;  // "actuators.046": the output tests' actuator names

/* ---- obd/fault_memory.cpp ----------------------------------------------- */

// The module's fault memory: a read (title 0x07) is answered by 0xFC blocks
// of up to four entries [code high, code low, status], each acknowledged
// with 0x09 until the module sends 0x09; the single entry FF FF 88 means no
// fault is stored. A clear (title 0x05) is answered 0x09 (done), 0x0A
// (refused), or by 0xFC blocks of the faults that remain, read as a read's.
const int MAX_FAULTS = 64;
struct tFault {
    unsigned code;  // five digits, 0-65535
    int status;     // elaboration in bits 0-6, bit 7 intermittent
};
struct tFaultMemory {
    tFault fault[MAX_FAULTS];
    int count;     // faults kept
    int overflow;  // faults reported beyond MAX_FAULTS
};
enum {
    FAULTS_READ,      // the memory as the module holds it (cleared: the faults left)
    FAULTS_CLEARED,   // clear answered 0x09: nothing said of what remains
    FAULTS_REFUSED,   // 0x0A: the module does not offer the service
    FAULTS_DAMAGED,   // an answer damaged or out of step: nothing of it is kept
    FAULTS_LOST,      // the module stopped answering
};
// Both start and end on the program's turn; `memory` is filled only with
// FAULTS_READ and emptied otherwise.
int readFaultMemory(tFaultMemory* memory);
int clearFaultMemory(tFaultMemory* memory);
const int FAULT_INTERMITTENT = 0x80;
const int FAULT_ELABORATION = 0x7F;

/* ---- obd/fault_elaborations.cpp ----------------------------------------- */

// The standard elaboration of a fault status (bits 0-6), in the language
// shown; null for a number the table lacks.
const char* faultElaboration(int elaboration);

/* ---- screens/fault_screens.cpp ------------------------------------------ */

// The fault memory on the work area: a heading on row 10, then two rows a
// fault from row 12 (code and description; elaboration and whether it is
// intermittent), FAULTS_PER_PAGE of them from `first` on; the count and the
// keys on the prompt row.
const int FAULTS_PER_PAGE = 5;
void viewFaultList(const tFaultMemory* memory, int first, const char* heading);
// A notice of the fault services, alone on the work area, and a prompt.
enum {
    FAULT_TEXT_READING,
    FAULT_TEXT_CLEARING,
    FAULT_TEXT_HEADING,
    FAULT_TEXT_NONE,
    FAULT_TEXT_ASK_CLEAR,
    FAULT_TEXT_NOT_CLEARED,
    FAULT_TEXT_READ_REFUSED,
    FAULT_TEXT_CLEAR_REFUSED,
    FAULT_TEXT_DAMAGED,
    FAULT_TEXT_CLEAR_DAMAGED,
    FAULT_TEXT_REREAD_DAMAGED,
    FAULT_TEXT_ANY_KEY,
    FAULT_TEXT_NO_DESCRIPTION,
    FAULT_TEXT_INTERMITTENT,
    FAULT_TEXT_CLEARED_NONE,
    FAULT_TEXT_CLEARED_SOME,
    FAULT_TEXT_OVERFLOW,
    FAULT_TEXT_COUNT,
};
void viewFaultNotice(int text, int prompt);
// Each panel text in the catalogue, by the panel\'s number for it.
extern const TextId faultScreenTexts[FAULT_TEXT_COUNT];
const char* faultText(int text);

/* ---- obd/measuring_values.cpp ------------------------------------------- */

// A measuring group read: title 0x29 [group], answered by 0xE7 with up to
// four triplets [formula, a, b]; or, by some modules, first by 0x02 (a
// header of the same triplets) and then, at each later read of the group,
// by 0xF4 with one b a field, taken with the header's formula and a; 0x0A
// when the module has no such group, 0x09 when the group is empty. The
// request goes out 60 ms after the module's block, where the acknowledge
// would, and starts and ends on the program's turn.
const int GROUP_FIELDS = 4;
struct tMeasure {
    int formula;
    int a;
    int b;
};
struct tGroupReading {
    int group;
    int count;  // fields, 1-4
    tMeasure field[GROUP_FIELDS];
};
enum {
    GROUP_READ,
    GROUP_EMPTY,    // 0x09
    GROUP_MISSING,  // 0x0A: no such group
    GROUP_DAMAGED,  // damaged, out of step, or a body without its header: nothing kept
    GROUP_LOST,     // the module stopped answering
};
int readGroup(int group, tGroupReading* reading);
// The header of a 0x02/0xF4 module is forgotten (a new view, a new link).
void forgetGroupHeader();

/* ---- obd/measuring_formulas.cpp ----------------------------------------- */

// A measured value as the formula table decodes it: a number with its unit
// and decimals, a text (bits, characters, a time, cold or warm), or, for a
// formula the table lacks, the raw "F=NN a=.. b=..". Never a guess.
enum { VALUE_NUMBER, VALUE_TEXT, VALUE_RAW };
struct tMeasureValue {
    int kind;
    double number;   // VALUE_NUMBER
    int decimals;    // VALUE_NUMBER
    char text[24];   // every kind: the value as the screen shows it
    const char* unit;  // "" for none
};
void decodeMeasure(const tMeasure& measure, tMeasureValue* value);
// Whether the table has `formula`, for the docs' and tests' lists.
bool formulaKnown(int formula);

/* ---- obd/recording_file.cpp --------------------------------------------- */

// The measuring view's recording: a CSV file of its own, never one that was
// there (the name claimed whole, "med0001.csv" on, beside the backups), a
// header line and then one line a field per reading, written through the
// disk writer, which never holds up the link.
const int RECORDING_NAME_CHARS = 12;
// Claims the next free name into `name`; false, with errno, when none can
// be made.
bool openRecording(char* name);
// Appends a reading taken at `ms`, a line a field (`values` decoded from
// `reading`); false, with errno, once a write failed.
bool recordReading(long ms, const tGroupReading& reading, const tMeasureValue* values);
// Hands the rest to the disk and closes, without waiting; false, with
// errno, when a write already failed.
bool closeRecording();
bool recordingOpen();
// The recording, open or being closed, met a write the disk refused: true,
// with errno.
bool recordingFailed();

/* ---- screens/measuring_screen.cpp --------------------------------------- */

// The measuring view on the work area: the group and its label on row 10
// with the readings per second, a notice on row 11, two rows a field from
// row 12 (its label; its value and unit) with the trend of its last
// TREND_READINGS readings beside them, the recording on row 20, the keys on
// row 21, and the group being typed on the prompt row.
const int TREND_READINGS = 40;
struct tTrend {
    double value[TREND_READINGS];
    int count;  // readings kept, up to TREND_READINGS
    int next;   // where the next one goes
};
void addToTrend(tTrend* trend, double value);
// The trend's glyph of reading `k` (0 the oldest shown) on its upper
// (top 1) or lower row: five levels from the lowest to the highest reading
// of those kept, in code page 437 blocks.
int trendGlyph(const tTrend* trend, int k, int top);
void viewMeasuringFrame(int group);
void drawMeasuringGroup(const tGroupReading* reading, const tMeasureValue* values,
                        const tTrend* trends);
void drawReadingRate(double perSecond);
enum {
    MEASURING_TEXT_EMPTY,
    MEASURING_TEXT_MISSING,
    MEASURING_TEXT_DAMAGED,
    MEASURING_TEXT_KEYS,
    MEASURING_TEXT_ENTRY,
    MEASURING_TEXT_RECORDING,
    MEASURING_TEXT_RECORDED,
    MEASURING_TEXT_RECORD_FAILED,
    MEASURING_TEXT_NOT_RECORDING,
    MEASURING_TEXT_RATE,
    MEASURING_TEXT_GROUP,
    MEASURING_TEXT_FIELD,
    MEASURING_TEXT_OUT_OF_RANGE,
    MEASURING_TEXT_COUNT,
};
// Each panel text in the catalogue, by the panel\'s number for it.
extern const TextId measuringTexts[MEASURING_TEXT_COUNT];
const char* measuringText(int text);
// The notice row (11): a text of the table with the group in it, or blank.
void drawMeasuringNotice(int text, int group);
void drawRecordingLine(const char* text, bool failed);
void drawGroupEntry(const char* typed);

/* ---- obd/line_exchange.cpp (the services' requests and answers) --------- */

// A service's request, sent where the keep-alive's acknowledge would go:
// the acknowledge's 60 ms pause, then the block of `title` and `count` data
// bytes. Starts and ends on the program's turn, its answer still to read.
void sendServiceRequest(int title, const unsigned char* data, int count);
// What a service's answer, read with readBlock (result: its result), was:
// its data (the title expected, and `wellFormed` by the service's rules), the
// module's 0x09 or 0x0A with no more to it, damaged (the line then drained,
// obd/line_exchange.h), or lost.
enum { ANSWER_DATA, ANSWER_DONE, ANSWER_REFUSED, ANSWER_DAMAGED, ANSWER_LOST };
int serviceAnswer(int result, bool wellFormed);

/* ---- obd/output_tests.cpp ----------------------------------------------- */

// One step of the output tests: title 0x04 [00] moves the module's next
// actuator, answered 0xF5 [id high, id low]; 0x09 when the sequence has
// ended, 0x0A when the module offers no output tests. *component is set
// with OUTPUT_STEP only.
enum { OUTPUT_STEP, OUTPUT_END, OUTPUT_NONE, OUTPUT_DAMAGED, OUTPUT_LOST };
int stepOutputTest(unsigned* component);

/* ---- obd/adaptation.cpp ------------------------------------------------- */

// An adaptation channel: read (0x21 [channel]), test (0x22 [channel, hi,
// lo]: what the module would keep) and save (0x2A [channel, hi, lo,
// workshop hi, workshop lo]), each answered 0xE6 [channel, hi, lo], or 0x0A
// when the module refuses. An answer of another channel or shape is damaged
// and never taken as a value. *value is set with ADAPTATION_VALUE only.
enum { ADAPTATION_VALUE, ADAPTATION_REFUSED, ADAPTATION_DAMAGED, ADAPTATION_LOST };
const int MAX_CHANNEL = 99;
const unsigned MAX_ADAPTATION_VALUE = 65535;
int readAdaptation(int channel, unsigned* value);
int testAdaptation(int channel, unsigned value, unsigned* wouldKeep);
int saveAdaptation(int channel, unsigned value, unsigned workshop, unsigned* answered);

/* ---- obd/coding.cpp ----------------------------------------------------- */

// The module's coding: title 0x10 [coding shifted left one bit, high and
// low byte; workshop code high, low], answered with the module's
// identification again, blocks 1 to 4 acknowledged one by one, the fourth
// carrying the coding it keeps now; 0x0A when it refuses. The part number
// must be the connected module's. With CODING_READ the fourth block is in
// `binario` (room for 50 bytes).
enum { CODING_READ, CODING_REFUSED, CODING_DAMAGED, CODING_LOST };
const unsigned MAX_CODING = 32767;
int sendCoding(unsigned coding, unsigned workshop, unsigned char* binario);

/* ---- obd/module_changes.cpp --------------------------------------------- */

// A change to the module, as the design asks of every write: the value it
// holds now read first (for the coding, the identification's), nothing
// done when it already holds the new one, the old value put in an undo
// record on the disk (the link kept meanwhile), the change sent, and the
// value read back: the outcome is what the module holds, never what was
// sent.
enum {
    CHANGE_DONE,        // read back equal to the value asked
    CHANGE_SAME,        // it held that value already: nothing sent
    CHANGE_UNCHANGED,   // read back equal to the old value (refused, or not kept)
    CHANGE_OTHER,       // read back neither the old nor the new value
    CHANGE_UNVERIFIED,  // the change went out, its read back did not come whole
    CHANGE_REFUSED,     // refused, and nothing read back (a coding)
    CHANGE_NOT_READ,    // the old value could not be read: nothing sent
    CHANGE_NO_UNDO,     // the undo record could not be written: nothing sent
    CHANGE_LOST,        // the module stopped answering
};
struct tChangeOutcome {
    int result;
    unsigned before;  // the module's value before (CHANGE_NOT_READ: none)
    unsigned after;   // as read back: CHANGE_DONE, CHANGE_UNCHANGED, CHANGE_OTHER
    int answer;       // the change's own answer: ANSWER_*
    int error;        // CHANGE_NO_UNDO: errno
};
void changeAdaptation(const tEcuData& data, int channel, unsigned value, unsigned workshop,
                      tChangeOutcome* outcome);
// With a read back, `ecuData` takes the identification's coding block, so
// that the panel and the backups show what the module holds.
void changeCoding(const tEcuData& data, unsigned coding, unsigned workshop, tChangeOutcome* outcome);
// The workshop code a change is sent with: --workshop, else the one the
// identification shows.
unsigned changeWorkshopCode(const tEcuData& data);

/* ---- obd/undo_record.cpp ------------------------------------------------ */

// The undo record of a change: what the module held before, in a text file
// a person can read (docs/undo-record.md), DESHnnnn.txt in the current
// directory, beside the backups; its name the first free one from
// DESH0001.txt, claimed without ever replacing or following what is there.
enum { UNDO_ADAPTATION, UNDO_CODING };
const int UNDO_RECORD_NAME_CHARS = 12;
const int MAX_UNDO_RECORD = 9999;
struct tUndoRecord {
    int kind;
    char partNumber[13];  // the module's, blanks at its end dropped
    int channel;          // UNDO_ADAPTATION
    unsigned value;       // the value, or the coding, before the change
    unsigned changedTo;   // what the change asked for
    unsigned workshop;    // the workshop code the module showed then
};
// Writes the record through the disk writer and returns once it is on the
// disk under its name, the link kept meanwhile; false, with errno, when it
// could not be (then there is no record).
bool writeUndoRecord(const tUndoRecord& record);
// The name and number the record written last took; "" and 0 before any.
// A write that fails leaves them as they were.
const char* undoRecordName();
int undoRecordNumber();
// Why writeUndoRecord failed, in words, by its errno: every name taken, or
// the system's reason.
const char* undoRecordReason(int error);
// Reads record number `number` (DESHnnnn.txt). UNDO_READ_OK when it is
// whole, of the kind asked and, with `data`, made on the module `data`
// identifies; else why not.
enum {
    UNDO_READ_OK,
    UNDO_READ_MISSING,
    UNDO_READ_MALFORMED,
    UNDO_READ_OTHER_KIND,
    UNDO_READ_OTHER_MODULE,
    UNDO_READ_OUTCOMES,
};
int readUndoRecord(int number, int kind, const tEcuData* data, tUndoRecord* record);
// The part number of the module `data` identifies as a record names it,
// into `part` (room as tUndoRecord's): blanks at its end dropped, cut to
// the record's room. The record made and the check that a record read is
// of this module both take it so.
void undoRecordPart(const tEcuData& data, char* part);
void undoRecordFileName(int number, char* name);
// What a killed run left half written of a record, removed at the start.
void removeStaleUndoRecordTemporaries();

/* ---- screens/output_test_screen.cpp ------------------------------------- */

// The output tests on the work area: the warning and the question, then the
// steps (the ids of the last OUTPUT_STEPS_SHOWN, kept in a ring of that
// size: step k at ids[k % OUTPUT_STEPS_SHOWN]), a notice and the keys.
const int OUTPUT_STEPS_SHOWN = 8;
enum {
    OUTPUT_TEXT_HEADING,
    OUTPUT_TEXT_WARNING,
    OUTPUT_TEXT_WARNING_2,
    OUTPUT_TEXT_QUESTION,
    OUTPUT_TEXT_NOT_STARTED,
    OUTPUT_TEXT_STEP,
    OUTPUT_TEXT_NO_NAME,
    OUTPUT_TEXT_KEYS,
    OUTPUT_TEXT_END,
    OUTPUT_TEXT_NONE,
    OUTPUT_TEXT_DAMAGED,
    OUTPUT_TEXT_ANY_KEY,
    OUTPUT_TEXT_ASKING,
    OUTPUT_TEXT_GOES_ON,
    OUTPUT_TEXT_COUNT,
};
// Each panel text in the catalogue, by the panel\'s number for it.
extern const TextId outputTestTexts[OUTPUT_TEXT_COUNT];
const char* outputTestText(int text);
void viewOutputTestQuestion();
void drawOutputTestSteps(const unsigned* ids, int count);
// The notice row (21), and `prompt` (an OUTPUT_TEXT_) on the prompt row.
void drawOutputTestNotice(const char* text, bool failed, int prompt);

/* ---- screens/adaptation_screen.cpp -------------------------------------- */

// The adaptation on the work area: the heading, the channel's three rows,
// a notice of two rows and the keys; the entries on the prompt row
// (drawEntryPrompt).
enum {
    ADAPTATION_TEXT_HEADING,
    ADAPTATION_TEXT_CHANNEL,
    ADAPTATION_TEXT_STORED,
    ADAPTATION_TEXT_TESTED,
    ADAPTATION_TEXT_TEST_REFUSED,
    ADAPTATION_TEXT_KEYS,
    ADAPTATION_TEXT_KEYS_2,
    ADAPTATION_TEXT_ENTER_CHANNEL,
    ADAPTATION_TEXT_ENTER_VALUE,
    ADAPTATION_TEXT_ENTER_UNDO,
    ADAPTATION_TEXT_QUESTION,
    ADAPTATION_TEXT_READING,
    ADAPTATION_TEXT_NO_CHANNEL,
    ADAPTATION_TEXT_DAMAGED,
    ADAPTATION_TEXT_NOT_TESTED,
    ADAPTATION_TEXT_NOT_SAVED,
    ADAPTATION_TEXT_SAVING,
    ADAPTATION_TEXT_DONE,
    ADAPTATION_TEXT_SAME,
    ADAPTATION_TEXT_UNCHANGED,
    ADAPTATION_TEXT_OTHER,
    ADAPTATION_TEXT_UNVERIFIED,
    ADAPTATION_TEXT_NOT_READ,
    ADAPTATION_TEXT_NO_UNDO,
    ADAPTATION_TEXT_UNDO_KEPT,
    ADAPTATION_TEXT_REFUSED_KEPT,
    ADAPTATION_TEXT_CLAIMED_KEPT,
    ADAPTATION_TEXT_UNDO_MISSING,
    ADAPTATION_TEXT_UNDO_MALFORMED,
    ADAPTATION_TEXT_UNDO_CODING,
    ADAPTATION_TEXT_UNDO_OTHER_MODULE,
    ADAPTATION_TEXT_UNDO_LOADED,
    ADAPTATION_TEXT_OUT_OF_RANGE,
    ADAPTATION_TEXT_COUNT,
};
// Each panel text in the catalogue, by the panel\'s number for it.
extern const TextId adaptationTexts[ADAPTATION_TEXT_COUNT];
const char* adaptationText(int text);
void viewAdaptationFrame(const char* heading);
void drawAdaptationValues(const char* channel, const char* stored, const char* tested);
void drawAdaptationNotice(const char* first, const char* second, bool failed);

/* ---- screens/coding_screen.cpp ------------------------------------------ */

// The coding on the work area: the heading, the coding and workshop code,
// a notice of two rows and the keys; the entries on the prompt row.
enum {
    CODING_TEXT_HEADING,
    CODING_TEXT_CURRENT,
    CODING_TEXT_WORKSHOP,
    CODING_TEXT_KEYS,
    CODING_TEXT_ENTER,
    CODING_TEXT_ENTER_UNDO,
    CODING_TEXT_QUESTION,
    CODING_TEXT_OUT_OF_RANGE,
    CODING_TEXT_NOT_CODED,
    CODING_TEXT_CODING,
    CODING_TEXT_DONE,
    CODING_TEXT_SAME,
    CODING_TEXT_UNCHANGED,
    CODING_TEXT_OTHER,
    CODING_TEXT_REFUSED,
    CODING_TEXT_UNVERIFIED,
    CODING_TEXT_NO_UNDO,
    CODING_TEXT_UNDO_KEPT,
    CODING_TEXT_UNDO_MISSING,
    CODING_TEXT_UNDO_MALFORMED,
    CODING_TEXT_UNDO_ADAPTATION,
    CODING_TEXT_UNDO_OTHER_MODULE,
    CODING_TEXT_UNDO_LOADED,
    CODING_TEXT_COUNT,
};
// Each panel text in the catalogue, by the panel\'s number for it.
extern const TextId codingTexts[CODING_TEXT_COUNT];
const char* codingText(int text);
void viewCodingFrame(const char* current, const char* workshop);
void drawCodingNotice(const char* first, const char* second, bool failed);
