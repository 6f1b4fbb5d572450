/*
 * Pairs a lookup by name with each resource's pointer back to its manager. Unregistering clears
 * that pointer only if it still names this manager, so a resource now held by another keeps its
 * link.
 */
#include "core/ResourceManager.h"

#include "core/NamedResource.h"

void ResourceManager::Register(NamedResource* resource, const String& name)
{
    if (!resource)
        return;
    resource->SetName(name, this);
    Insert(name, resource);
}

NamedResource* ResourceManager::Unregister(const String& name)
{
    NamedResource* removed = Remove(name);
    if (removed && removed->m_manager == this)
        removed->m_manager = nullptr;
    return removed;
}

NamedResource* ResourceManager::Unregister(const String& name, NamedResource* resource)
{
    NamedResource* removed = nullptr;
    // An entry that leads to a different resource under the same name stays.
    if (resource && Lookup(name) == resource)
        removed = Remove(name);
    if (resource && resource->m_manager == this)
        resource->m_manager = nullptr;
    return removed;
}

// On a miss `resource` keeps its earlier value.
bool ResourceManager::Find(const String& name, NamedResource*& resource) const
{
    NamedResource* found = Lookup(name);
    if (!found)
        return false;
    resource = found;
    return true;
}

void ResourceManager::Forget(NamedResource* resource)
{
    if (resource && resource->m_manager)
        resource->m_manager = nullptr;
}
