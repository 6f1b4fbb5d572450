#pragma once
#include "MenuGlFixture.h"
#include "game/Model.h"
#include "gui/Button.h"
#include "gui/TextWidget.h"
#include "platform/DisplayModes.h"
#include "render/RenderList.h"
#include "view/menu/Menu.h"

#include <memory>
#include <vector>

// The display modes a test offers the menu, at the desktop's 60 Hz.
class FakeModes final : public platform::DisplayModes {
public:
    bool HasPrimaryDevice() override { return true; }
    bool RegistryMode(platform::DisplayModeInfo& mode) override
    {
        mode = desktop;
        return true;
    }
    bool CurrentMode(platform::DisplayModeInfo& mode) override
    {
        mode = desktop;
        return true;
    }
    bool Mode(uint32_t index, platform::DisplayModeInfo& mode) override
    {
        if (index >= modes.size())
            return false;
        mode = modes[index];
        return true;
    }
    platform::DisplayModeInfo desktop{32, 1280, 1024, 60};
    std::vector<platform::DisplayModeInfo> modes{{32, 640, 480, 60}, {32, 800, 600, 60}, {32, 1024, 768, 60}};
};

// A menu over a model with a profile and a level list, in the window, driven
// frame by frame with the scripted input the way the application view does.
class MenuFixture : public MenuGlFixture {
protected:
    void SetUp() override
    {
        MenuGlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_model = std::make_unique<Model>();
        m_settings.fullscreen = false;
        m_settings.width = kMenuWidth;
        m_settings.height = kMenuHeight;
        m_settings.aaSamples = 0;
    }
    void TearDown() override
    {
        m_menu.reset();
        m_model.reset();
        MenuGlFixture::TearDown();
    }

    void AddLevels(int count)
    {
        for (int i = 0; i < count; ++i)
            m_model->levelList.AddLevel(("data/levels/test" + std::to_string(i) + ".lvl").c_str());
    }
    void AddProfile(const char* name, int level)
    {
        m_model->AddProfile(name);
        m_model->profiles.front().level = level;
    }
    ::testing::AssertionResult Build(int maxSamples = 4)
    {
        m_menu = Menu::Create(m_model.get(), m_settings, maxSamples, m_modes);
        if (!m_menu)
            return ::testing::AssertionFailure() << LogText();
        return ::testing::AssertionSuccess();
    }
    // One frame: input, the menu's share of it, its drawing.
    void Frame(float dt = 0.02f)
    {
        m_input->Update(dt);
        m_menu->HandleInput(7, *m_input);
        // With no game to go back to, the view opens a menu that hid itself
        // again in the same frame.
        if (m_reopen && m_menu->Get() == 0)
            m_menu->Set(7);
        Clear();
        RenderList list;
        m_menu->Update(dt, list);
    }
    // A left click on the widget's centre: pointer there (half a second
    // after any earlier click, so it is no double click), button down for a
    // frame, up the next, then the frame in which the click is heard.
    void Click(const Widget& w)
    {
        Point(w.GetAbsoluteX() + w.width / 2, w.GetAbsoluteY() + w.height / 2);
        Frame(0.5f);
        Press(true);
        Frame();
        Press(false);
        Frame();
        Frame();
    }
    void ClickNamed(const char* name)
    {
        Widget* w = m_menu->Find(name);
        ASSERT_NE(w, nullptr) << name;
        ASSERT_TRUE(w->IsActive()) << name << " is not shown";
        Click(*w);
    }
    std::string Caption(const char* name)
    {
        Button* b = dynamic_cast<Button*>(m_menu->Find(name));
        return b ? b->caption.c_str() : "<none>";
    }
    std::string Text(const char* name)
    {
        TextWidget* t = dynamic_cast<TextWidget*>(m_menu->Find(name));
        return t ? t->text.c_str() : "<none>";
    }
    bool Shown(const char* name)
    {
        Widget* w = m_menu->Find(name);
        return w && w->IsActive() && w->IsVisible();
    }

    bool m_reopen = true;
    FakeModes m_modes;
    MenuSettings m_settings;
    std::unique_ptr<Model> m_model;
    std::unique_ptr<Menu> m_menu;
};
