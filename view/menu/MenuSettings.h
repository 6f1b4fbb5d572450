#pragma once

// The view settings the menu shows and edits: what the application view
// hands it at construction and after every change it applies.
struct MenuSettings {
    bool fullscreen = true;
    int width = 800;
    int height = 600;
    int aaSamples = 2;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    float difficulty = 1.0f;
    float mouseSensitivity = 1.0f;
    float keySensitivity = 1.0f;
};
