// Code page 437 as the terminal shows it.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <cwctype>
#include <set>
#include <string>

#include "platform/cp437.h"

namespace {

TEST(Cp437, SpotChecks) {
    struct Case {
        unsigned char byte;
        char32_t unicode;
        char ascii;
    };
    // The ASCII substitutes keep only the rough shape: corners and junctions become +, accented
    // letters lose their accent, and 0x01 becomes a full stop.
    const Case cases[] = {
        {0x01, U'\u263A', '.'}, {0x20, U' ', ' '},      {0x41, U'A', 'A'},
        {0x7F, U'\u2302', '^'}, {0xA0, U'\u00E1', 'a'}, {0xA2, U'\u00F3', 'o'},
        {0xA4, U'\u00F1', 'n'}, {0xA5, U'\u00D1', 'N'}, {0xA1, U'\u00ED', 'i'},
        {0x82, U'\u00E9', 'e'}, {0xA3, U'\u00FA', 'u'}, {0xB1, U'\u2592', '#'},
        {0xC9, U'\u2554', '+'}, {0xBB, U'\u2557', '+'}, {0xC8, U'\u255A', '+'},
        {0xBC, U'\u255D', '+'}, {0xCD, U'\u2550', '-'}, {0xBA, U'\u2551', '|'},
        {0xDA, U'\u250C', '+'}, {0xBF, U'\u2510', '+'}, {0xC0, U'\u2514', '+'},
        {0xD9, U'\u2518', '+'}, {0xC4, U'\u2500', '-'}, {0xB3, U'\u2502', '|'},
        {0xCC, U'\u2560', '+'}, {0xB9, U'\u2563', '+'}, {0xC3, U'\u251C', '+'},
        {0xB4, U'\u2524', '+'}, {0xDB, U'\u2588', '#'}, {0xE1, U'\u00DF', 'B'},
        {0xFE, U'\u25A0', '#'}, {0xFF, U'\u00A0', ' '},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<unsigned>(pc::cp437ToUnicode(c.byte)), static_cast<unsigned>(c.unicode))
            << std::hex << int(c.byte);
        EXPECT_EQ(pc::cp437ToAscii(c.byte), c.ascii) << std::hex << int(c.byte);
    }
}

#ifndef _WIN32  // the C library's own idea of the shapes, as on Linux
TEST(Cp437, AllCodesHaveDistinctPrintableShapes) {
    // iswprint and wcwidth answer by the current locale; in the default C locale they would turn
    // down shapes outside ASCII.
    ASSERT_TRUE(std::setlocale(LC_ALL, "C.UTF-8")) << "needs the C.UTF-8 locale";
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        const char32_t u = pc::cp437ToUnicode(static_cast<unsigned char>(b));
        EXPECT_TRUE(std::iswprint(static_cast<wint_t>(u))) << std::hex << b;
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(u)), 1) << "one cell wide: " << std::hex << b;
        // No two bytes may share a shape, or the way back in the next check could give just one of
        // them.
        EXPECT_TRUE(seen.insert(u).second) << "shared shape at " << std::hex << b;
        EXPECT_EQ(pc::unicodeToCp437(u), b) << std::hex << b;
        const char a = pc::cp437ToAscii(static_cast<unsigned char>(b));
        // The substitute must be printable ASCII even for the control codes below 0x20.
        EXPECT_TRUE(a >= 0x20 && a < 0x7F) << std::hex << b;
    }
    EXPECT_EQ(pc::unicodeToCp437(U'\u20AC'), -1) << "the euro sign is not in the code page";
}
#endif

TEST(Cp437, Utf8Encoding) {
    struct Case {
        char32_t code;
        std::string utf8;
    };
    const Case cases[] = {
        {U'A', "A"}, {U'\u00F1', "\xC3\xB1"}, {U'\u2554', "\xE2\x95\x94"},
        {U'\U0001F600', "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        // The longest sequence is four bytes, and encodeUtf8 writes a null behind it.
        char out[5];
        const int n = pc::encodeUtf8(c.code, out);
        EXPECT_EQ(std::string(out, n), c.utf8);
        EXPECT_EQ(out[n], '\0');
    }
}

TEST(Cp437, Utf8DecodingAndItsByte) {
    struct Case {
        std::string utf8;
        long code;  // -1: not valid UTF-8
        int byte;
    };
    // Three of the bad rows have well-formed bits and fail only by their number: E0 81 81 would
    // give 0x41, which fits in one byte; ED A0 80 gives 0xD800, a surrogate; F4 90 80 80 gives
    // 0x110000, one past the last code point.
    const Case cases[] = {
        {"A", 'A', 'A'},
        {"\xC3\xB1", 0xF1, 0xA4},                // n with tilde
        {"\xE2\x95\x94", 0x2554, 0xC9},          // a box corner
        {"\xE2\x82\xAC", 0x20AC, '?'},           // the euro sign: no such byte
        {"\xF0\x9F\x98\x80", 0x1F600, '?'},
        {"\xC3\x28", -1, '?'},                   // bad continuation byte
        {"\xE0\x81\x81", -1, '?'},               // overlong
        {"\xED\xA0\x80", -1, '?'},               // a surrogate
        {"\xF4\x90\x80\x80", -1, '?'},           // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.utf8.data());
        const int length = static_cast<int>(c.utf8.size());
        // The length comes from the lead byte alone, so the broken sequences still report their
        // full length here and fail only in decodeUtf8.
        EXPECT_EQ(pc::utf8SequenceLength(bytes[0]), length);
        EXPECT_EQ(pc::decodeUtf8(bytes, length), c.code);
        // A ? stands both for a valid character with no byte in the code page and for a broken
        // sequence; decodeUtf8 tells them apart.
        EXPECT_EQ(pc::utf8ToCp437(bytes, length), c.byte);
    }
    // None of these can start a sequence: 0x80 and 0xBF are continuation bytes, 0xC0 and 0xC1
    // would only begin overlong forms, 0xF5 would go beyond U+10FFFF, and 0xFF occurs nowhere in
    // UTF-8.
    for (int lead : {0x80, 0xBF, 0xC0, 0xC1, 0xF5, 0xFF}) EXPECT_EQ(pc::utf8SequenceLength(lead), 0) << lead;
}

}  // namespace
