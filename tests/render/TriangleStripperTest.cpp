/*
 * Checks that TriangleStripper turns a triangle list into strips and at most one list without
 * losing, adding or turning over a triangle. Small generators build the input meshes, and FromList
 * and FromStrip translate input and output into the same canonical triangles. Those are compared
 * as multisets, so neither the order of triangles nor the vertex a triangle starts with matters,
 * while winding and repetition do.
 */
#include "render/TriangleStripper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

using Triangle = std::array<uint32_t, 3>;

// A triangle in the rotation that starts lowest, so equal windings compare
// equal and opposite ones do not.
Triangle Canonical(uint32_t a, uint32_t b, uint32_t c)
{
    // For example, 2 0 1 becomes 0 1 2, while the opposite winding 0 2 1 stays as it is.
    Triangle best = {a, b, c};
    const Triangle rotations[2] = {{b, c, a}, {c, a, b}};
    for (const Triangle& r : rotations)
        best = std::min(best, r);
    return best;
}

std::vector<Triangle> FromList(const std::vector<uint32_t>& indices)
{
    std::vector<Triangle> out;
    // Adding 2 to i avoids subtracting from an unsigned size, so an empty list gives nothing, and
    // a leftover index is passed over: seven indices make two triangles.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        out.push_back(Canonical(indices[i], indices[i + 1], indices[i + 2]));
    return out;
}

// The triangles OpenGL draws for a strip: odd ones with the first two
// vertices swapped.
std::vector<Triangle> FromStrip(const std::vector<uint32_t>& s)
{
    std::vector<Triangle> out;
    // The strip 0 1 2 3 gives 0 1 2 and then, swapped, 2 1 3, the two triangles of the Quad case.
    // In general n indices draw n - 2 triangles.
    for (size_t i = 0; i + 2 < s.size(); ++i)
        out.push_back(i % 2 == 0 ? Canonical(s[i], s[i + 1], s[i + 2]) : Canonical(s[i + 1], s[i], s[i + 2]));
    return out;
}

std::vector<uint32_t> Grid(int columns, int rows)
{
    std::vector<uint32_t> out;
    // A row has one vertex more than it has cells. With 8 columns, the first cell becomes 0 1 10
    // and 0 10 9.
    const auto at = [columns](int x, int y) { return static_cast<uint32_t>(y * (columns + 1) + x); };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            out.insert(out.end(), {at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            out.insert(out.end(), {at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    return out;
}

std::vector<uint32_t> Fan(uint32_t ring)
{
    std::vector<uint32_t> out;
    // Vertex 0 is the hub and the rim is 1 to ring. The remainder closes the fan: with a ring of 9
    // the last triangle is 0 9 1.
    for (uint32_t i = 0; i < ring; ++i)
        out.insert(out.end(), {0u, 1 + i, 1 + (i + 1) % ring});
    return out;
}

std::vector<uint32_t> Soup(int triangles, uint32_t vertices)
{
    std::vector<uint32_t> out;
    // A fixed start makes the soup the same on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    uint32_t state = 12345;
    while (static_cast<int>(out.size()) < triangles * 3) {
        state = state * 214013u + 2531011u;
        // Takes the upper half of the state, because the low bits of such a generator repeat after
        // short periods. Vertices may repeat within a triangle.
        out.push_back((state >> 16) % vertices);
    }
    return out;
}

struct StripCase {
    const char* name;
    std::vector<uint32_t> triangles;
    // The strips must save indices over the plain list.
    bool mustShrink;
};

class TriangleStripperTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(TriangleStripperTest, EveryTriangleComesOutOnceWithItsWinding)
{
    const StripCase& c = GetParam();
    const std::vector<TriangleStripper::Primitive> out = TriangleStripper(c.triangles, 16, 2).Strip();

    // A multiset, not a set: the SameTriangleTwice case must get both copies back.
    std::multiset<Triangle> expected;
    for (const Triangle& t : FromList(c.triangles))
        expected.insert(t);
    std::multiset<Triangle> got;
    size_t emitted = 0;
    int lists = 0;
    const std::set<uint32_t> inputIndices(c.triangles.begin(), c.triangles.end());
    for (size_t g = 0; g < out.size(); ++g) {
        const TriangleStripper::Primitive& p = out[g];
        emitted += p.indices.size();
        for (uint32_t i : p.indices)
            EXPECT_TRUE(inputIndices.count(i)) << i;
        if (p.type == TriangleStripper::Type::TriangleStrip) {
            EXPECT_GE(p.indices.size(), 4u) << "a strip of fewer than two triangles";
            for (const Triangle& t : FromStrip(p.indices))
                got.insert(t);
        } else {
            ++lists;
            // Together with the limit of one list below, this fixes the output order as strips
            // first, then the triangles that fitted into none.
            EXPECT_EQ(g, out.size() - 1) << "the list of the rest comes last";
            EXPECT_EQ(p.indices.size() % 3, 0u);
            for (const Triangle& t : FromList(p.indices))
                got.insert(t);
        }
    }
    EXPECT_LE(lists, 1);
    EXPECT_EQ(got, expected);
    if (c.mustShrink) {
        // Strip and list indices both count. Rounding down to whole triangles keeps a trailing
        // index from counting as a saving: 7 becomes 6, against 4 for the quad's strip.
        EXPECT_LT(emitted, c.triangles.size() / 3 * 3);
    }
}

// In NeighboursOfOppositeWinding the shared edge runs from 1 to 2 in both triangles. The strip 0 1
// 2 3 would draw 2 1 3 instead of 1 2 3, so no saving is demanded.
INSTANTIATE_TEST_SUITE_P(
    Meshes, TriangleStripperTest,
    ::testing::Values(StripCase{"Empty", {}, false}, StripCase{"OneTriangle", {0, 1, 2}, false},
                      StripCase{"Quad", {0, 1, 2, 2, 1, 3}, true},
                      StripCase{"NeighboursOfOppositeWinding", {0, 1, 2, 1, 2, 3}, false},
                      StripCase{"TwoApart", {0, 1, 2, 3, 4, 5}, false}, StripCase{"Grid", Grid(8, 6), true},
                      StripCase{"ClosedFan", Fan(9), true},
                      StripCase{"Degenerate", {0, 0, 1, 0, 1, 2, 2, 1, 3, 4, 4, 4}, false},
                      StripCase{"SameTriangleTwice", {0, 1, 2, 0, 1, 2, 2, 1, 3}, false},
                      StripCase{"TrailingIndexIgnored", {0, 1, 2, 2, 1, 3, 7}, true},
                      StripCase{"Soup", Soup(300, 40), false}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST(TriangleStripperLimits, ShortStripsGoToTheListWhenLongerOnesAreRequired)
{
    const std::vector<uint32_t> quad = {0, 1, 2, 2, 1, 3};
    // The quad makes a strip of two triangles, one short of the 3 required here, so all six
    // indices come back as a list.
    const std::vector<TriangleStripper::Primitive> out = TriangleStripper(quad, 16, 3).Strip();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, TriangleStripper::Type::TriangleList);
    EXPECT_EQ(out[0].indices.size(), 6u);
}

} // namespace
