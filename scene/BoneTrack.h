#pragma once
#include "core/Quaternion.h"
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/Vector3.h"

#include <map>
#include <vector>

struct BoneRecord;

// One baked key per animation frame of one bone: a position and a rotation
// relative to the bone's rest transform.
struct BoneKey {
    Vector3 position;
    Quaternion rotation;
};

// The baked key sequence of one bone, shared by name (letter case ignored)
// and counted by the controllers that read it.
class BoneTrack : public RefCounted {
public:
    // The registered track of that name: true, and the record's track is
    // it; otherwise a new, empty track of that name and false. The record
    // holds it either way.
    static bool GetOrCreate(const String& name, BoneRecord& record);
    // The live tracks by lower-cased name.
    static const std::map<String, BoneTrack*>& Registry();

    // Registers under the lower-cased name unless a track already holds it.
    explicit BoneTrack(const String& name);
    ~BoneTrack() override;

    void AddKey(const BoneKey& key) { m_keys.push_back(key); }
    const std::vector<BoneKey>& Keys() const { return m_keys; }
    const String& GetName() const { return m_name; }

private:
    std::vector<BoneKey> m_keys;
    String m_name;
};
