/*
 * Holds its names in one vector inside a function-local static built on first use; adding a name
 * again moves it to the end.
 */
#include "render/Preferences.h"

#include <algorithm>

Preferences& Preferences::Instance()
{
    static Preferences preferences;
    return preferences;
}

void Preferences::Add(const String& name)
{
    Remove(name);
    m_names.push_back(name);
}

void Preferences::Remove(const String& name)
{
    m_names.erase(std::remove(m_names.begin(), m_names.end(), name), m_names.end());
}

bool Preferences::Contains(const String& name) const
{
    return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
}
