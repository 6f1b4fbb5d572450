#include "game/Ball.h"
#include "game/Brick.h"
#include "game/GameDescription.h"
#include "game/PlayPlane.h"

#include "RandomPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

Matrix4 Placement(std::mt19937& random)
{
    return RandomPlacement(random, 0.2f, 0.4f);
}

bool SameBits(const std::vector<CollisionLine>& a, const std::vector<CollisionLine>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

// Box types of every proportion: a plain brick, a flat one, a long thin rod
// (its outline has sharp corners from some sides) and a cube.
class BrickOutline : public ::testing::Test {
protected:
    void SetUp() override
    {
        const float sizes[][3] = {{2.0f, 1.0f, 1.0f}, {2.0f, 1.0f, 0.01f}, {6.0f, 0.2f, 0.2f}, {1.0f, 1.0f, 1.0f}};
        for (const auto& size : sizes) {
            BrickType t;
            t.width = size[0];
            t.height = size[1];
            t.depth = size[2];
            t.CompleteRadius();
            description.brickTypes.push_back(t);
        }
    }
    void TearDown() override
    {
        for (Brick* b : bricks)
            Brick::GiveBack(b);
    }
    Brick* Make(int type, const Matrix4& where)
    {
        Brick* b = Brick::Create(&description, where, type, "", 0);
        if (b)
            bricks.push_back(b);
        return b;
    }
    int TypeCount() const { return int(description.brickTypes.size()); }

    GameDescription description;
    std::vector<Brick*> bricks;
    std::mt19937 random{20261219u};
};

// Group transforms a brick follows frame after frame: standing, only
// moving (the turned lines are kept), and turning as it moves.
struct MoveCase {
    const char* name;
    float turnPerFrame;
    float movePerFrame;
};

class BrickOutlineMoves : public BrickOutline, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(BrickOutlineMoves, AnOutlineBuiltWhenAskedEqualsOneBuiltEveryFrame)
{
    const MoveCase& move = GetParam();
    for (int round = 0; round < 40; ++round) {
        const int type = round % TypeCount();
        const Matrix4 start = Placement(random);
        Brick* eager = Make(type, start);
        Brick* lazy = Make(type, start);
        ASSERT_TRUE(eager && lazy);
        for (Brick* b : {eager, lazy})
            b->local = start;
        for (int frame = 1; frame <= 30; ++frame) {
            const float angle = move.turnPerFrame * float(frame);
            Matrix4 group;
            group.SetIdentity();
            group.m[0] = group.m[5] = std::cos(angle);
            group.m[1] = std::sin(angle);
            group.m[4] = -std::sin(angle);
            group.m[12] = move.movePerFrame * float(frame);
            group.m[13] = -0.5f * move.movePerFrame * float(frame);
            eager->Update(group, 1.0f / 60.0f);
            lazy->Update(group, 1.0f / 60.0f);
            const std::vector<CollisionLine> everyFrame = eager->Outline();
            // The lazy brick is asked only now and then.
            if (frame % 7 == 0 || frame == 30) {
                ASSERT_TRUE(SameBits(lazy->Outline(), everyFrame)) << "round " << round << " frame " << frame;
            }
        }
        // And a brick made where the last frame left it builds the same.
        Brick* fresh = Make(type, lazy->GetMatrix());
        ASSERT_TRUE(fresh);
        EXPECT_TRUE(SameBits(fresh->Outline(), lazy->Outline())) << "round " << round;
        EXPECT_FALSE(lazy->Outline().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Brick, BrickOutlineMoves,
                         ::testing::Values(MoveCase{"Standing", 0.0f, 0.0f}, MoveCase{"Moving", 0.0f, 0.13f},
                                           MoveCase{"TurningAndMoving", 0.021f, 0.13f}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// Every corner of the outline grown by g (where two grown lines meet inside
// all the others) lies in the box OutlineBounds gives for g, and no point
// just outside the box is inside the grown outline.
TEST_F(BrickOutline, BoundsHoldTheGrownOutlineWhateverItsCorners)
{
    int bounded[4] = {0, 0, 0, 0};
    for (int round = 0; round < 400; ++round) {
        const int type = round % TypeCount();
        Brick* b = Make(type, Placement(random));
        ASSERT_TRUE(b);
        const std::vector<CollisionLine>& lines = b->Outline();
        for (float grow : {0.0f, 0.5f, 1.45f}) {
            float x0, y0, x1, y1;
            if (!b->OutlineBounds(grow, x0, y0, x1, y1))
                continue;
            ++bounded[type];
            ASSERT_FALSE(lines.empty());
            std::vector<Vector3> pushed;
            for (const CollisionLine& line : lines)
                pushed.push_back(line.point + line.Normal() * grow);
            for (size_t i = 0; i < lines.size(); ++i)
                for (size_t k = i + 1; k < lines.size(); ++k) {
                    const Vector3 ni = lines[i].Normal(), nk = lines[k].Normal();
                    const double det = double(ni.x) * nk.y - double(ni.y) * nk.x;
                    if (std::fabs(det) < 1e-9)
                        continue;
                    const double ci = double(ni.x) * pushed[i].x + double(ni.y) * pushed[i].y;
                    const double ck = double(nk.x) * pushed[k].x + double(nk.y) * pushed[k].y;
                    const Vector3 corner(float((ci * nk.y - ck * ni.y) / det), float((ni.x * ck - nk.x * ci) / det),
                                         0.0f);
                    bool inside = true;
                    for (size_t j = 0; j < lines.size() && inside; ++j)
                        inside = Vector3::Dot(lines[j].Normal(), corner - pushed[j]) <= 1e-3f;
                    if (!inside)
                        continue;
                    EXPECT_TRUE(corner.x >= x0 && corner.x <= x1 && corner.y >= y0 && corner.y <= y1)
                        << "round " << round << " grow " << grow << " corner " << corner.x << ", " << corner.y;
                }
            for (int step = 0; step <= 64; ++step) {
                const float f = float(step) / 64.0f;
                const float x = x0 + (x1 - x0) * f, y = y0 + (y1 - y0) * f;
                for (const Vector3& p : {Vector3(x, y0 - 1e-3f, 0.0f), Vector3(x, y1 + 1e-3f, 0.0f),
                                         Vector3(x0 - 1e-3f, y, 0.0f), Vector3(x1 + 1e-3f, y, 0.0f)})
                    EXPECT_FALSE(ContainsCircle(lines, p, grow)) << "round " << round << " grow " << grow;
            }
        }
    }
    // Solid bricks over the field all have bounds; a flat one tilted far
    // meets its own level in a strip too thin to tell, but not always.
    EXPECT_EQ(bounded[0], 300);
    EXPECT_EQ(bounded[2], 300);
    EXPECT_EQ(bounded[3], 300);
    EXPECT_GT(bounded[1], 30);
}

// The box lets the contact test turn away far balls before building the
// outline: a brick of the same box given as a plain mesh (which offers no
// bounds, so it always sweeps its outline) answers every ball the same.
TEST_F(BrickOutline, TurningFarBallsAwayChangesNoContact)
{
    std::uniform_real_distribution<float> x(-2.0f, 64.0f), y(0.0f, 78.0f), step(-4.0f, 4.0f), size(0.5f, 1.4f);
    int hits = 0, asked = 0;
    for (int round = 0; round < 60; ++round) {
        const int type = round % TypeCount();
        const Matrix4 where = Placement(random);
        Brick* box = Make(type, where);
        Brick* plain = Make(type, where);
        ASSERT_TRUE(box && plain);
        CollisionMesh mesh;
        for (size_t i = 0; i < box->mesh.planes.size(); ++i)
            mesh.AddPlane(box->mesh.points[i], box->mesh.planes[i].Normal());
        for (size_t i = 0; i < box->mesh.adjacency.size(); ++i)
            for (int k : box->mesh.adjacency[i])
                mesh.AddAdjacency(int(i), k);
        ASSERT_FALSE(mesh.IsBox());
        plain->mesh = mesh;
        plain->UpdateBounds();
        float x0, y0, x1, y1;
        ASSERT_FALSE(plain->OutlineBounds(1.0f, x0, y0, x1, y1));
        ASSERT_TRUE(SameBits(box->Outline(), plain->Outline()));

        Ball ball;
        for (int i = 0; i < 400; ++i) {
            ball.size = size(random);
            // Half the steps start near the brick, so that many hit.
            const Vector3 near = box->centre + Vector3(step(random), step(random), 0.0f);
            const Vector3 from = i % 2 ? near : Vector3(x(random), y(random), 0.0f);
            const Vector3 to = from + Vector3(step(random), step(random), 0.0f);
            ball.previousPosition = from;
            ball.position = to;
            ball.velocity = (to - from) * 60.0f;
            BallContact a, b;
            const bool hitBox = box->Collide(&ball, a);
            const bool hitPlain = plain->Collide(&ball, b);
            ++asked;
            ASSERT_EQ(hitBox, hitPlain) << "round " << round << " ball " << i;
            if (!hitBox)
                continue;
            ++hits;
            const Vector3 pa[] = {a.normal, a.exitNormal, a.point, a.exitPoint};
            const Vector3 pb[] = {b.normal, b.exitNormal, b.point, b.exitPoint};
            EXPECT_EQ(std::memcmp(pa, pb, sizeof(pa)), 0) << "round " << round << " ball " << i;
            EXPECT_EQ(std::memcmp(&a.time, &b.time, sizeof(float)), 0);
            EXPECT_EQ(std::memcmp(&a.exitTime, &b.exitTime, sizeof(float)), 0);
            EXPECT_EQ(a.startedInside, b.startedInside);
        }
    }
    EXPECT_GT(hits, asked / 20);
}

} // namespace
