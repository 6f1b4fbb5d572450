#pragma once
#include "core/String.h"
#include "core/XMLSerializable.h"

// One kind of brick of a game description: its hit points, score, size and
// collision behaviour. Element "brick".
class BrickType : public XMLSerializable {
public:
    BrickType();
    BrickType(const BrickType& other);
    BrickType& operator=(const BrickType& other);
    ~BrickType() override;

    // Balls do not damage it and it need not be destroyed to finish a level.
    bool isLight = false;
    // A brick made from this type explodes with radius 8 when destroyed.
    bool explosion = false;
    // Only balls that break indestructible bricks damage it.
    bool indestructible = false;
    // Collides as a circle.
    bool isRound = false;
    // The bounding radius; 0 in the file means "the box's diagonal", filled in
    // when the description loads.
    float radius = 0.0f;
    // The brick's box as half extents: the box reaches from -width to +width
    // and so on, so the default 2 makes a 4-unit cube.
    float width = 2.0f;
    float height = 2.0f;
    float depth = 2.0f;
    int hp = 1;
    String name;
    // Destroying such a brick adds points / 100 to the score.
    int points = 1000;
    // The file of its collision model; empty for none.
    String collisionModel;

    // Whether a level is finished only once every such brick is gone:
    // neither light nor indestructible.
    bool MustBeDestroyed() const { return !isLight && !indestructible; }

    // radius = sqrt(width^2 + height^2 + depth^2) when radius is exactly 0:
    // the half diagonal of the box.
    void CompleteRadius();

private:
    void Bind();
};
