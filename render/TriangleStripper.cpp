/*
 * Converts a triangle list into strips by greedy search. Strip copies the indices into triangles,
 * files them in an Adjacency by directed edge and by vertex, then repeatedly picks a start, has
 * Grow try its three rotations and keeps the longest result. The used flags in the triangle vector
 * are the state these steps share: Grow sets them for the length of one trial, and Strip sets them
 * for good once a triangle is assigned to a strip or to the list. The adjacency does not change
 * after it is built, so every search has to filter by those flags.
 */
#include "render/TriangleStripper.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace {

using Index = uint32_t;

struct Triangle {
    Index v[3];
    bool used = false;
};

uint64_t EdgeKey(Index from, Index to)
{
    // The start vertex fills the upper 32 bits, so direction counts: 1 -> 2 and 2 -> 1 give
    // different keys.
    return (static_cast<uint64_t>(from) << 32) | to;
}

// The triangles by each of their directed edges (a -> b when b follows a in
// the triangle's order), and by each vertex.
class Adjacency {
public:
    explicit Adjacency(const std::vector<Triangle>& triangles)
    {
        // Degenerate triangles are filed as well, so a strip may run through one. Numbers are
        // added in ascending order, which makes the lowest unused triangle win in later searches.
        for (size_t t = 0; t < triangles.size(); ++t) {
            const Index* v = triangles[t].v;
            for (int e = 0; e < 3; ++e) {
                m_edges[EdgeKey(v[e], v[(e + 1) % 3])].push_back(static_cast<int>(t));
                m_vertices[v[e]].push_back(static_cast<int>(t));
            }
        }
    }

    // An unused triangle holding the directed edge from -> to, with its
    // third vertex; -1 when there is none.
    int Across(const std::vector<Triangle>& triangles, Index from, Index to, Index& third) const
    {
        auto it = m_edges.find(EdgeKey(from, to));
        if (it == m_edges.end())
            return -1;
        for (int t : it->second) {
            if (triangles[t].used)
                continue;
            const Index* v = triangles[t].v;
            // The key only says that the edge is present, so its rotation is searched for here.
            // For triangle 5, 7, 9 and edge 9 -> 5, e is 2 and the third vertex is v[4 % 3], which
            // is 7.
            for (int e = 0; e < 3; ++e)
                if (v[e] == from && v[(e + 1) % 3] == to) {
                    third = v[(e + 2) % 3];
                    return t;
                }
        }
        return -1;
    }

    const std::vector<int>* AtVertex(Index vertex) const
    {
        auto it = m_vertices.find(vertex);
        return it == m_vertices.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<uint64_t, std::vector<int>> m_edges;
    std::unordered_map<Index, std::vector<int>> m_vertices;
};

bool Degenerate(const Triangle& t)
{
    return t.v[0] == t.v[1] || t.v[1] == t.v[2] || t.v[0] == t.v[2];
}

// Grows a strip forwards from triangle `start` entered at rotation r; the
// triangles taken are listed in `taken` (not marked used).
std::vector<Index> Grow(std::vector<Triangle>& triangles, const Adjacency& adjacency, int start, int r,
                        std::vector<int>& taken)
{
    const Index* v = triangles[start].v;
    std::vector<Index> strip = {v[r], v[(r + 1) % 3], v[(r + 2) % 3]};
    taken.assign(1, start);
    triangles[start].used = true;
    // Each step uses up one triangle, so this ends.
    for (;;) {
        // Winding alternates along a strip, so odd triangles need the shared edge reversed. After
        // 0, 1, 2 the size is 3 and k is 1: the search is for 2 -> 1, and triangle 2, 1, 3 appends
        // 3. Then k is 2 and the edge is taken forwards, 2 -> 3.
        const size_t k = strip.size() - 2; // the index of the next triangle
        const Index a = strip[k];
        const Index b = strip[k + 1];
        Index third = 0;
        const int next = (k % 2 == 0) ? adjacency.Across(triangles, a, b, third)
                                      : adjacency.Across(triangles, b, a, third);
        if (next < 0)
            break;
        triangles[next].used = true;
        taken.push_back(next);
        strip.push_back(third);
    }
    // The flags are released so that the other rotations can compete for the same triangles; Strip
    // marks only the winner's.
    for (int t : taken)
        triangles[t].used = false;
    return strip;
}

} // namespace

// Dividing and multiplying by 3 drops an incomplete tail: 8 indices keep 6. Both limits are raised
// to at least 1.
TriangleStripper::TriangleStripper(const std::vector<uint32_t>& triangles, int cacheSize, int minStripLength)
    : m_triangles(triangles.begin(), triangles.begin() + static_cast<long>(triangles.size() / 3 * 3)),
      m_cacheSize(std::max(cacheSize, 1)), m_minStripLength(std::max(minStripLength, 1))
{
}

std::vector<TriangleStripper::Primitive> TriangleStripper::Strip() const
{
    std::vector<Triangle> triangles(m_triangles.size() / 3);
    for (size_t t = 0; t < triangles.size(); ++t)
        for (int i = 0; i < 3; ++i)
            triangles[t].v[i] = m_triangles[t * 3 + i];
    const Adjacency adjacency(triangles);

    std::vector<Primitive> out;
    Primitive rest{Type::TriangleList, {}};
    std::deque<Index> cache;
    size_t scan = 0;

    // A vertex is pushed even if it is already in the cache, so a repeated one takes two places.
    auto emit = [&](Index vertex) {
        cache.push_back(vertex);
        if (static_cast<int>(cache.size()) > m_cacheSize)
            cache.pop_front();
    };
    auto nextStart = [&]() -> int {
        // Prefer a triangle that touches a vertex still in the cache.
        for (auto it = cache.rbegin(); it != cache.rend(); ++it)
            if (const std::vector<int>* around = adjacency.AtVertex(*it))
                for (int t : *around)
                    if (!triangles[t].used)
                        return t;
        // The scan never has to go back, because the flags left set between two calls are not
        // cleared again.
        while (scan < triangles.size() && triangles[scan].used)
            ++scan;
        return scan < triangles.size() ? static_cast<int>(scan) : -1;
    };

    for (int start = nextStart(); start >= 0; start = nextStart()) {
        if (Degenerate(triangles[start])) {
            triangles[start].used = true;
            rest.indices.insert(rest.indices.end(), triangles[start].v, triangles[start].v + 3);
            continue;
        }
        std::vector<Index> best;
        std::vector<int> bestTaken;
        for (int r = 0; r < 3; ++r) {
            std::vector<int> taken;
            std::vector<Index> strip = Grow(triangles, adjacency, start, r, taken);
            // Ties keep the earlier rotation. The first one always wins over the empty start
            // value, since a strip has at least three indices.
            if (strip.size() > best.size()) {
                best.swap(strip);
                bestTaken.swap(taken);
            }
        }
        for (int t : bestTaken)
            triangles[t].used = true;
        const int count = static_cast<int>(bestTaken.size());
        // A lone triangle goes to the list even when the minimum length is 1. The vertices are
        // emitted before the strip is moved away.
        if (count >= m_minStripLength && count > 1) {
            for (Index vertex : best)
                emit(vertex);
            out.push_back(Primitive{Type::TriangleStrip, std::move(best)});
        } else {
            // Too short for a strip: its triangles, as they were given.
            for (int t : bestTaken) {
                rest.indices.insert(rest.indices.end(), triangles[t].v, triangles[t].v + 3);
                for (Index vertex : triangles[t].v)
                    emit(vertex);
            }
        }
    }
    if (!rest.indices.empty())
        out.push_back(std::move(rest));
    return out;
}
