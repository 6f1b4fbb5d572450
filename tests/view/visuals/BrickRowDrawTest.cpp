// Draws a row of bricks of every type of the shipped game description and a
// ball with the shipped default theme, under the virtual display, and reads
// the pixels back: every type must look different from every other, and
// from the ball and the empty background.
#include "core/PackageList.h"
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/GameDescription.h"
#include "game/Pad.h"
#include "scene/AttractorList.h"
#include "view/visuals/QalPad.h"
#include "view/visuals/EffectInstance.h"
#include "view/visuals/EffectType.h"
#include "view/visuals/EffectTypeId.h"
#include "view/visuals/ParticleEffectType.h"
#include "render/Camera.h"
#include "render/GlFixture.h"
#include "render/GlPixels.h"
#include "render/RenderList.h"
#include "scene/SceneNode.h"
#include "view/visuals/BallVisual.h"
#include "view/visuals/BrickVisual.h"
#include "view/visuals/PresentationTables.h"
#include "texscript/TextureScriptingUnit.h"
#include "view/visuals/Theme.h"

#include "game/WorkingFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

// The width is five times the height, to fit a single long row of objects. Both numbers go to the
// window and to the camera's perspective, so they must stay the same for the two.
constexpr int kWidth = 800;
constexpr int kHeight = 160;

// The mean colour of the 5 x 5 pixels around a window point.
std::array<int, 3> MeanColour(const Vector2& at)
{
    // The braces zero the sums before the 25 samples are added. The point is cut to whole pixels
    // first, so it has to lie at least two pixels inside the window for the whole square to be on
    // it.
    std::array<int, 3> sum{};
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const gl_pixels::Rgba p = gl_pixels::At(int(at.x) + dx, int(at.y) + dy);
            for (int c = 0; c < 3; ++c)
                sum[c] += p[c];
        }
    // Integer division drops the remainder, so a channel sum of 1262 becomes 50. The thresholds in
    // the tests are far wider than that loss.
    for (int& c : sum)
        c /= 25;
    return sum;
}

// Adds the absolute differences of the three channels into one number. {200, 10, 10} against {180,
// 30, 10} gives 20 + 20 + 0 = 40, which is still too alike for a check that asks for more than 40.
int Difference(const std::array<int, 3>& a, const std::array<int, 3>& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Adds nothing to the base, which supplies Open and m_user; it only gives these tests their own
// suite name.
class BrickRowDraw : public GlFixture {};

} // namespace

