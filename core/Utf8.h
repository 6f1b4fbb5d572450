#pragma once
#include "core/String.h"

#include <cstddef>

// The characters of a String, which holds its text as UTF-8 (what the
// system's text input types and what the files keep). A byte that begins no
// well-formed sequence stands for itself as a Latin-1 character, so every
// byte string reads, and a file that is no UTF-8 shows what each of its
// bytes showed before. Positions are byte offsets.
namespace utf8 {

// The length of the well-formed UTF-8 sequence at `bytes` (of the `left`
// there): 1 for an ASCII byte, 2 to 4 for a sequence with no overlong form,
// no surrogate and nothing beyond U+10FFFF, 0 for anything else.
size_t WellFormedLength(const unsigned char* bytes, size_t left);
// The character beginning at `position`, which moves past it; 0, with
// `position` unchanged, at or past the end.
char32_t Next(const String& text, size_t& position);
// Where the character holding the byte at `position` begins: `position`
// itself when a character begins there, the length at or past the end.
size_t CharacterStart(const String& text, size_t position);
// Where the character before `position` begins; 0 at the start.
size_t PreviousStart(const String& text, size_t position);
// Where the character after the one at `position` begins; the length at the
// end.
size_t NextStart(const String& text, size_t position);
// The number of characters.
size_t Length(const String& text);
// The byte offset of character number `count`; the length when the text
// holds fewer.
size_t OffsetOf(const String& text, size_t count);
// Whether every byte belongs to a well-formed sequence.
bool IsWellFormed(const String& text);
// The text with each byte that begins no well-formed sequence put as its
// Latin-1 character's UTF-8 bytes: what the text shows, as UTF-8.
String Repaired(const String& text);
// The UTF-8 bytes of a character; empty for a surrogate, 0 or a value beyond
// Unicode.
String Encode(char32_t c);

} // namespace utf8
