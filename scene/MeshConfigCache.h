#pragma once
#include "core/String.h"
#include "scene/MeshConfig.h"

#include <map>
#include <memory>

// The mesh configuration files already looked up, by name, with the files
// that are missing or malformed remembered as such: a level's models name
// the same few configurations (or none) for every group, and each is then
// opened once.
class MeshConfigCache {
public:
    // The configuration of that file, read on the first lookup; null when
    // the file is missing or malformed. The cache keeps it.
    const MeshConfig* Find(const String& fileName);
    // Forgets every answer, so the next lookups read the files again.
    void Clear() { m_configs.clear(); }
    bool Empty() const { return m_configs.empty(); }

private:
    std::map<String, std::unique_ptr<MeshConfig>> m_configs;
};
