#pragma once
#include <cstdint>
#include <vector>

// Turns a triangle list into triangle strips plus one list of the triangles
// left over. Every input triangle comes out exactly once, with its winding
// (the strips follow OpenGL's alternating rule), and every output index is
// one of the input indices. Strips are grown greedily from each start,
// choosing starts near the vertices last emitted (a FIFO of `cacheSize`
// vertices); strips shorter than `minStripLength` triangles go to the list.
class TriangleStripper {
public:
    enum class Type { TriangleList, TriangleStrip };
    struct Primitive {
        Type type;
        std::vector<uint32_t> indices;
    };

    TriangleStripper(const std::vector<uint32_t>& triangles, int cacheSize, int minStripLength);

    // The strips in the order made, then the list of the rest when there is
    // one. Indices past the last whole triangle are ignored.
    std::vector<Primitive> Strip() const;

private:
    std::vector<uint32_t> m_triangles;
    int m_cacheSize;
    int m_minStripLength;
};