// Draws one frame, then samples a point on each object and compares the mean colours pairwise.
TEST_F(BrickRowDraw, EveryBrickTypeAndTheBallLookDifferent)
{
    // All that follows draws through OpenGL, so the test stops here if the window cannot be
    // opened.
    ASSERT_EQ(Open(kWidth, kHeight), String(""));
    TextureScriptingUnit::Register();
    BuildPresentationTables();
    ASSERT_TRUE(PackageList::Instance().Add(VORLIX_DATA_CONTENT));
    // The folder has to exist before it can become the working folder. The test writes no data
    // files into it, so the relative data/ paths below rely on the package added above.
    std::filesystem::create_directories(m_user / "work");
    WorkingFolder here(m_user / "work");
    {
        // The inner block makes the theme, the description and the visuals end before the package
        // list is cleared after it.
        GameDescription description;
        description.Load("data/gamedescription.game");
        const int types = description.GetBrickTypeCount();
        // The names further down list exactly eight brick types before the ball, so another count
        // would give the messages the wrong names or index past the array.
        ASSERT_EQ(types, 8);
        Theme theme;
        ASSERT_TRUE(theme.LoadFromFile(description.theme));

        // The same camera later turns world points into the window points that are sampled. It
        // must not move between drawing and reading.
        Camera* camera = rnd::OGL::GetInstance().GetCamera();
        camera->SetPerspective(30.0f, kWidth, kHeight, 1.0f, 400.0f);
        camera->SetPosition(Vector3(0, 0, 40));
        camera->LookAt(Vector3(0, 0, 0), Vector3(0, 1, 0));
        camera->Apply();

        // Eight bricks 7 apart and a ball beyond them, centred on x = 0.
        std::vector<Brick*> bricks;
        std::vector<std::unique_ptr<BrickVisual>> visuals;
        // Sample points in drawing order: the brick types first, the ball last. The colours and
        // the names below use the same indices.
        std::vector<Vector3> centres;
        for (int type = 0; type < types; ++type) {
            Matrix4 placement;
            placement.SetIdentity();
            // Element 12 is the x translation. Type 0 stands at -31.5 and type 7 at -31.5 + 49 =
            // 17.5; the ball follows at 35.
            placement.m[12] = -31.5f + 7.0f * float(type);
            Brick* brick = Brick::Create(&description, placement, type, "", 0);
            ASSERT_NE(brick, nullptr);
            bricks.push_back(brick);
            // The visual is given the brick's id, not the pointer, so the brick has to exist
            // before its visual is updated.
            visuals.push_back(std::make_unique<BrickVisual>(brick->id));
            for (ModelRef& model : theme.GetBrickVisual(type).visuals)
                visuals.back()->AddModel(model);
            // z = 1 moves the sample point one unit from the brick's own plane towards the camera,
            // which looks down from z = 40.
            centres.push_back(Vector3(placement.m[12], 0, 1));
        }
        Ball* ball = Ball::Create();
        ASSERT_NE(ball, nullptr);
        ball->position = Vector3(31.5f + 3.5f, 0, 0);
        ball->velocity = Vector3(0, 0, 0);
        BallVisual ballVisual(ball->id, theme.drunk.GetInstanceCopy());
        centres.push_back(Vector3(ball->position.x, 0, 1));

        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The visuals only record into the list; Execute does the drawing. The zero time step
        // keeps the scene at its starting state.
        RenderList list;
        for (auto& visual : visuals)
            visual->Update(0.0f, list);
        ballVisual.Update(0.0f, list, false);
        list.Execute(0.0f);
        // Waits until the drawing has completed, so that the pixels read next belong to the whole
        // frame.
        glFinish();

        std::vector<std::array<int, 3>> colours;
        for (const Vector3& centre : centres)
            colours.push_back(MeanColour(camera->Project(centre)));
        // Above the row, clear of every edge.
        const std::array<int, 3> empty = MeanColour(camera->Project(Vector3(-14.0f, 4.0f, 1)));
        EXPECT_LT(Difference(empty, {0, 0, 0}), 10) << "the field around the bricks is not empty";
        const char* names[] = {"plain", "tough", "steel", "glass", "orb", "bomb", "cube", "wedge", "ball"};
        // Each colour is held against black and then against the ones before it, so every pair is
        // compared once: nine colours make 36 pairs.
        for (size_t i = 0; i < colours.size(); ++i) {
            EXPECT_GT(Difference(colours[i], {0, 0, 0}), 60) << names[i] << " is not drawn";
            for (size_t j = 0; j < i; ++j)
                EXPECT_GT(Difference(colours[i], colours[j]), 40)
                    << names[i] << " looks like " << names[j] << ": " << colours[i][0] << "," << colours[i][1]
                    << "," << colours[i][2];
        }

        // The brick visuals go first, so that none of them outlives the brick whose id it holds.
        visuals.clear();
        for (Brick* brick : bricks)
            Brick::GiveBack(brick);
        Ball::GiveBack(ball);
    }
    PackageList::Instance().Clear();
}

