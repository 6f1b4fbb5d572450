#pragma once
#include "editor/BrickSnapshot.h"
#include "editor/EditorState.h"
#include "game/Brick.h"
#include "game/Game.h"
#include "game/LogCapture.h"
#include "game/RecordingListener.h"
#include "game/WorkingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The editor's state on a real Game of the shipped data, copied into a
// temporary working folder; levels saved go to the temporary per-user
// folder.
class EditorFixture : public ::testing::Test {
protected:
    // Brick types of the shipped "data/gamedescription.game".
    static constexpr int kPlain = 0;
    static constexpr int kOrb = 4;  // round, radius 1.5
    static constexpr int kBomb = 5; // explodes
    static constexpr int kCube = 6;
    static constexpr float kOrbRadius = 1.5f;

    EditorFixture()
    {
        namespace fs = std::filesystem;
        const fs::path source = fs::path(VORLIX_SOURCE_DIR) / "data";
        const fs::path target = fs::path(work.Path()) / "data";
        fs::create_directories(target);
        fs::copy_file(source / "gamedescription.game", target / "gamedescription.game");
        fs::copy(source / "levels", target / "levels", fs::copy_options::recursive);
        fs::copy(source / "models", target / "models", fs::copy_options::recursive);
    }

    ~EditorFixture() override
    {
        state.reset();
        game.reset();
    }

    // Opens the level as the editor does: the Game under it is paused.
    void Open(const std::string& level)
    {
        state.reset();
        game = Game::Create("data/gamedescription.game", level.c_str(), nullptr);
        ASSERT_NE(game, nullptr);
        game->paused = true;
        game->AttachListener(&recorder);
        state = std::make_unique<EditorState>(game.get(), game.get());
    }

    // A brick as the Game's AddBrick makes it.
    Brick* Add(int type, const Vector3& at, int group, const char* dropItem = "")
    {
        Matrix4 m;
        m.m[12] = at.x;
        m.m[13] = at.y;
        m.m[14] = at.z;
        const std::size_t before = game->bricks.size();
        game->AddBrick(0, type, m, dropItem, group);
        return game->bricks.size() == before + 1 ? game->bricks.back() : nullptr;
    }

    std::vector<Brick*> Group(int group) const
    {
        std::vector<Brick*> bricks;
        for (Brick* brick : game->bricks)
            if (brick->group == group)
                bricks.push_back(brick);
        return bricks;
    }

    // Takes every free brick of the pool into group 11, far from the others.
    std::vector<Brick*> FillPool()
    {
        std::vector<Brick*> fillers;
        while (Brick::FreeCount() > 0)
            fillers.push_back(Add(kPlain, Vector3(-500.0f, -500.0f, float(fillers.size())), 11));
        return fillers;
    }

    // The level as the Game saves it now.
    std::string Saved()
    {
        game->SaveLevel("data/levels/editor-check.lvl");
        return testing_support::ReadWholeFile(user / "Kestrine/Vorlix/data/levels/editor-check.lvl");
    }

    // What the level holds of every brick, in list order.
    std::vector<BrickSnapshot> Bricks() const
    {
        std::vector<BrickSnapshot> bricks;
        for (const Brick* brick : game->bricks)
            bricks.push_back(BrickSnapshot::Of(*brick));
        return bricks;
    }

    static void ExpectSameMatrix(const Matrix4& a, const Matrix4& b, float tolerance)
    {
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
    }

    static void ExpectSameBricks(const std::vector<BrickSnapshot>& a, const std::vector<BrickSnapshot>& b,
                                 float tolerance = 0.0f)
    {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE("brick " + std::to_string(i));
            EXPECT_EQ(a[i].typeId, b[i].typeId);
            EXPECT_EQ(a[i].group, b[i].group);
            EXPECT_EQ(a[i].dropItem.Std(), b[i].dropItem.Std());
            EXPECT_EQ(a[i].explosionRadius, b[i].explosionRadius);
            ExpectSameMatrix(a[i].transform, b[i].transform, tolerance);
            ExpectSameMatrix(a[i].restPlacement, b[i].restPlacement, tolerance);
        }
    }

    LogCapture log;
    testing_support::TempFolder user{true};
    testing_support::TempFolder work;
    WorkingFolder here{work.Path()};
    RecordingListener recorder;
    std::unique_ptr<Game> game;
    std::unique_ptr<EditorState> state;
};
