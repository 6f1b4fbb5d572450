#pragma once
#include "view/ViewSettings.h"
#include "view/playing/LevelStartPhase.h"

// What the application drives of its view once per frame. QalView is the
// one the program runs; tests drive the application with a fake.
class ApplicationView {
public:
    virtual ~ApplicationView() = default;
    // One frame; false to end or (with NeedsRestart) to rebuild the view.
    virtual bool Update(float frameTime) = 0;
    // Whether the frames ended to rebuild the view; asking changes nothing.
    virtual bool NeedsRestart() const = 0;
    // Silences the view's music once its frames have ended, before the view
    // is rebuilt or the program ends.
    virtual void StopMusic() = 0;
    // Shows the pause screen over a playing view.
    virtual void PauseGame() = 0;
    // The playing view's level-start members; false without a playing view.
    virtual bool GetLevelStartPhase(LevelStartPhase& phase) const = 0;
    // Writes them into the playing view; nothing without one.
    virtual void SetLevelStartPhase(const LevelStartPhase& phase) = 0;
    // Whether the level editor is open: a view rebuilt for new display
    // settings opens it again on the game in place of the playing view.
    virtual bool IsEditorOpen() const = 0;
    // The program ends, however it was asked to: a game the player is
    // playing is kept to be continued, as the quit dialog promises.
    virtual void KeepProgress() = 0;
    // Writes the settings as the view's end does, touching nothing of the
    // window: the display may be gone.
    virtual void KeepSettings() const = 0;
    // The settings in force, the display settings just applied included: a
    // rebuilt view takes them from here, since the file may not keep them.
    virtual const ViewSettings& GetSettings() const = 0;
};
