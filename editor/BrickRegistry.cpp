/*
 * Keeps two tables in step: one entry for each handle key, holding the pool id and life it stands
 * for, and for each pool id the key last bound to it. HandleOf and Rebind write both, and Find
 * returns a brick only when both agree. Entries are appended but not removed, so a key is not
 * given out twice.
 */
#include "editor/BrickRegistry.h"

#include "game/Brick.h"

bool BrickRegistry::Names(int key, const Brick* brick) const
{
    if (key < 0 || std::size_t(key) >= m_lives.size())
        return false;
    const Life& life = m_lives[std::size_t(key)];
    return life.id == brick->id && life.life == brick->life;
}

BrickHandle BrickRegistry::HandleOf(const Brick* brick)
{
    if (!brick || !brick->alive || brick->id < 0)
        return BrickHandle();
    const std::size_t id = std::size_t(brick->id);
    if (id >= m_keyOfId.size())
        m_keyOfId.resize(id + 1, -1);
    const int known = m_keyOfId[id];
    // A new brick in a reused slot has another life count, so the slot's old key fails here and a
    // fresh key replaces it.
    if (Names(known, brick))
        return BrickHandle{known};
    const int key = int(m_lives.size());
    m_lives.push_back(Life{brick->id, brick->life});
    m_keyOfId[id] = key;
    return BrickHandle{key};
}

Brick* BrickRegistry::Find(BrickHandle handle) const
{
    if (handle.key < 0 || std::size_t(handle.key) >= m_lives.size())
        return nullptr;
    const Life& life = m_lives[std::size_t(handle.key)];
    Brick* brick = Brick::Get(life.id);
    if (!brick || !brick->alive || brick->life != life.life)
        return nullptr;
    // A brick has one handle: another bound to it since takes its place.
    if (m_keyOfId[std::size_t(life.id)] != handle.key)
        return nullptr;
    return brick;
}

std::vector<Brick*> BrickRegistry::FindAll(const BrickList& handles) const
{
    std::vector<Brick*> bricks;
    bricks.reserve(handles.size());
    for (BrickHandle handle : handles)
        if (Brick* brick = Find(handle))
            bricks.push_back(brick);
    return bricks;
}

void BrickRegistry::Rebind(BrickHandle handle, const Brick* brick)
{
    if (handle.key < 0 || std::size_t(handle.key) >= m_lives.size() || !brick || !brick->alive || brick->id < 0)
        return;
    const std::size_t id = std::size_t(brick->id);
    if (id >= m_keyOfId.size())
        m_keyOfId.resize(id + 1, -1);
    m_lives[std::size_t(handle.key)] = Life{brick->id, brick->life};
    // If the brick had key 5 and handle 2 is bound to it, the slot now says 2 and Find(5) gives
    // null.
    m_keyOfId[id] = handle.key;
}