// Draws nothing but the theme's first backdrop and compares a low point of the sky with a high
// one, by brightness and by the balance of red and blue.
TEST_F(BrickRowDraw, TheBackdropShowsItsScriptedSkyBehindTheField)
{
    ASSERT_EQ(Open(320, 240), String(""));
    TextureScriptingUnit::Register();
    BuildPresentationTables();
    ASSERT_TRUE(PackageList::Instance().Add(VORLIX_DATA_CONTENT));
    std::filesystem::create_directories(m_user / "work");
    WorkingFolder here(m_user / "work");
    {
        // As in the test before, the block ends the theme while the package is still listed.
        Theme theme;
        ASSERT_TRUE(theme.LoadFromFile("data/themes/default/theme.xml"));
        ASSERT_FALSE(theme.backgrounds.empty());
        // The playing field's camera.
        Camera* camera = rnd::OGL::GetInstance().GetCamera();
        camera->SetPerspective(57.5f, 320, 240, 1.0f, 800.0f);
        // The camera looks straight along -z at (39, 37), so x and y in the world run parallel to
        // the window's sides.
        camera->SetPosition(Vector3(39, 37, 70));
        camera->LookAt(Vector3(39, 37, 0), Vector3(0, 1, 0));
        camera->Apply();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RenderList list;
        SceneNode* backdrop = theme.backgrounds[0].GetInstance();
        // Where the playing view places it.
        backdrop->SetPosition(Vector3(39, 37, -1));
        backdrop->Update(0.0f);
        // The node goes into the list directly, because no visual wraps it here.
        list.AddPreRender(backdrop);
        list.Execute(0.0f);
        glFinish();
        // Inside the frame: the sky, lighter and redder low, darker high.
        const std::array<int, 3> low = MeanColour(camera->Project(Vector3(39, 12, 0)));
        // This point is 33 units above the spot the camera faces, the low one 25 below it.
        const std::array<int, 3> high = MeanColour(camera->Project(Vector3(39, 70, 0)));
        // The four checks work together. A low colour of {60, 40, 50} and a high one of {20, 20,
        // 45} pass: the low sum 150 is above 40, blue 45 beats red 20 up high, red 60 is above 20
        // + 5, and the high sum 85 stays under 200.
        EXPECT_GT(low[0] + low[1] + low[2], 40);
        EXPECT_GT(high[2], high[0]);
        EXPECT_GT(low[0], high[0] + 5);
        EXPECT_LT(high[0] + high[1] + high[2], 200);
    }
    PackageList::Instance().Clear();
}

