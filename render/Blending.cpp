/*
 * Turns GL_BLEND on or off to match the blend function and holds no copy of either: OpenGL's own
 * state is the record.
 */
#include "render/Blending.h"

namespace {

bool Passes(GLenum source, GLenum destination)
{
    return source == GL_ONE && destination == GL_ZERO;
}

void Switch(bool on)
{
    // Reading the flag costs no state change; setting it may.
    if (bool(glIsEnabled(GL_BLEND)) == on)
        return;
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

} // namespace

void Blending::SetFunction(GLenum source, GLenum destination)
{
    glBlendFunc(source, destination);
    Switch(!Passes(source, destination));
}

// Reads the function back from OpenGL, so one set by a direct glBlendFunc call counts too.
void Blending::EnableForBatch()
{
    GLint source = GL_ONE, destination = GL_ZERO;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    Switch(!Passes(GLenum(source), GLenum(destination)));
}
