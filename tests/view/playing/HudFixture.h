#pragma once
#include "core/PackageList.h"
#include "game/Game.h"
#include "game/Model.h"
#include "game/WorkingFolder.h"
#include "gui/GameGuiDrawer.h"
#include "gui/WindowStack.h"
#include "render/GlFixture.h"
#include "render/GlPixels.h"
#include "render/RenderList.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A window of 800 x 600, the shipped data package, an empty working folder
// and per-user folder, and a real game on the first shipped level, started
// through the model as the application starts it.
class HudFixture : public GlFixture {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr const char* kFirstLevel = "data/levels/level01.lvl";

    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(kWidth, kHeight), String(""));
        ASSERT_TRUE(PackageList::Instance().Add(VORLIX_DATA_CONTENT));
        m_here = std::make_unique<WorkingFolder>(m_work.Path());
        model = Model::Create();
        ASSERT_NE(model, nullptr);
        game = model->CreateGame(kFirstLevel);
        ASSERT_NE(game, nullptr) << LogText();
    }
    void TearDown() override
    {
        model.reset();
        m_here.reset();
        // The package list is process-wide: a later test must not read this
        // package before its own.
        PackageList::Instance().Clear();
        GlFixture::TearDown();
    }

    // The in-game drawer on the window stack, from the shipped skin.
    std::unique_ptr<GameGuiDrawer> MakeDrawer()
    {
        std::unique_ptr<GameGuiDrawer> drawer(GameGuiDrawer::Create(&windows));
        EXPECT_NE(drawer, nullptr) << LogText();
        return drawer;
    }
    // One frame of the window stack through the drawer, as the playing view
    // queues it.
    static void DrawFrame(GameGuiDrawer& drawer)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawer.frameTime = 0.016f;
        RenderList list;
        list.AddPreRender(&drawer);
        list.Execute(0.016f);
        glFinish();
    }
    // The whole window, bottom row first.
    static std::vector<gl_pixels::Rgba> ReadAll()
    {
        std::vector<gl_pixels::Rgba> pixels(size_t(kWidth) * kHeight);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // Lines that say a file did not load.
    bool LoggedFailure() const
    {
        const std::string log = LogText();
        return log.find("Could not") != std::string::npos || log.find("is not") != std::string::npos ||
               log.find("cannot") != std::string::npos;
    }

    testing_support::TempFolder m_work;
    std::unique_ptr<WorkingFolder> m_here;
    std::unique_ptr<Model> model;
    Game* game = nullptr;
    WindowStack windows;
};