// Lets the pad's soft body come to rest, draws it once, and samples each part where its own scene
// node ended up, so no part's position is written into the test.
TEST_F(BrickRowDraw, ThePadShowsItsSidesCentreAndChainWithTheWaitingBallOnIt)
{
    ASSERT_EQ(Open(400, 240), String(""));
    TextureScriptingUnit::Register();
    BuildPresentationTables();
    ASSERT_TRUE(PackageList::Instance().Add(VORLIX_DATA_CONTENT));
    std::filesystem::create_directories(m_user / "work");
    WorkingFolder here(m_user / "work");
    {
        Theme theme;
        ASSERT_TRUE(theme.LoadFromFile("data/themes/default/theme.xml"));
        Camera* camera = rnd::OGL::GetInstance().GetCamera();
        camera->SetPerspective(30.0f, 400, 240, 1.0f, 400.0f);
        camera->SetPosition(Vector3(0, 2, 30));
        camera->LookAt(Vector3(0, 2, 0), Vector3(0, 1, 0));
        camera->Apply();

        Pad pad;
        pad.position = Vector3(0, 0, 0);
        Ball* ball = Ball::Create();
        ASSERT_NE(ball, nullptr);
        BallVisual ballVisual(ball->id, theme.drunk.GetInstanceCopy());
        ASSERT_TRUE(pad.AttachBall(ball));
        // The list stays empty because the only ball is held by the pad and not in play.
        std::list<Ball*> inPlay;
        QalPad visual(inPlay);
        // Half a second settles the soft body.
        for (int frame = 0; frame < 25; ++frame) {
            RenderList settle;
            visual.Update(0.02f, settle, pad);
            // The attractor list is shared by the whole program; emptying it after each step keeps
            // entries from carrying over into the next.
            AttractorList::Instance().Clear();
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RenderList list;
        // One more step fills the list that is really drawn. The node positions are read after it,
        // so they match the picture.
        visual.Update(0.02f, list, pad);
        list.Execute(0.02f);
        glFinish();
        AttractorList::Instance().Clear();

        // Samples one unit nearer to the camera than the given point, as for the bricks.
        const auto at = [&](const Vector3& p) { return MeanColour(camera->Project(p + Vector3(0, 0, 1))); };
        const std::array<int, 3> left = at(visual.GetLeftSide()->GetPosition());
        const std::array<int, 3> right = at(visual.GetRightSide()->GetPosition());
        const std::array<int, 3> centre = at(visual.GetCenter()->GetPosition());
        const std::array<int, 3> chain = at(visual.GetBounceNode(1)->GetPosition() + Vector3(0, 0.1f, 0));
        Vector3 launch;
        // GetLaunchPoint writes its result into launch. The ball's size goes in as well, and the
        // waiting ball is expected to be drawn at that spot.
        pad.GetLaunchPoint(Pad::OffsetToDirection(pad.position.x, 75.0f), launch, ball->size);
        const std::array<int, 3> held = at(launch);
        const std::array<int, 3> empty = at(Vector3(0, 8, 0));
        EXPECT_LT(Difference(empty, {0, 0, 0}), 10);
        const char* names[] = {"left side", "right side", "centre", "chain", "waiting ball"};
        // Pointers in the same order as the names, so that an index means the same part in both.
        const std::array<int, 3>* parts[] = {&left, &right, &centre, &chain, &held};
        for (size_t i = 0; i < 5; ++i)
            EXPECT_GT(Difference(*parts[i], {0, 0, 0}), 60) << names[i] << " is not drawn";
        // The two ends are the same part; the body and the ball look otherwise.
        EXPECT_LT(Difference(left, right), 30);
        // The middle only has to differ from one end, since the check above holds the two ends
        // close together.
        EXPECT_GT(Difference(centre, left), 30);
        EXPECT_GT(Difference(held, centre), 30);
        pad.Reset();
    }
    PackageList::Instance().Clear();
}

// The playing field as the game shows it: the backdrop with its light, a row
// of bricks of every type, a ball, the pad and an explosion in flight. With
// VORLIX_HOLD_FRAME=<seconds> the frame stays on screen that long, to be
// looked at with a screenshot.
TEST_F(BrickRowDraw, TheFieldIsLitByItsBackdropAndShowsAnExplosion)
{
    ASSERT_EQ(Open(800, 600), String(""));
    TextureScriptingUnit::Register();
    BuildPresentationTables();
    ASSERT_TRUE(PackageList::Instance().Add(VORLIX_DATA_CONTENT));
    std::filesystem::create_directories(m_user / "work");
    WorkingFolder here(m_user / "work");
    {
        GameDescription description;
        description.Load("data/gamedescription.game");
        Theme theme;
        ASSERT_TRUE(theme.LoadFromFile(description.theme));
        ASSERT_FALSE(theme.backgrounds.empty());
        Camera* camera = rnd::OGL::GetInstance().GetCamera();
        camera->SetPerspective(57.5f, 800, 600, 1.0f, 800.0f);
        camera->SetPosition(Vector3(39, 37, 70));
        camera->LookAt(Vector3(39, 37, 0), Vector3(0, 1, 0));
        camera->Apply();

        std::vector<Brick*> bricks;
        std::vector<std::unique_ptr<BrickVisual>> visuals;
        for (int row = 0; row < 3; ++row)
            for (int type = 0; type < description.GetBrickTypeCount(); ++type) {
                Matrix4 placement;
                placement.SetIdentity();
                placement.m[12] = 11.0f + 8.0f * float(type);
                // Rows stand at y = 62, 56 and 50. The very first brick, row 0 and type 0, is at
                // (11, 62), the point sampled later for the lighting.
                placement.m[13] = 62.0f - 6.0f * float(row);
                Brick* brick = Brick::Create(&description, placement, type, "", 0);
                ASSERT_NE(brick, nullptr);
                bricks.push_back(brick);
                visuals.push_back(std::make_unique<BrickVisual>(brick->id));
                for (ModelRef& model : theme.GetBrickVisual(type).visuals)
                    visuals.back()->AddModel(model);
            }
        Ball* ball = Ball::Create();
        ASSERT_NE(ball, nullptr);
        ball->position = Vector3(45, 30, 0);
        ball->velocity = Vector3(0, 0, 0);
        BallVisual ballVisual(ball->id, theme.drunk.GetInstanceCopy());
        Pad pad;
        pad.position = Vector3(39, 6, 0);
        // Here the ball is in play, so it is handed to the pad's visual in the list.
        std::list<Ball*> inPlay{ball};
        QalPad padVisual(inPlay);
        // The explosion's effects, started at a spot clear of the bricks.
        const Vector3 blast(20, 40, 0);
        std::vector<std::unique_ptr<EffectInstance>> effects;
        // An id that finds no type is skipped, and the cast skips types that are not particle
        // effects, such as sounds. The instances are kept here and updated by hand, not through
        // the running list.
        for (const EffectTypeId& id : theme.explosion.GetIds())
            if (EffectType* type = EffectType::Find(id.GetId()))
                if (auto* particles = dynamic_cast<ParticleEffectType*>(type)) {
                    effects.emplace_back(particles->CreateInstance());
                    ASSERT_TRUE(effects.back()->Start(blast, Vector3(0, 1, 0)));
                }
        // With no effect started, the fireball check at the end would have nothing to measure.
        ASSERT_FALSE(effects.empty());

        SceneNode* backdrop = theme.backgrounds[0].GetInstance();
        backdrop->SetPosition(Vector3(39, 37, -1));
        // Draws one whole frame. The backdrop can be left out, which also leaves out its light;
        // everything else is updated in both cases. A fresh list per frame keeps nothing from the
        // one before.
        const auto frame = [&](float dt, bool withBackdrop) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            auto list = std::make_unique<RenderList>();
            if (withBackdrop) {
                backdrop->Update(dt);
                list->AddPreRender(backdrop);
            }
            for (auto& visual : visuals)
                visual->Update(dt, *list);
            ballVisual.Update(dt, *list, false);
            padVisual.Update(dt, *list, pad);
            for (auto& effect : effects)
                effect->Update(dt, *list);
            list->Execute(dt);
            glFinish();
            AttractorList::Instance().Clear();
        };
        // Unlit, the first brick shows its flat face colour.
        const Vector2 firstBrick = camera->Project(Vector3(11, 62, 1));
        // A zero time step leaves the explosion at its start, so this frame serves as the baseline
        // for both the brick and the blast.
        frame(0.0f, false);
        const std::array<int, 3> flat = MeanColour(firstBrick);
        const std::array<int, 3> blastUnlit = MeanColour(camera->Project(blast));
        // A tenth of a second into the explosion, with the backdrop's light.
        for (int i = 0; i < 5; ++i)
            frame(0.02f, true);
        const std::array<int, 3> shaded = MeanColour(firstBrick);
        // The lit brick must still be visible and must also have moved away from its flat colour.
        // One check alone would accept a black brick, the other an unlit one.
        EXPECT_GT(Difference(shaded, {0, 0, 0}), 60);
        EXPECT_GT(Difference(shaded, flat), 20) << "the brick is not lit: " << shaded[0] << "," << shaded[1] << ","
                                                << shaded[2];
        // The fireball glows over the backdrop.
        const std::array<int, 3> fire = MeanColour(camera->Project(blast));
        EXPECT_GT(fire[0], 150);
        // The sum has to rise by more than 150 over the baseline: if the spot summed to 30 before,
        // it needs more than 180 now.
        EXPECT_GT(fire[0] + fire[1] + fire[2], blastUnlit[0] + blastUnlit[1] + blastUnlit[2] + 150);

        // The variable is read after all pixels, because a swap leaves the back buffer undefined.
        // Text that is not a number makes atof return 0, so there is no wait.
        if (const char* hold = std::getenv("VORLIX_HOLD_FRAME")) {
            rnd::OGL::GetInstance().Swap();
            std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(hold)));
        }
        // Effects and brick visuals end before the bricks are given back.
        effects.clear();
        visuals.clear();
        for (Brick* brick : bricks)
            Brick::GiveBack(brick);
        Ball::GiveBack(ball);
    }
    PackageList::Instance().Clear();
}
