// The texts files of numbered entries: fault descriptions, measuring group
// and field labels, actuator names. One format for all (include/diagnostics.h,
// docs/texts-files.md), read through the program's text line reader
// (obd/text_lines.h) as the long coding texts are: a carriage return before
// a line feed dropped, any other one a line end, Ctrl-Z ends the file, UTF-8
// taken when the whole file is valid UTF-8.
//
// Nothing is guessed: a line that is not "KEY TEXT" or "KEY,SUB TEXT" with a
// separator is skipped whole; the text ends at its line end (not kept); a
// text longer than the entry is cut; a line longer than the line reader's
// piece is taken from its first piece and the rest skipped; a control
// character in a text (a zero byte too) becomes "?".
#include <cstring>

#include "include/diagnostics.h"
#include "obd/text_lines.h"
#include "platform/pc.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "KEY" or "KEY,SUB", then one separator that is not a digit or line end.
// The text starts behind the separator; false for any other shape.
bool parseLine(const char* line, unsigned* key, unsigned* sub, const char** text) {
    int i = 0;
    unsigned long value = 0;
    while (isDigit(line[i]) && i < 6) value = value * 10 + (unsigned)(line[i++] - '0');
    if (i == 0 || i > 5 || value > 65535) return false;
    *key = (unsigned)value;
    *sub = 0;
    if (line[i] == ',') {
        if (!isDigit(line[i + 1])) return false;
        *sub = (unsigned)(line[i + 1] - '0');
        i += 2;
    }
    const char separator = line[i];
    if (separator == '\0' || separator == '\n' || isDigit(separator) || separator == ',') return false;
    *text = line + i + 1;
    return true;
}

tTextsEntry* find(tTextsTable* table, unsigned key, unsigned sub) {
    for (int k = 0; k < table->count; k++)
        if (table->entry[k].key == key && table->entry[k].sub == sub) return &table->entry[k];
    return nullptr;
}

}  // namespace

int loadTextsFile(const char* fileName, tTextsTable* table) {
    std::memset(table, 0, sizeof *table);
    std::FILE* input = pc::openRegularFile(fileName);
    if (input == nullptr) return 1;
    table->found = 1;
    const int utf8 = isUtf8Text(input);
    char line[TEXT_LINE_CHARS + 1];
    bool atLineStart = true;
    int length;
    while ((length = readTextLine(input, line, utf8)) > 0) {
        const bool startsLine = atLineStart;
        atLineStart = line[length - 1] == '\n';
        unsigned key, sub;
        const char* text;
        if (!startsLine || !parseLine(line, &key, &sub, &text)) continue;
        tTextsEntry* entry = find(table, key, sub);
        if (entry == nullptr) {
            if (table->count == TEXTS_ENTRIES) {
                table->dropped++;
                continue;
            }
            entry = &table->entry[table->count++];
            entry->key = (unsigned short)key;
            entry->sub = (unsigned char)sub;
        }
        // The text runs to the line end, past any zero byte in it.
        int textLength = length - (int)(text - line) - (line[length - 1] == '\n');
        if (textLength > TEXTS_ENTRY_CHARS) textLength = TEXTS_ENTRY_CHARS;
        // A control character would act on the console (a bell, the cursor
        // moved back) or end the text (a zero byte), not show: "?" in its
        // place.
        for (int k = 0; k < textLength; k++)
            entry->text[k] = (unsigned char)text[k] < 0x20 ? '?' : text[k];
        entry->text[textLength] = '\0';
    }
    std::fclose(input);
    return 0;
}

const char* textsEntry(const tTextsTable* table, unsigned key, unsigned sub) {
    tTextsEntry* entry = find(const_cast<tTextsTable*>(table), key, sub);
    return entry ? entry->text : nullptr;
}
