/*
 * Loads a configuration on its first lookup and hands out pointers that stay valid until Clear.
 */
#include "scene/MeshConfigCache.h"

const MeshConfig* MeshConfigCache::Find(const String& fileName)
{
    auto it = m_configs.find(fileName);
    if (it == m_configs.end())
        it = m_configs.emplace(fileName, MeshConfig::Load(fileName)).first;
    return it->second.get();
}
