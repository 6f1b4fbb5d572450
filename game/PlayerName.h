#pragma once
#include "core/String.h"

// A player's name as the name prompt takes it: UTF-8 text of at most
// kMaxLetters characters. Names read back from the per-user files are held
// to the same, whatever the files hold.
namespace player_name {

constexpr int kMaxLetters = 9;

// Repairs the name in place: each byte that begins no UTF-8 character
// becomes its Latin-1 letter (what it showed as), and the name is cut to
// kMaxLetters characters. False when it was a name the prompt could give.
bool Repair(String& name);

} // namespace player_name
