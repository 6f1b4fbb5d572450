/*
 * Cuts drawing to a widget's rectangle with four OpenGL clip planes. Begin pushes the rectangle,
 * narrowed to the one around it, and End restores the outer one or switches the planes off, so the
 * calls must be paired. SetPlanes moves the planes without touching that stack.
 */
#include "gui/ListClip.h"

#include "gui/Screen.h"
#include "gui/Widget.h"

#include <GL/gl.h>

#include <algorithm>

ListClip::Rect ListClip::RectOf(const Widget& w)
{
    float topLeft[2];
    float bottomRight[2];
    GuiToScreen(topLeft, w.GetAbsoluteX(), w.GetAbsoluteY());
    GuiToScreen(bottomRight, w.GetAbsoluteX() + w.width, w.GetAbsoluteY() + w.height);
    return {topLeft[0], topLeft[1], bottomRight[0], bottomRight[1]};
}

void ListClip::Apply(const Rect& r)
{
    // OpenGL keeps points where ax + by + cz + d >= 0, so the first row keeps x >= x1.
    const double planes[4][4] = {{1, 0, 0, -double(r.x1)},
                                 {0, -1, 0, double(r.top)},
                                 {-1, 0, 0, double(r.x2)},
                                 {0, 1, 0, -double(r.bottom)}};
    for (int i = 0; i < 4; ++i)
        glClipPlane(GLenum(GL_CLIP_PLANE0 + i), planes[i]);
}

void ListClip::SetPlanes(const Widget& widget)
{
    Apply(RectOf(widget));
}

void ListClip::Begin(const Widget& list)
{
    // glClipPlane transforms a plane by the current modelview matrix, so the identity is loaded
    // first to use the coordinates as given.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Rect clip = RectOf(list);
    if (!m_rects.empty()) {
        // The overlap of both is kept: x from 50 to 200 inside 0 to 100 gives 50 to 100.
        const Rect& outer = m_rects.back();
        clip = {std::max(clip.x1, outer.x1), std::min(clip.top, outer.top), std::min(clip.x2, outer.x2),
                std::max(clip.bottom, outer.bottom)};
    }
    m_rects.push_back(clip);
    Apply(clip);
    for (int i = 0; i < 4; ++i)
        glEnable(GLenum(GL_CLIP_PLANE0 + i));
}

void ListClip::End()
{
    if (m_rects.empty())
        return;
    m_rects.pop_back();
    if (!m_rects.empty()) {
        // The rest of an outer list is still cut at its edges.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Apply(m_rects.back());
        return;
    }
    for (int i = 0; i < 4; ++i)
        glDisable(GLenum(GL_CLIP_PLANE0 + i));
}
