#pragma once
#include "game/GameListener.h"

#include <cstdint>

// The game's GAME_MAX_PLAYERS listener places and the two ways an event
// reaches them. Listeners are not owned.
class GameListenerSlots {
public:
    // The slot that holds the listener; a listener not yet held goes into the
    // first empty slot and at once receives InitLevel(levelFile). Returns
    // GAME_MAX_PLAYERS, storing nothing, when both slots hold other listeners
    // (or for a null listener).
    uint8_t Attach(GameListener* listener, const String& levelFile);
    // Clears every slot that holds the listener; false when none did.
    bool Detach(GameListener* listener);

    // The listener in the slot, null when the slot is empty or out of range.
    GameListener* At(int slot) const;
    int Count() const;

    // Visits slot 0 then slot 1, skipping empty slots, and stops at the first
    // listener for which op returns false; returns false then, else true.
    template <class Op>
    bool Forward(Op op) const
    {
        for (int i = 0; i < GAME_MAX_PLAYERS; ++i) {
            GameListener* listener = m_slots[i];
            if (listener && !op(*listener))
                return false;
        }
        return true;
    }

    // Visits every listener whatever it returns.
    template <class Op>
    void ToEvery(Op op) const
    {
        for (int i = 0; i < GAME_MAX_PLAYERS; ++i) {
            GameListener* listener = m_slots[i];
            if (listener)
                op(*listener);
        }
    }

private:
    GameListener* m_slots[GAME_MAX_PLAYERS] = {};
};
