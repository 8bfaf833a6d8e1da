// The PC keyboard as getch and kbhit see it: a queue of key codes, where an
// extended key is two codes, 0 and then its scan code. Under the virtual
// machine the queue is a script of keys each due at a virtual time; under
// the real machine it is filled from the terminal, and getch sleeps in the
// clock's wait with the terminal watched too until a key comes.
//
// A paste is text, never keys: it stands in the queue in its place, kbhit
// and getch pass over it (anywhere but a name entry it acts as nothing),
// and only takePaste, which a name entry calls, gives its text. A paste
// that kbhit reads itself waits for the next look: a name entry calls
// takePaste, then kbhit, and the paste may come between the two.
//
// No key acts unseen. While the terminal cannot show the screen (smaller
// than 80x25, the request to enlarge it in its place) every key read but
// Escape is dropped, a paste too, and so is what was typed meanwhile and is
// still unread when the screen comes back (a splash reads no keys); while
// the platform's notice covers the prompt row, a key read takes the notice
// away and is dropped, unless it is Escape. Ctrl-C is a signal, not a key:
// it acts as ever. The virtual machine's screen is always shown.
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "platform/event_clock.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/screen_notice.h"
#include "platform/terminal.h"
#include "platform/typed_character.h"

namespace pc {
namespace {

// A paste's place among the codes.
const int PASTE = -1;

struct ScriptedKey {
    Micros due;
    int code;           // PASTE for a paste
    std::string paste;  // its text
};

bool realKeys = false;
std::deque<ScriptedKey> script;

// Codes read from the terminal but not yet taken (kbhit looks ahead; the
// second half of an extended key waits here), or one paste.
int pending[16];
int pendingCount = 0;
char pendingPaste[PASTE_KEPT + 1];
// The paste in the queue has not yet been there at a look (takePaste's).
bool pasteUnoffered = false;

void pushPending(int code) {
    if (pendingCount < static_cast<int>(sizeof pending / sizeof pending[0]))
        pending[pendingCount++] = code;
}

int popPending() {
    int code = pending[0];
    for (int i = 1; i < pendingCount; ++i) pending[i - 1] = pending[i];
    --pendingCount;
    return code;
}

// Whether a key read from the terminal may act: only Escape while the
// screen is not seen.
bool actsSeen(TerminalKey kind, int code) {
    const bool escape = kind == TerminalKey::Plain && code == keys::ESCAPE;
    if (!terminalShowsScreen()) return escape;
    if (noticeShown()) {
        dismissNotice();
        return escape;
    }
    return true;
}

// Moves what the terminal has now into the queue; true when it holds a key
// or a paste.
bool collectTerminalKeys() {
    if (pendingCount > 0) return true;
    for (;;) {
        int code = 0;
        const TerminalKey k = terminalReadKey(code);
        if (k == TerminalKey::None) return false;
        if (!actsSeen(k, code)) continue;
        if (k == TerminalKey::Paste) {
            std::snprintf(pendingPaste, sizeof pendingPaste, "%s", terminalPaste());
            pushPending(PASTE);
            pasteUnoffered = true;
            return true;
        }
        if (k == TerminalKey::Extended) pushPending(0);
        pushPending(code);
        return true;
    }
}

// True when a key stands next; a paste before it, which nobody asked for,
// is passed over, but one read just now waits for the next look when
// `keepNewPaste` (kbhit's).
bool collectKeys(bool keepNewPaste) {
    while (collectTerminalKeys()) {
        if (pending[0] != PASTE) return true;
        if (keepNewPaste && pasteUnoffered) {
            pasteUnoffered = false;
            return false;
        }
        popPending();
    }
    return false;
}

int realGetch() {
    for (;;) {
        atWaitingPoint();
        if (collectKeys(false)) return popPending();
        terminalAwaitKey();
    }
}

// The virtual user asked when the script has run out (tools' sessions).
void (*userTyping)() = nullptr;

void askUser() {
    if (script.empty() && userTyping != nullptr) userTyping();
}

// True when a scripted key is due; pastes due before it are passed over.
bool scriptedKeyDue() {
    for (;;) {
        askUser();
        if (script.empty() || script.front().due > eventClock().now()) return false;
        if (script.front().code != PASTE) return true;
        script.pop_front();
    }
}

int virtualGetch() {
    atWaitingPoint();
    for (;;) {
        askUser();
        if (script.empty()) throw KeyScriptExhausted{};
        // Events due meanwhile (module bytes) run while the program waits.
        eventClock().waitUntil(script.front().due, {}, "getch (the key script)");
        const int code = script.front().code;
        script.pop_front();
        if (code != PASTE) return code;
    }
}

int copyPaste(const char* from, char* text, int size) {
    if (size <= 0) return 0;
    std::snprintf(text, static_cast<std::size_t>(size), "%s", from);
    return static_cast<int>(std::strlen(text));
}

}  // namespace

int getch() { return realKeys ? realGetch() : virtualGetch(); }

int kbhit() {
    if (realKeys) {
        atWaitingPoint();
        return collectKeys(true) ? 1 : 0;
    }
    return scriptedKeyDue() ? 1 : 0;
}

int takePaste(char* text, int size) {
    if (realKeys) {
        atWaitingPoint();
        if (!collectTerminalKeys() || pending[0] != PASTE) return -1;
        popPending();
        pasteUnoffered = false;
        return copyPaste(pendingPaste, text, size);
    }
    askUser();
    if (script.empty() || script.front().code != PASTE || script.front().due > eventClock().now())
        return -1;
    const int n = copyPaste(script.front().paste.c_str(), text, size);
    script.pop_front();
    return n;
}

void scriptKey(Micros at, int key) { script.push_back(ScriptedKey{at, key, {}}); }

void scriptText(Micros at, const char* text) {
    for (const char* p = text; *p; ++p) scriptKey(at, static_cast<unsigned char>(*p));
}

void scriptExtendedKey(Micros at, int scanCode) {
    scriptKey(at, 0);
    scriptKey(at, scanCode);
}

void scriptPaste(Micros at, const char* text) {
    // What the terminal's decoder keeps of a paste.
    std::string kept;
    for (const char* p = text; *p && static_cast<int>(kept.size()) < PASTE_KEPT; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (isTextCode(c)) kept += static_cast<char>(c);
    }
    script.push_back(ScriptedKey{at, PASTE, kept});
}

bool keyScriptEmpty() { return script.empty(); }

void whenKeysRunOut(void (*user)()) { userTyping = user; }

void dropKeysTypedUnseen() {
    if (!realKeys) return;
    bool escape = false;
    int code = 0;
    for (TerminalKey k; (k = terminalReadKey(code)) != TerminalKey::None;)
        if (k == TerminalKey::Plain && code == keys::ESCAPE) escape = true;
    if (escape) pushPending(keys::ESCAPE);
}

void resetKeyboard(bool real) {
    realKeys = real;
    script.clear();
    userTyping = nullptr;
    pendingCount = 0;
    pendingPaste[0] = '\0';
    pasteUnoffered = false;
}

}  // namespace pc
