// Cell-by-cell comparisons against the console model; a failure names the
// first differing cell and appends the whole screen.
#include "support/screen_expect.h"

#include <cstdio>

#include "platform/machine.h"

namespace testpc {
namespace {

std::string cellName(int x, int y, const pc::Cell& cell) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d) holds 0x%02X attr %d", x, y, cell.ch, cell.attr);
    return text;
}

}  // namespace

std::string screenTextAt(int x, int y, int length) {
    std::string text;
    for (int i = 0; i < length; i++) text += static_cast<char>(pc::screenCell(x + i, y).ch);
    return text;
}

::testing::AssertionResult screenText(int x, int y, const std::string& text, int attr) {
    for (std::size_t i = 0; i < text.size(); i++) {
        const int cx = x + static_cast<int>(i);
        const pc::Cell cell = pc::screenCell(cx, y);
        const unsigned char want = static_cast<unsigned char>(text[i]);
        if (cell.ch != want || (attr != ANY_ATTR && cell.attr != attr)) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "0x%02X attr %d", want, attr);
            return ::testing::AssertionFailure()
                   << "text \"" << text << "\" at (" << x << "," << y << "): "
                   << cellName(cx, y, cell) << ", expected " << expected << "\nfound \""
                   << screenTextAt(x, y, static_cast<int>(text.size())) << "\"\n"
                   << pc::screenDump();
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult screenFill(int x, int y, int width, int height, unsigned char ch,
                                      int attr) {
    for (int row = y; row < y + height; row++)
        for (int col = x; col < x + width; col++) {
            const pc::Cell cell = pc::screenCell(col, row);
            if (cell.ch != ch || cell.attr != attr) {
                char expected[64];
                std::snprintf(expected, sizeof expected, "0x%02X attr %d", ch, attr);
                return ::testing::AssertionFailure()
                       << "fill of " << width << "x" << height << " at (" << x << "," << y
                       << "): " << cellName(col, row, cell) << ", expected " << expected << "\n"
                       << pc::screenDump();
            }
        }
    return ::testing::AssertionSuccess();
}

void expectText(int x, int y, const std::string& text, int attr) {
    EXPECT_TRUE(screenText(x, y, text, attr));
}

void expectTexts(std::initializer_list<ScreenText> texts) {
    for (const ScreenText& t : texts) EXPECT_TRUE(screenText(t.x, t.y, t.text, t.attr));
}

void expectFill(int x, int y, int width, int height, unsigned char ch, int attr) {
    EXPECT_TRUE(screenFill(x, y, width, height, ch, attr));
}

}  // namespace testpc
