#include "view/ViewSettings.h"

#include "core/Directories.h"
#include "core/Log.h"
#include "core/PathNames.h"
#include "view/playing/KeySteering.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kDefaultMusic = "data/sound/music/omd06_16_22.ogg";

// A value from the file brought into [low, high]; anything that is no
// number at all takes the fallback.
float Clamped(float value, float low, float high, float fallback)
{
    if (!std::isfinite(value))
        return fallback;
    return std::min(std::max(value, low), high);
}

} // namespace

ViewSettings::ViewSettings() : XMLSerializable("view")
{
    Bind();
}

ViewSettings::ViewSettings(const ViewSettings& other) : XMLSerializable(other)
{
    Bind();
    CopyBoundValues(other);
}

ViewSettings& ViewSettings::operator=(const ViewSettings& other)
{
    if (this != &other) {
        XMLSerializable::operator=(other);
        CopyBoundValues(other);
    }
    return *this;
}

ViewSettings::~ViewSettings() = default;

void ViewSettings::Bind()
{
    AddInt("width", &width, kDefaultWidth);
    AddInt("height", &height, kDefaultHeight);
    AddInt("bpp", &bpp, kDefaultBpp);
    AddBool("fullscreen", &fullscreen, true);
    AddInt("aaSamples", &aaSamples, 2);
    AddFloat("effectsVolume", &effectsVolume, 1.0f);
    AddFloat("musicVolume", &musicVolume, 1.0f);
    AddFloat("difficiulty", &difficulty, 1.0f);
    AddFloat("keySensitivity", &keySensitivity, KeySteering::kDefaultSensitivity);
    AddFloat("mouseSensitivity", &mouseSensitivity, 1.0f);
    AddString("music", &musicFile, kDefaultMusic);
}

void ViewSettings::LoadUserSettings()
{
    LoadUserFile(Path());
}

bool ViewSettings::SaveUserSettings() const
{
    return SaveToFile(Path());
}

String ViewSettings::Path()
{
    return GetUserFilesFolder() + "data/ViewSettings.xml";
}

bool ViewSettings::IsDefaultWindow() const
{
    return !fullscreen && width == kDefaultWidth && height == kDefaultHeight && bpp == kDefaultBpp && aaSamples == 0;
}

void ViewSettings::UseDefaultWindow()
{
    fullscreen = false;
    width = kDefaultWidth;
    height = kDefaultHeight;
    bpp = kDefaultBpp;
    aaSamples = 0;
}

void ViewSettings::ReadAll(const XMLNode* node)
{
    XMLSerializable::ReadAll(node);
    Clamp();
    // The music is a data name: one that leaves the data folders would open
    // any file, and would be saved back for every later start.
    if (!IsSafeDataPath(musicFile)) {
        Log::Printf("QalView::ReadAll : Refused the music '%s' of '%s'; the default music plays", musicFile.c_str(),
                    Path().c_str());
        musicFile = kDefaultMusic;
    }
}

void ViewSettings::Clamp()
{
    // A window size no display offers, or a colour depth no context has,
    // would fail every start from here on: the file is written back at exit.
    if (width < 320 || width > 16384 || height < 200 || height > 16384) {
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    if (bpp != 16 && bpp != 24 && bpp != 32)
        bpp = kDefaultBpp;
    // Even counts from 0 to 8; more is lowered to 8 when the window opens.
    aaSamples = std::max(0, aaSamples) & ~1;
    effectsVolume = Clamped(effectsVolume, 0.0f, 1.0f, 1.0f);
    musicVolume = Clamped(musicVolume, 0.0f, 1.0f, 1.0f);
    // The menu's whole range, from very easy to very hard.
    difficulty = Clamped(difficulty, 0.65f, 2.0f, 1.0f);
    // The pad must move, and beyond the sliders' ends is allowed.
    keySensitivity = Clamped(keySensitivity, 0.01f, 100.0f, KeySteering::kDefaultSensitivity);
    mouseSensitivity = Clamped(mouseSensitivity, 0.01f, 100.0f, 1.0f);
}
