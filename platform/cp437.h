// Code page 437, the PC's character set, as the terminal shows it: every
// byte has its own Unicode shape, and a plain ASCII stand-in for terminals
// that cannot show Unicode.
#pragma once

namespace pc {

// The Unicode code point that looks like the byte on a PC screen. 0x00 is
// shown blank with a figure space so that all 256 stay distinct.
char32_t cp437ToUnicode(unsigned char byte);
// The nearest printable ASCII character: +-| for boxes, # for shades,
// letters without their accents.
char cp437ToAscii(unsigned char byte);
// The byte whose shape is `code`, or -1 when code page 437 has none.
int unicodeToCp437(char32_t code);
// Writes `code` as UTF-8 into out (at least 5 bytes, zero-terminated) and
// returns the number of bytes.
int encodeUtf8(char32_t code, char* out);

}  // namespace pc
