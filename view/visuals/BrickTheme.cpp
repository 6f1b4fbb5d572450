/*
 * Ties a brick theme's fields to their XML names and copies the values between objects without
 * sharing the ties.
 */
#include "view/visuals/BrickTheme.h"

#include "core/XMLObjectList.h"

BrickTheme::BrickTheme() : XMLSerializable("brick") { Bind(); }

// The binding takes the addresses of this object's own members, so a copy binds afresh before
// taking the values; plain assignment need not, as the addresses stay the same.
BrickTheme::BrickTheme(const BrickTheme& other) : XMLSerializable("brick")
{
    Bind();
    *this = other;
}

BrickTheme& BrickTheme::operator=(const BrickTheme& other)
{
    if (this == &other)
        return *this;
    XMLSerializable::operator=(other);
    brickTypeId = other.brickTypeId;
    visuals = other.visuals;
    ballBounceEffects = other.ballBounceEffects;
    ballDestroyEffects = other.ballDestroyEffects;
    destroyEffects = other.destroyEffects;
    return *this;
}

void BrickTheme::Bind()
{
    AddInt("brickTypeId", &brickTypeId, 0);
    AddProperty("visuals", std::make_unique<XMLObjectList<ModelRef>>(&visuals, "file"));
    AddChild("ballBounceEffects", &ballBounceEffects);
    AddChild("ballDestroyEffects", &ballDestroyEffects);
    AddChild("destroyEffects", &destroyEffects);
}
