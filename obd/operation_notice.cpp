// The outcome of the last operation that talked to the module, kept until
// the comfort menu has shown it and the user has pressed a key: a first
// line for the prompt row and an optional second one for a free row of the
// work area. Both are code page 437 text.
#include <cstdio>

#include "include/vantaro.h"

namespace {

char notice[300];
char detail[300];
bool failure;

}  // namespace

const char* operationNotice() { return notice; }

const char* operationDetail() { return detail; }

bool operationFailed() { return failure; }

void setOperationNotice(const char* line, const char* second, bool failed) {
    failure = failed;
    // Either text may be the one kept (a caller adding to the detail).
    if (line != notice) std::snprintf(notice, sizeof notice, "%s", line);
    if (second != detail) std::snprintf(detail, sizeof detail, "%s", second ? second : "");
}

void clearOperationNotice() {
    notice[0] = '\0';
    detail[0] = '\0';
    failure = false;
}
