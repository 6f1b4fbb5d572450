#pragma once
#include "LogCapture.h"
#include "RecordingListener.h"
#include "WorkingFolder.h"
#include "game/Ball.h"
#include "game/EntityPools.h"
#include "game/Game.h"
#include "game/Model.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A working folder with a small game of our own ("data/..."), a temporary
// per-user folder and the log in a file of its own, for tests of the level
// flow and the model.
class LevelFlowFixture : public ::testing::Test {
protected:
    // Brick types of "data/plain.game": 0 plain (hp 1, 1000 points),
    // 1 steel (indestructible), 2 glass (light).
    static constexpr int kPlain = 0;
    static constexpr int kSteel = 1;
    static constexpr int kGlass = 2;

    struct BrickAt {
        int type;
        float x, y;
    };

    LevelFlowFixture()
    {
        WriteDescription("data/plain.game", 15.0f, 1000);
        WriteDescription("data/other.game", 20.0f, 3000);
    }

    ~LevelFlowFixture() override
    {
        // The game goes before the model, as the model's destructor does it.
        model.reset();
    }

    void WriteDescription(const std::string& name, float dropSpeed, int plainPoints)
    {
        std::string text = "<xml>\n<game dropItemSpeed=" + std::to_string(dropSpeed) + " theme=\"\">\n<brick_types>\n";
        text += "<brick name=\"plain\" width=2 height=1 depth=1 hp=1 points=" + std::to_string(plainPoints) + " />\n";
        text += "<brick name=\"steel\" width=2 height=1 depth=1 indestructible=1 points=0 />\n";
        text += "<brick name=\"glass\" width=2 height=1 depth=1 isLight=1 points=0 />\n";
        text += "</brick_types>\n</game>\n</xml>\n";
        testing_support::WriteWholeFile(work / name, text);
    }

    void WriteLevel(const std::string& name, const std::vector<BrickAt>& bricks, float normalSpeed = 30.0f)
    {
        std::string text = "<xml>\n<level normalspeed=" + std::to_string(normalSpeed) + " height=75>\n<bricks>\n";
        for (const BrickAt& b : bricks)
            text += "<brick type=" + std::to_string(b.type) + " x=" + std::to_string(b.x) + " y=" +
                    std::to_string(b.y) + " z=0 r00=1 r11=1 r22=1 group=0 explode=0 dropitem=\"\" />\n";
        text += "</bricks>\n</level>\n</xml>\n";
        testing_support::WriteWholeFile(work / name, text);
    }

    // Entries of "data/Levels.xml": level file and game description ("" for
    // none), in playing order.
    void WriteList(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        std::string text = "<xml>\n<level_list>\n<levels>\n";
        for (const auto& e : entries)
            text += "<level name=\"" + e.first + "\" game=\"" + e.second + "\" pack=\"\" hasScreenshot=0 />\n";
        text += "</levels>\n</level_list>\n</xml>\n";
        testing_support::WriteWholeFile(work / "data/Levels.xml", text);
    }

    void CreateModel() { model = Model::Create(); }

    // A game on the model through Model::CreateGame, with the recorder
    // attached.
    Game* StartGame(const std::string& level)
    {
        if (!model)
            CreateModel();
        Game* game = model->CreateGame(level.c_str());
        if (game)
            model->AttachToGame(&recorder);
        return game;
    }

    // Puts the ball waiting on the pad into play where it is.
    static void PutBallInPlay(Game& game)
    {
        ASSERT_FALSE(game.pad.waiting.empty());
        game.balls.push_back(game.pad.waiting.front());
        game.pad.waiting.pop_front();
    }

    int Calls(const std::string& prefix) const
    {
        return int(std::count_if(recorder.calls.begin(), recorder.calls.end(),
                                 [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

    LogCapture log;
    testing_support::TempFolder user{true};
    testing_support::TempFolder work;
    WorkingFolder here{work.Path()};
    RecordingListener recorder;
    std::unique_ptr<Model> model;
};
