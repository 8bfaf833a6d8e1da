// A user at the virtual machine's screen, for the tools that run whole
// sessions of the program (fault-matrix, signal-matrix): whenever the
// program has taken every key typed so far, the user looks at the screen and
// types what that screen asks for, a moment later, as a person would. So a
// session follows its plan whatever a fault does to the flow: a lost link
// shows its panel and is answered, the main menu gets a second connection or
// "q", and keys are never typed into an operation that would discard them.
// With SESSION_USER_TRACE set, each look at the screen is told on stderr.
#pragma once

#include <string>
#include <vector>

#include "platform/event_clock.h"

namespace session {

struct Operation {
    int key;           // the option at the comfort menu: '1' .. '8'
    std::string name;  // the file name typed for '1' and '2'; for '8', the
                       // diagnostics panel's keys taken in turn
};
// Option '8', the diagnostics, its keys as the operation names them: "1"
// the fault memory read, "2" cleared ("s"), "3" the measuring view,
// recording (R) until RECORDED_READINGS readings are in the file; "4" the
// whole output test sequence, "5" adaptation channel 1 saved as 3, "6" the
// coding 00300; then back to the options.
const int RECORDED_READINGS = 5;

struct Plan {
    std::vector<Operation> operations;
    int connections = 2;              // then "q" at the main menu
    pc::Micros think = 200 * 1000;    // from seeing a screen to its key
};

// What the user saw, with the virtual times of the first sightings.
struct Seen {
    pc::Micros lostPanel = -1;    // TX_LINK_LOST or TX_NO_ANSWER
    pc::Micros mainMenuAgain = -1;  // the main menu after the first connection began
    int operationsChosen = 0;
    // Every fault list the diagnostics showed: its rows 10-21, as text.
    std::vector<std::string> faultLists;
    // The diagnostics' changes the screen told as done (TX_ADAPTATION_DONE,
    // TX_CODING_DONE), whatever value it named.
    bool adaptationSaved = false;
    bool codingDone = false;
};

// Starts the user on the machine's keyboard (call after startVirtualMachine).
void startUser(const Plan& plan);
const Seen& seen();

// The whole screen as text, row after row.
std::string screenText();

// Whether `text` holds what the catalogue's printf `format` makes, its
// literal pieces in order: then the values between them into `values`, the
// last one to the text's end (its blanks left out) when the format ends
// with a conversion.
bool valuesIn(const std::string& text, const char* format, std::vector<std::string>& values);

}  // namespace session
