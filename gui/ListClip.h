#pragma once

#include <vector>

class Widget;

// The four OpenGL clip planes round the lists being drawn. A list inside a
// list is cut at both rectangles, and when the inner one ends the outer
// one's planes are in force again for the rest of its children; after the
// outermost list the planes are off.
class ListClip {
public:
    // Sets the planes round the widget's rectangle, in window coordinates,
    // under the matrix that is current.
    static void SetPlanes(const Widget& widget);

    // Loads the identity modelview matrix (planes are given in window
    // pixels), sets the planes round the list, within the enclosing lists,
    // and enables them.
    void Begin(const Widget& list);
    void End();

private:
    // Window coordinates: left, top, right, bottom.
    struct Rect {
        float x1, top, x2, bottom;
    };
    static Rect RectOf(const Widget& widget);
    static void Apply(const Rect& rect);

    std::vector<Rect> m_rects;
};
