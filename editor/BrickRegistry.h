#pragma once
#include "editor/BrickHandle.h"

#include <vector>

class Brick;

// Gives the Game's bricks handles that stay valid while the pool reuses ids.
// A handle names one life of a pool brick (its id and life count): a brick
// that died, in play or by a command, is no longer found under it, and
// neither is the other brick that took its pool slot, until an undo binds the
// handle to the brick it brought back.
class BrickRegistry {
public:
    BrickRegistry() = default;
    BrickRegistry(const BrickRegistry&) = delete;
    BrickRegistry& operator=(const BrickRegistry&) = delete;

    // The handle of the brick in its present life: the one it already has,
    // else a new one. No handle (key -1) for null or a dead brick.
    BrickHandle HandleOf(const Brick* brick);
    // HandleOf of every brick of a list or vector, in order.
    template <class Bricks>
    BrickList HandlesOf(const Bricks& bricks)
    {
        BrickList handles;
        handles.reserve(bricks.size());
        for (const Brick* brick : bricks)
            handles.push_back(HandleOf(brick));
        return handles;
    }

    // The live brick the handle names; null when it has died or the handle
    // names no brick.
    Brick* Find(BrickHandle handle) const;
    // The live bricks among the handles, in order; dead ones are left out.
    std::vector<Brick*> FindAll(const BrickList& handles) const;

    // From now on the handle names this brick (an undo brought the brick it
    // named back as a new one). The brick's earlier handle, if any, then
    // names nothing.
    void Rebind(BrickHandle handle, const Brick* brick);

private:
    struct Life {
        int id;
        unsigned life;
    };
    bool Names(int key, const Brick* brick) const;

    // By handle key.
    std::vector<Life> m_lives;
    // By pool id: the key of the last handle bound to that slot, -1 none.
    std::vector<int> m_keyOfId;
};
