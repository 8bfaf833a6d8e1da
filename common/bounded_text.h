// Messages put together piece by piece in fixed buffers: a piece that does
// not fit is cut at the end of the buffer, never written past it.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace common {

// Appends printf-style text at `at`; once the buffer is full, `at` stays at
// its end and later pieces are dropped.
inline void appendText(char* text, int size, int& at, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

inline void appendText(char* text, int size, int& at, const char* format, ...) {
    if (at >= size - 1) return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text + at, size - at, format, args);
    va_end(args);
    if (n > 0) at = n < size - at ? at + n : size - 1;
}

}  // namespace common
