#pragma once
#include "core/Matrix4.h"
#include "core/String.h"
#include "core/Transform.h"
#include "core/Vector3.h"
#include "game/BallContact.h"
#include "game/CollisionLine.h"
#include "game/CollisionMesh.h"
#include "game/ModelObject.h"

#include <vector>

class Ball;
class BrickType;
class Game;
class GameDescription;

// A level has this many brick groups; a brick's group indexes them.
constexpr int BRICK_GROUP_COUNT = 12;

// One placed brick of the level. Its Transform is its world transform. It
// follows its group's animation, takes damage from balls, projectiles and
// explosions and may explode. For collisions it keeps a flat outline in the
// play plane: a circle for round types, else the silhouette of its collision
// mesh seen from the projection eye. Bricks come from the brick pool (2048).
class Brick : public Transform, public ModelObject<Brick> {
public:
    Brick();
    ~Brick() override;
    void Reset() override;

    // Takes a brick from the pool and sets it up from its type in the
    // description (which may be null: the brick then has no type). A group
    // outside 0 to 11 is logged and becomes 0. Null, changing nothing, when
    // the pool has no free brick.
    static Brick* Create(GameDescription* description, const Matrix4& transform, int typeId, const String& dropItem,
                         int group);

    // Follows the group and runs the death timer; false when the brick has
    // finished and must be removed.
    bool Update(const Matrix4& groupTransform, float dt);
    // Recomputes the projected circle and the outline from the world transform.
    void UpdateBounds();

    // A ball's damage; true when the brick is destroyed at once.
    virtual bool OnHit(Game* game, Ball* ball, const BallContact& contact);
    // The contact test of a ball against the brick; keeps only a contact
    // earlier than the one the record already holds.
    virtual bool Collide(Ball* ball, BallContact& contact);

    void StartExplosion(float delay, float radius);
    void StartDeath(float delay);
    void Hit(float delay);

    // The brick's type, looked up by its id at each use, so that it stays
    // valid when the description's types grow or are reloaded. Never null: an
    // id with no type gives the description's default type.
    const BrickType* GetType() const;
    GameDescription* GetDescription() const { return m_description; }

    // The brick's transform relative to its group, and the one it was made with.
    Matrix4 local;
    Matrix4 initial;
    int typeId = -1;
    String dropItem;
    int group = 0;
    float explosionRadius = 0.0f;
    // Seconds until a started death, explosion or delayed hit takes effect.
    float deathTimer = 0.0f;
    bool exploding = false;
    bool dying = false;
    bool hitPending = false;
    Vector3 previousCentre;
    // The projected centre's movement per second and in the last update.
    Vector3 velocity;
    Vector3 displacement;
    CollisionMesh mesh;
    std::vector<CollisionLine> outline;
    // The bounding circle in the play plane.
    Vector3 centre;
    float radius = 0.0f;
    int points = 100;
    int hp = 1;

private:
    GameDescription* m_description = nullptr;
};
