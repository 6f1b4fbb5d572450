/*
 * Keeps plain pointers in the order they were added; an attractor added twice is held and reported
 * twice.
 */
#include "scene/AttractorList.h"

#include "scene/Attractor.h"

#include <algorithm>

AttractorList& AttractorList::Instance()
{
    static AttractorList list;
    return list;
}

void AttractorList::Add(Attractor* attractor)
{
    if (attractor != nullptr)
        m_attractors.push_back(attractor);
}

void AttractorList::Remove(const Attractor* attractor)
{
    m_attractors.erase(std::remove(m_attractors.begin(), m_attractors.end(), attractor), m_attractors.end());
}

// Swapping with an empty temporary releases the capacity, which clear() would keep.
void AttractorList::Clear() { std::vector<Attractor*>().swap(m_attractors); }

// Entries already in `out` stay, so callers reusing a vector empty it first.
void AttractorList::Query(const Sphere& sphere, std::vector<Attractor*>& out) const
{
    for (Attractor* attractor : m_attractors)
        if (attractor->GetSphere().Overlaps(sphere))
            out.push_back(attractor);
}
