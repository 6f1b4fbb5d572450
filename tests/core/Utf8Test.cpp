/*
 * Checks that UTF-8 text can be read, measured and walked in both directions, and that writing a
 * character gives bytes that read back as the same one. Positions are byte offsets throughout, and
 * Next() moves the offset it is given. The decoding test takes the offsets found by reading
 * forwards as the measure for the other functions, so they must agree on where each character
 * begins.
 */
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<char32_t> Characters(const String& text)
{
    std::vector<char32_t> out;
    // The loop has no step of its own: Next() moves at past the character it reads, and the loop
    // ends because it does so for each one.
    for (size_t at = 0; at < text.length();)
        out.push_back(utf8::Next(text, at));
    return out;
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<char32_t> characters;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeCase.
void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

// Every byte string reads: well-formed sequences as their characters, every
// other byte as the Latin-1 character it would have been in a file that is
// no UTF-8; and the starts found backwards and forwards agree with the
// reading.
TEST_P(Utf8Decode, ReadsTheCharactersAndFindsTheirStartsBothWays)
{
    const DecodeCase& c = GetParam();
    const String text(c.bytes);
    EXPECT_EQ(Characters(text), c.characters);
    EXPECT_EQ(utf8::Length(text), c.characters.size());
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.length(); utf8::Next(text, at))
        starts.push_back(at);
    std::vector<size_t> backwards;
    for (size_t at = text.length(); at > 0;) {
        at = utf8::PreviousStart(text, at);
        // The walk from the end meets the last character first, so each start goes in at the front
        // to give the ascending order of starts.
        backwards.insert(backwards.begin(), at);
    }
    EXPECT_EQ(backwards, starts);
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(utf8::OffsetOf(text, i), starts[i]);
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : text.length();
        EXPECT_EQ(utf8::NextStart(text, starts[i]), end);
        // An offset in the middle of a character leads back to its first byte: offsets 0, 1 and 2
        // of a three-byte character at the front all give 0.
        for (size_t inside = starts[i]; inside < end; ++inside)
            EXPECT_EQ(utf8::CharacterStart(text, inside), starts[i]) << inside;
    }
    EXPECT_EQ(utf8::OffsetOf(text, starts.size() + 3), text.length());
}

// The pair C3 AB gives 0x03 * 64 + 0x2B = 0xEB, the same character that a lone byte EB stands for.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Decode,
    ::testing::Values(
        DecodeCase{"Ascii", "Tess 42", {'T', 'e', 's', 's', ' ', '4', '2'}},
        DecodeCase{"Accents", "Zo\xC3\xAB \xC3\xA9t\xC3\xA9", {'Z', 'o', 0xEB, ' ', 0xE9, 't', 0xE9}},
        DecodeCase{"ThreeAndFourBytes", "\xE2\x82\xAC\xF0\x9F\x99\x82", {0x20AC, 0x1F642}},
        DecodeCase{"Latin1File", "Zo\xEB", {'Z', 'o', 0xEB}},
        DecodeCase{"CutSequence", "a\xC3", {'a', 0xC3}},
        DecodeCase{"StrayContinuations", "\x80\xAB" "b", {0x80, 0xAB, 'b'}},
        // Overlong forms, surrogates and values beyond Unicode are no
        // sequences: each of their bytes stands alone.
        DecodeCase{"Overlong", "\xC0\xAF\xE0\x80\xAF", {0xC0, 0xAF, 0xE0, 0x80, 0xAF}},
        DecodeCase{"Surrogate", "\xED\xA0\x80", {0xED, 0xA0, 0x80}},
        DecodeCase{"BeyondUnicode", "\xF4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},
        DecodeCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Utf8Test, EncodesWhatItReadsAndNothingForNoCharacter)
{
    // Most of these sit where the encoded length changes: 0x7FF is the last character of two
    // bytes, 0x800 the first of three, 0x10000 the first of four and 0x10FFFF the last of Unicode.
    for (char32_t c : {char32_t('e'), char32_t(0xEB), char32_t(0x7FF), char32_t(0x800), char32_t(0x20AC),
                       char32_t(0xFFFF), char32_t(0x10000), char32_t(0x10FFFF)}) {
        const String bytes = utf8::Encode(c);
        size_t at = 0;
        EXPECT_EQ(utf8::Next(bytes, at), c) << std::hex << c;
        EXPECT_EQ(at, bytes.length()) << std::hex << c;
    }
    EXPECT_EQ(utf8::Encode(0xEB), String("\xC3\xAB"));
    for (char32_t c : {char32_t(0), char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000)})
        EXPECT_TRUE(utf8::Encode(c).empty()) << std::hex << c;
}

TEST(Utf8Test, PositionsPastTheEndStayAtTheEnd)
{
    const String text("a\xC3\xAB");
    size_t at = 7;
    EXPECT_EQ(utf8::Next(text, at), 0u);
    // Next() doesn't move an offset past the end, so a loop has to compare it with the length.
    EXPECT_EQ(at, 7u);
    EXPECT_EQ(utf8::CharacterStart(text, 9), 3u);
    EXPECT_EQ(utf8::PreviousStart(text, 9), 1u);
    EXPECT_EQ(utf8::PreviousStart(text, 0), 0u);
    EXPECT_EQ(utf8::NextStart(text, 3), 3u);
}

} // namespace
