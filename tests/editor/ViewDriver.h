#pragma once
#include "GuiDriving.h"
#include "gui/FakeInputDevices.h"
#include "gui/InputState.h"
#include "gui/ScrollList.h"
#include "gui/TextWidget.h"
#include "render/RenderList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Drives an editor view as the editor does, one frame at a time: synthetic
// mouse and keys through the input state, the view's input and drawing,
// then the GUI drawing that the render list's execution runs (which
// delivers the clicks). The mouse is given in fractions of the screen,
// measured from the top.
class ViewDriver {
public:
    ViewDriver(int screenWidth, int screenHeight)
        : input(std::make_unique<FakeInputDevices>(devices)), m_width(screenWidth), m_height(screenHeight)
    {
        input.SetAbsoluteMode(true);
        devices.cursor = Vector2(0.1f, 0.1f);
    }

    // The view's input and drawing; the drawer whose queuing draws the GUI.
    std::function<unsigned char(unsigned char mask)> handleInput;
    std::function<void(float dt, RenderList& list)> draw;
    std::function<QalGuiDrawerBase*()> drawer;
    // Sees the frame's list before it is dropped.
    std::function<void(const RenderList& list)> inspect;

    // Drives the view that `view` gives at each call (views are made anew
    // between cases), with the GUI drawn by the drawer `gui` gives.
    template <typename GetView>
    void Attach(GetView view, std::function<QalGuiDrawerBase*()> gui)
    {
        handleInput = [this, view](unsigned char mask) { return view()->HandleInput(mask, input); };
        draw = [view](float dt, RenderList& list) { view()->Draw(dt, list); };
        drawer = std::move(gui);
    }
    // Enters the view as the editor does: all input, the level's InitLevel,
    // one frame.
    template <typename View>
    void Enter(View& view, const String& levelFile)
    {
        view.Set(7);
        view.InitLevel(levelFile);
        Frame();
    }

    unsigned char Frame(float dt = 0.25f, unsigned char mask = 7)
    {
        input.Update(dt);
        const unsigned char answer = handleInput(mask);
        answers.push_back(answer);
        RenderList list;
        draw(dt, list);
        if (inspect)
            inspect(list);
        QalGuiDrawerBase* gui = drawer ? drawer() : nullptr;
        const auto& queued = list.PreRenders();
        drawerQueued = gui && std::find(queued.begin(), queued.end(), gui) != queued.end();
        if (drawerQueued)
            gui->DrawWindows(0);
        return answer;
    }

    // Presses and lets go of the left button over the middle of the part of
    // the widget that its containers show, then lets one more frame run so
    // that the click's changes reach the GUI. The frames are long enough
    // apart that no click becomes a double click.
    void Click(Widget* w, const std::string& what)
    {
        ASSERT_NE(w, nullptr) << what;
        ASSERT_TRUE(ShownMiddle(*w, m_width, m_height, devices.cursor)) << what << " is not shown";
        FakeInputDevices::Button(devices, true);
        Frame();
        FakeInputDevices::Button(devices, false);
        Frame();
        Frame();
    }

    // A short tap: down for one frame, up the next.
    unsigned char Tap(SDL_Scancode key, unsigned char mask = 7)
    {
        FakeInputDevices::Key(devices, key, true);
        Frame(0.02f, mask);
        FakeInputDevices::Key(devices, key, false);
        return Frame(0.02f, mask);
    }

    // The captions of a scroll list's entries, in order.
    static std::vector<std::string> Entries(Widget* list)
    {
        std::vector<std::string> captions;
        if (auto* scroll = dynamic_cast<ScrollList*>(list))
            for (Widget* entry : scroll->GetContent().GetChildren())
                captions.push_back(static_cast<TextWidget*>(entry)->text.Std());
        return captions;
    }

    // Types lower-case letters and spaces, one tap each.
    void Type(const std::string& text)
    {
        for (char c : text)
            Tap(c == ' ' ? SDL_SCANCODE_SPACE : SDL_Scancode(SDL_SCANCODE_A + (c - 'a')));
    }

    FakeInputDevices::Shared devices;
    InputState input;
    bool drawerQueued = false;
    // Every frame's answer of the view's input handler, in order.
    std::vector<unsigned char> answers;

private:
    int m_width;
    int m_height;
};
