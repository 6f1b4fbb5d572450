#pragma once
#include "core/Sphere.h"

#include <vector>

class Attractor;

// The process-wide list of the attractors acting this frame; it owns none.
// The presentation clears it and adds its current attractors every frame;
// emitters query it while they update.
class AttractorList {
public:
    static AttractorList& Instance();

    void Add(Attractor* attractor);
    // Takes every entry of the attractor out; its owner calls it before the
    // attractor goes, since the list keeps entries until the next Clear.
    void Remove(const Attractor* attractor);
    // Empties the list and frees its storage.
    void Clear();
    // Appends, in list order, every attractor whose sphere overlaps `sphere`.
    void Query(const Sphere& sphere, std::vector<Attractor*>& out) const;

    const std::vector<Attractor*>& Attractors() const { return m_attractors; }

private:
    AttractorList() = default;
    std::vector<Attractor*> m_attractors;
};
