/*
 * Shares bone tracks by name through a process-wide map of plain pointers that hold no count. The
 * constructor enters a track and the destructor takes it out, so the references held by bone
 * records decide how long an entry lives.
 */
#include "scene/BoneTrack.h"

#include "scene/BoneRecord.h"

namespace {
// Never destroyed: a track still held at exit can then leave it safely.
std::map<String, BoneTrack*>& Tracks()
{
    static auto* tracks = new std::map<String, BoneTrack*>;
    return *tracks;
}

String Lower(const String& name)
{
    String key = name;
    key.ToLower();
    return key;
}
} // namespace

const std::map<String, BoneTrack*>& BoneTrack::Registry() { return Tracks(); }

bool BoneTrack::GetOrCreate(const String& name, BoneRecord& record)
{
    auto it = Tracks().find(Lower(name));
    if (it != Tracks().end()) {
        record.track.Reset(it->second);
        return true;
    }
    record.track.Reset(new BoneTrack(name));
    return false;
}

BoneTrack::BoneTrack(const String& name) : m_name(name)
{
    m_name.ToUpper();
    Tracks().emplace(Lower(name), this);
}

BoneTrack::~BoneTrack()
{
    auto it = Tracks().find(Lower(m_name));
    // A track built directly under a name already held was never entered, so it must leave the
    // other's entry alone.
    if (it != Tracks().end() && it->second == this)
        Tracks().erase(it);
}
