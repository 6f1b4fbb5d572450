/*
 * Tests two visuals through what they record in a RenderList, without opening a window or
 * executing the list. The droid tests make a temporary folder the working folder, so the model is
 * found or missing by its relative path, and then step time by hand. The collision test draws the
 * debug shapes of one round and one angular brick and checks which kind of shape was recorded.
 */
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/GameDescription.h"
#include "render/RenderList.h"
#include "scene/SceneNode.h"
#include "view/visuals/BrickVisual.h"
#include "view/visuals/DroidVisual.h"

#include "game/WorkingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(DroidVisualTest, FallsTwentyUnitsInTwoSecondsThenIsGoneUntilItsNextTime)
{
    testing_support::TempFolder folder;
    std::filesystem::create_directories(folder / "data/pad/droid");
    // The smallest model that loads: one node without geometry. The file and the working folder
    // come before the DroidVisual, which looks it up by relative path.
    testing_support::WriteWholeFile(folder / "data/pad/droid/droid.hi", "NODE_BEGIN NAME droid TYPE Dummy NODE_END");
    WorkingFolder here(folder / "");
    DroidVisual droid;
    SceneNode* model = droid.GetModel();
    ASSERT_NE(model, nullptr);

    RenderList shown;
    // With droid time left, the model follows the given position and the fall time is set back to
    // its full 2 seconds.
    droid.Update(0.25f, shown, 3.0f, Vector3(10, 4, 0));
    EXPECT_EQ(shown.PreRenders().size(), 1u);
    EXPECT_EQ(model->GetPosition(), Vector3(10, 4, 0));
    EXPECT_FLOAT_EQ(droid.GetFallTime(), 2.0f);

    int drawn = 0;
    // Twelve frames of 0.25 cover 3 seconds, but the fall lasts only 2, which is 8 drawn frames.
    // The position passed in must be ignored, so x stays at 10.
    for (int frame = 0; frame < 12; ++frame) {
        RenderList list;
        droid.Update(0.25f, list, 0.0f, Vector3(50, 50, 0));
        drawn += int(list.PreRenders().size());
    }
    EXPECT_EQ(drawn, 8);
    EXPECT_NEAR(model->GetPosition().y, 4.0f - 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(model->GetPosition().x, 10.0f);

    // A new droid time shows it upright at the droid.
    RenderList again;
    droid.Update(0.25f, again, 1.0f, Vector3(20, 4, 0));
    EXPECT_EQ(again.PreRenders().size(), 1u);
    // Element 5 is the y part of the model's up axis; 1 means no tilt is left from the fall.
    EXPECT_FLOAT_EQ(model->GetMatrix().m[5], 1.0f);
    EXPECT_EQ(model->GetPosition(), Vector3(20, 4, 0));
}

TEST(DroidVisualTest, WithoutItsFileNothingIsDrawn)
{
    testing_support::TempFolder folder;
    WorkingFolder here(folder / "");
    DroidVisual droid;
    EXPECT_EQ(droid.GetModel(), nullptr);
    RenderList list;
    droid.Update(0.1f, list, 1.0f, Vector3());
    EXPECT_TRUE(list.PreRenders().empty());
}

TEST(BrickCollisionDrawingTest, RoundBricksShowTheirCentreOthersTheirEdges)
{
    GameDescription description;
    BrickType box, round;
    round.isRound = true;
    round.radius = 1.5f;
    // The index in this list is the type number given to Create: 0 is the angular brick, 1 the
    // round one.
    description.brickTypes = {box, round};
    Matrix4 placement;
    placement.SetIdentity();
    placement.m[12] = 10;
    placement.m[13] = 20;
    for (int type : {0, 1}) {
        Brick* brick = Brick::Create(&description, placement, type, "", 0);
        ASSERT_NE(brick, nullptr);
        brick->UpdateBounds();
        {
            // The inner block ends the visual before its brick is given back.
            BrickVisual visual(brick->id);
            RenderList list;
            visual.DrawCollision(0.0f, list);
            EXPECT_FALSE(list.DebugLines());
            EXPECT_FALSE(list.DebugPoints());
            if (type == 1) {
                ASSERT_EQ(list.DebugSpheres().size(), 1u);
                EXPECT_FLOAT_EQ(list.DebugSpheres()[0].sphere.centre.x, 10.0f);
                EXPECT_TRUE(list.DebugLinesRecorded().empty());
            } else {
                ASSERT_FALSE(brick->Outline().empty());
                // Each outline edge records its two end points, so an outline of four corners
                // gives eight entries.
                EXPECT_EQ(list.DebugLinesRecorded().size(), 2 * brick->Outline().size());
                EXPECT_TRUE(list.DebugSpheres().empty());
            }
        }
        Brick::GiveBack(brick);
    }
}
