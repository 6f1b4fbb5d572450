/*
 * Repairs a name before cutting it, so that the cut is counted in whole UTF-8 characters.
 */
#include "game/PlayerName.h"

#include "core/Utf8.h"

namespace player_name {

bool Repair(String& name)
{
    String repaired = utf8::Repaired(name);
    repaired = repaired.substr(0, utf8::OffsetOf(repaired, size_t(kMaxLetters)));
    if (repaired == name)
        return false;
    name = repaired;
    return true;
}

} // namespace player_name
