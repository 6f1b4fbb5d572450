#pragma once
#include "EditorGlFixture.h"
#include "editor/QalEdit.h"
#include "game/Game.h"
#include "gui/FakeInputDevices.h"
#include "gui/InputState.h"
#include "render/RenderList.h"

#include <memory>
#include <string>
#include <utility>

// The level editor in a real window as the application view runs it: a game
// on a shipped level, the editor made with its own drawers and attached to
// it, synthetic keys and mouse, and frames of input, drawing and the render
// list's execution.
class EditorWindowFixture : public EditorGlFixture {
protected:
    EditorWindowFixture(int width, int height, std::string level)
        : EditorGlFixture(width, height), m_level(std::move(level))
    {
    }

    void SetUp() override
    {
        EditorGlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_game = Game::Create("data/gamedescription.game", m_level.c_str(), nullptr);
        ASSERT_NE(m_game, nullptr);
        m_input.SetAbsoluteMode(true);
    }
    void TearDown() override
    {
        CloseEditor();
        m_game.reset();
        EditorGlFixture::TearDown();
    }

    // The editor on the game, as the application view opens it.
    void OpenEditor()
    {
        m_editor = QalEdit::Create(m_game.get(), m_game.get());
        ASSERT_NE(m_editor, nullptr) << LogText();
        ASSERT_LT(m_game->AttachListener(m_editor.get()), GAME_MAX_PLAYERS);
        m_editor->Set(7);
    }
    // The application view detaches the editor before it deletes it.
    void CloseEditor()
    {
        if (m_editor && m_game)
            m_game->DetachListener(m_editor.get());
        m_editor.reset();
    }

    // One frame as the application view runs it.
    void RunFrame(float dt = 0.05f)
    {
        m_input.Update(dt);
        m_editor->HandleInput(7, m_input);
        RenderList list;
        m_editor->Draw(dt, list);
        list.Execute(dt);
    }
    // A key down for one frame, up the next.
    void Tap(SDL_Scancode key)
    {
        FakeInputDevices::Key(m_devices, key, true);
        RunFrame(0.02f);
        FakeInputDevices::Key(m_devices, key, false);
        RunFrame(0.02f);
    }

    const std::string m_level;
    std::unique_ptr<Game> m_game;
    FakeInputDevices::Shared m_devices;
    InputState m_input{std::make_unique<FakeInputDevices>(m_devices)};
    std::unique_ptr<QalEdit> m_editor;
};
