#include "game/GameListenerSlots.h"

uint8_t GameListenerSlots::Attach(GameListener* listener, const String& levelFile)
{
    if (!listener)
        return GAME_MAX_PLAYERS;
    // Look for the listener in every slot first, so that a listener held in a
    // later slot is never stored a second time in an earlier empty one.
    for (int i = 0; i < GAME_MAX_PLAYERS; ++i)
        if (m_slots[i] == listener)
            return uint8_t(i);
    for (int i = 0; i < GAME_MAX_PLAYERS; ++i)
        if (!m_slots[i]) {
            m_slots[i] = listener;
            listener->InitLevel(levelFile);
            return uint8_t(i);
        }
    return GAME_MAX_PLAYERS;
}

bool GameListenerSlots::Detach(GameListener* listener)
{
    if (!listener)
        return false;
    bool found = false;
    for (GameListener*& slot : m_slots)
        if (slot == listener) {
            slot = nullptr;
            found = true;
        }
    return found;
}

GameListener* GameListenerSlots::At(int slot) const
{
    if (slot < 0 || slot >= GAME_MAX_PLAYERS)
        return nullptr;
    return m_slots[slot];
}

int GameListenerSlots::Count() const
{
    int n = 0;
    for (GameListener* slot : m_slots)
        if (slot)
            ++n;
    return n;
}
