/*
 * Decodes, checks, walks and encodes UTF-8 held in a String. WellFormedLength alone decides what a
 * sequence is, and Next turns its answer into a character and a step forward. CharacterStart,
 * NextStart, Length and OffsetOf all step with Next, so they agree on where characters begin,
 * stray bytes included. None of them keeps an index: each walks from the start of the text, so its
 * cost grows with the offset.
 */
#include "core/Utf8.h"

namespace utf8 {

namespace {

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the well-formed sequence at `position` (1 to 4), or 0.
size_t SequenceLength(const String& text, size_t position)
{
    return WellFormedLength(reinterpret_cast<const unsigned char*>(text.c_str()) + position,
                            text.length() - position);
}

} // namespace

size_t WellFormedLength(const unsigned char* bytes, size_t left)
{
    if (left == 0)
        return 0;
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    // The second byte's range rules out overlong forms, surrogates and
    // values beyond U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 A0 80 is U+0800, the first character that needs three bytes, and ED 9F BF is U+D7FF,
        // the last before the surrogates.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 90 80 80 is U+10000 and F4 8F BF BF is U+10FFFF, the two ends of the four-byte range.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The count is tested first, so a sequence cut off by the end of the text is refused before
    // its missing bytes are read.
    if (left < length || bytes[1] < low || bytes[1] > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (!IsContinuation(bytes[i]))
            return 0;
    return length;
}

char32_t Next(const String& text, size_t& position)
{
    // A zero byte within the text also yields 0 but moves the position, so loops must test the
    // position and not the character.
    if (position >= text.length())
        return 0;
    const size_t length = SequenceLength(text, position);
    const auto at = [&](size_t i) { return char32_t(static_cast<unsigned char>(text[position + i])); };
    char32_t c = at(0);
    if (length == 0) {
        // A stray byte: its Latin-1 character.
        ++position;
        return c;
    }
    if (length > 1) {
        // Indexed by sequence length, this keeps the lead byte's payload bits. For E2 82 AC, 0xE2
        // leaves 2, the next byte makes it 0x82 and the last 0x20AC.
        static const char32_t kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
        c &= kLeadBits[length];
        for (size_t i = 1; i < length; ++i)
            c = (c << 6) | (at(i) & 0x3F);
    }
    position += length;
    return c;
}

bool IsWellFormed(const String& text)
{
    for (size_t position = 0; position < text.length();) {
        const size_t length = SequenceLength(text, position);
        if (length == 0)
            return false;
        position += length;
    }
    return true;
}

String Repaired(const String& text)
{
    String repaired;
    for (size_t position = 0; position < text.length();) {
        const size_t length = SequenceLength(text, position);
        if (length != 0) {
            repaired += text.substr(position, length);
            position += length;
        } else {
            // Byte 0xE9 alone becomes C3 A9. Encode's empty answer for 0 cannot occur here, since
            // a zero byte is a well-formed sequence of length 1.
            repaired += Encode(char32_t(static_cast<unsigned char>(text[position++])));
        }
    }
    return repaired;
}

size_t CharacterStart(const String& text, size_t position)
{
    if (position >= text.length())
        return text.length();
    // Sequences are found from the start: a byte that looks like a
    // continuation may be a character of its own.
    size_t start = 0;
    // Next moves at least one byte while `at` is inside the text, so the loop ends. With a
    // three-byte character first, position 2 gives 0 and position 3 gives 3.
    for (size_t at = 0; at <= position;) {
        start = at;
        Next(text, at);
    }
    return start;
}

size_t PreviousStart(const String& text, size_t position)
{
    if (position == 0)
        return 0;
    if (position > text.length())
        position = text.length();
    // A position inside a character gives the start of that same character, not of the one before
    // it.
    return CharacterStart(text, position - 1);
}

size_t NextStart(const String& text, size_t position)
{
    // Starting from the character's first byte keeps Next from reading a continuation byte as a
    // stray one when `position` lies inside a sequence.
    size_t at = CharacterStart(text, position);
    Next(text, at);
    return at;
}

size_t Length(const String& text)
{
    size_t count = 0;
    for (size_t at = 0; at < text.length(); ++count)
        Next(text, at);
    return count;
}

size_t OffsetOf(const String& text, size_t count)
{
    size_t at = 0;
    for (size_t i = 0; i < count && at < text.length(); ++i)
        Next(text, at);
    return at;
}

String Encode(char32_t c)
{
    std::string out;
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return String();
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return String(std::move(out));
}

} // namespace utf8
