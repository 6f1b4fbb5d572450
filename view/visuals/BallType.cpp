/*
 * Registers the fields of a ball type with the XML base class by address and XML name, and names
 * the seven types by index.
 */
#include "view/visuals/BallType.h"

namespace {
const char* const kStateNames[BallType::kCount] = {"Normal",      "Fire",  "FireNormal", "Acid",
                                                   "AcidNormal", "Heavy", "HeavyNormal"};
}

BallType::BallType() : XMLSerializable("ball")
{
    // The default is "Normal" for every entry, whatever its index; StateName is not consulted
    // here.
    AddString("state", &state, "Normal");
    file.SetDoLoad(true);
    AddChild("file", &file);
    AddChild("padBounceEffects", &padBounceEffects);
    AddChild("wallBounceEffects", &wallBounceEffects);
    AddChild("brickBounceEffects", &brickBounceEffects);
    AddChild("ballLostEffects", &ballLostEffects);
    AddChild("brickDestroyEffects", &brickDestroyEffects);
}

const char* BallType::StateName(int index)
{
    return index >= 0 && index < kCount ? kStateNames[index] : "";
}
