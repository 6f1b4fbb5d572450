/*
 * Binds the settings of a brick kind to their XML keys with their defaults, copies them through
 * those bindings and fills in a radius left at 0.
 */
#include "game/BrickType.h"

#include <cmath>

BrickType::BrickType() : XMLSerializable("brick")
{
    Bind();
}

BrickType::BrickType(const BrickType& other) : XMLSerializable(other)
{
    Bind();
    // Needs the bindings made just above. No field is copied by name, here or in operator=, so a
    // new field must be added to Bind.
    CopyBoundValues(other);
}

BrickType& BrickType::operator=(const BrickType& other)
{
    if (this != &other) {
        XMLSerializable::operator=(other);
        CopyBoundValues(other);
    }
    return *this;
}

BrickType::~BrickType() = default;

void BrickType::Bind()
{
    AddBool("isLight", &isLight, false);
    AddBool("explosion", &explosion, false);
    AddBool("indestructible", &indestructible, false);
    AddBool("isRound", &isRound, false);
    AddFloat("radius", &radius, 0.0f);
    AddFloat("width", &width, 2.0f);
    AddFloat("height", &height, 2.0f);
    AddFloat("depth", &depth, 2.0f);
    AddInt("hp", &hp, 1);
    AddString("name", &name, "no_name");
    AddInt("points", &points, 1000);
    AddString("collisionModel", &collisionModel, "");
}

void BrickType::CompleteRadius()
{
    // Only an exact 0 is replaced. The default half extents 2, 2, 2 give sqrt(12), about 3.46.
    if (radius == 0.0f)
        radius = std::sqrt(width * width + height * height + depth * depth);
}
