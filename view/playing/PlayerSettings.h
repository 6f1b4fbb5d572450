#pragma once

// The settings the playing view reads every frame from the application
// view that owns it.
class PlayerSettings {
public:
    virtual ~PlayerSettings() = default;
    virtual float GetMusicVolume() const = 0;
    virtual float GetEffectsVolume() const = 0;
    virtual float GetKeySensitivity() const = 0;
    virtual float GetMouseSensitivity() const = 0;
};
