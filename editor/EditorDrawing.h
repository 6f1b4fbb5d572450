#pragma once
#include "render/ColorRGBA.h"
#include "core/Vector3.h"

#include <vector>

class BrickVisual;
class EditorState;
class RenderList;
class Game;
class Theme;

// What the editor queues of the level for a frame: its background, its
// bricks' visuals, the selection's outlines and the guides. It holds none
// of them; the editor owns the visuals, the Game the bricks.
class EditorDrawing {
public:
    // The visuals by brick id (null where a brick has none), as the editor
    // keeps them; all four outlive the drawing.
    EditorDrawing(Game* game, Theme& theme, const EditorState& state, const std::vector<BrickVisual*>& visualOfId);

    // The theme's background of the level where the game places it, so that
    // its frame stands round the field, updated and queued.
    void QueueBackground(RenderList& list) const;
    // The visuals of the bricks of that group (-1 all), a point of that
    // colour on every light brick.
    void QueueBricks(float dt, RenderList& list, int group, const ColorRGBA& lightColour) const;
    // Each selected brick's collision outline.
    void QueueSelectionMarks(float dt, RenderList& list) const;
    // The origin mark, the box selection under way and the grid round
    // `gridCentre`.
    void DrawGuides(RenderList& list, const Vector3& gridCentre) const;

    // The grid's spacing and its lines on each side of the centre.
    static constexpr float kGridSpacing = 4.0f;
    static constexpr int kGridHalfLines = 10;

private:
    BrickVisual* FindVisual(int brickId) const;

    Game* m_game;
    Theme& m_theme;
    const EditorState& m_state;
    const std::vector<BrickVisual*>& m_visualOfId;
};
