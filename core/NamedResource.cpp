/*
 * Takes a resource out of its manager on destruction or renaming, using the old name before it is
 * overwritten.
 */
#include "core/NamedResource.h"

#include "core/ResourceManager.h"

NamedResource::~NamedResource()
{
    if (m_manager)
        m_manager->Unregister(m_name, this);
}

void NamedResource::SetName(const String& name, ResourceManager* manager)
{
    if (m_manager)
        m_manager->Unregister(m_name, this);
    m_name = name;
    m_manager = manager;
}
