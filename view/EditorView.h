#pragma once
#include "gui/GuiInputDispatcher.h"
#include "view/ModelViewBase.h"

#include <memory>

class Game;
class RenderList;

// What the application view needs of the level editor, which lives in a
// library above this one: a listener on the game that takes its input
// through the dispatcher and fills the render list once per frame. The
// program hands the view a factory that builds the real editor.
class EditorView : public ModelViewBase, public GuiInputDispatcher {
public:
    // Both arguments are the game: the first receives the editor's
    // commands, the second is read and written for level data.
    using Factory = std::unique_ptr<EditorView> (*)(GameListener* commandTarget, Game* game);

    ~EditorView() override = default;
    virtual void Draw(float frameTime, RenderList& renderList) = 0;
    // The width of the field it shows, left of its side panels.
    virtual int FieldWidth() const = 0;
    // Delivers the events its widgets heard since the last drawing and
    // carries out the clicks not yet acted on (a Save among them), for a
    // view that ends before its next frame.
    virtual void ActOnHeardClicks() = 0;
};
