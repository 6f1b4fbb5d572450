#pragma once

// The devices some parsers need to do their whole work, opened once per
// process at first use and kept to its end.

// A small window with an OpenGL context on $DISPLAY (textures upload at
// load); false without a display.
bool FuzzOpenGl();
// The OpenAL device (the null output unless ALSOFT_DRIVERS says otherwise).
bool FuzzSoundDevice();
