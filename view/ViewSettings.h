#pragma once
#include "core/String.h"
#include "core/XMLSerializable.h"

class XMLNode;

// The settings a player chooses for the window, the sound and the controls,
// bound to the keys of element "view" in the per-user
// "data/ViewSettings.xml". A new object holds a first start's defaults;
// whatever it reads is brought into a range that opens a window and plays.
// A copy is whole: a view rebuilt for new display settings takes the chosen
// ones from the view it replaces, whether or not the file could keep them.
class ViewSettings final : public XMLSerializable {
public:
    ViewSettings();
    ViewSettings(const ViewSettings& other);
    ViewSettings& operator=(const ViewSettings& other);
    ~ViewSettings() override;

    // Reads the per-user file: missing keys keep their defaults, and a
    // damaged file is set aside so that a later save does not replace it
    // unseen.
    void LoadUserSettings();
    // Writes the per-user file; false (logged by the caller) when it could
    // not be written.
    bool SaveUserSettings() const;
    // The settings file in the per-user folder.
    static String Path();

    // Whether the window asked for is the first start's: windowed, at the
    // default size and depth, without multisampling.
    bool IsDefaultWindow() const;
    // Takes that window, keeping every other setting.
    void UseDefaultWindow();

    // Reads the bound keys, then brings every setting into range.
    void ReadAll(const XMLNode* node) override;

    static constexpr int kDefaultWidth = 800;
    static constexpr int kDefaultHeight = 600;
    static constexpr int kDefaultBpp = 32;

    int width = 0;
    int height = 0;
    int bpp = 0;
    bool fullscreen = false;
    int aaSamples = 0;
    float effectsVolume = 0.0f;
    float musicVolume = 0.0f;
    float difficulty = 0.0f;
    float keySensitivity = 0.0f;
    float mouseSensitivity = 0.0f;
    String musicFile;

private:
    void Bind();
    void Clamp();
};
