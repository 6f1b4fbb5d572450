#pragma once

// The pad's motion under the arrow keys, in fields (the game scales a pad
// move by its field width). A key held speeds the pad up from rest to its
// top speed over kRampTime seconds; letting go stops it, and turning starts
// again from rest. Motion is worked out over time, not frames, so a held
// key covers the same distance at any frame rate.
class KeySteering {
public:
    static constexpr float kRampTime = 0.25f;
    // The key sensitivity the settings start with.
    static constexpr float kDefaultSensitivity = 6.0f;

    // Fields per second at full speed. The sensitivity is the menu slider's
    // value, 1 to 21; a value from the file outside that range plays as the
    // nearest end of it.
    static float TopSpeed(float sensitivity);

    // The move for a frame of dt seconds with direction -1 (left held), +1
    // (right held) or 0 (neither).
    float Step(int direction, float sensitivity, float dt);

private:
    int m_direction = 0;
    float m_heldTime = 0.0f;
};
