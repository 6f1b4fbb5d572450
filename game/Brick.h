#pragma once
#include "core/Matrix4.h"
#include "core/String.h"
#include "core/Transform.h"
#include "core/Vector3.h"
#include "game/BallContact.h"
#include "game/CollisionLine.h"
#include "game/CollisionMesh.h"
#include "game/ModelObject.h"

#include <cstdint>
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
// mesh seen from the projection eye. The silhouette is built when it is first
// asked for after a move, from the placement the bounds were last built
// from, so a brick no ball comes near never builds it. Bricks come from the
// brick pool (2048).
class Brick : public Transform, public ModelObject<Brick> {
public:
    Brick();
    ~Brick() override;
    void Reset() override;

    // Takes a brick from the pool and sets it up from its type in the
    // description (which may be null: the brick then has no type). A group
    // outside 0 to 11 is logged and becomes 0. Null, changing nothing, when
    // the pool has no free brick. The brick stays the pool's: the caller (the
    // game's brick list) gives it back through GiveBack or ReleaseList.
    static Brick* Create(GameDescription* description, const Matrix4& transform, int typeId, const String& dropItem,
                         int group);

    // Follows the group and runs the death timer; false when the brick has
    // finished and must be removed. The bounds are rebuilt only when the
    // world transform or the type's shape differ from those they were last
    // built from: rebuilt from the same inputs they would come out the same.
    // What depends on the rotation alone is kept while the brick only moves.
    bool Update(const Matrix4& groupTransform, float dt);
    // Recomputes the projected circle from the world transform; the outline
    // follows from that transform when next asked for.
    void UpdateBounds();
    // The silhouette lines of the last built bounds, with outward normals;
    // empty for round types and for meshes without faces.
    const std::vector<CollisionLine>& Outline() const;
    // A box in the play plane that holds the outline grown by grow on every
    // side (the area a ball of that radius can touch), worked out from the
    // placement alone, without building the outline. False when the brick's
    // shape gives no such box: only the outline then tells.
    bool OutlineBounds(float grow, float& minX, float& minY, float& maxX, float& maxY) const;
    // Counts the rebuilds of the bounds over the brick's whole pooled life:
    // bounds of equal count are the same bounds.
    uint64_t BoundsRevision() const { return m_boundsRevision; }
    // The next Update rebuilds the bounds from scratch even when nothing
    // moved or turned.
    void ForgetBounds()
    {
        m_boundsValid = false;
        m_turnValid = false;
        mesh.ForgetTurned();
    }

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
    // The bounding circle in the play plane.
    Vector3 centre;
    float radius = 0.0f;
    int points = 100;
    int hp = 1;

private:
    // Whether the bounds were built from this world transform and type.
    bool BoundsAreFor(const BrickType& type) const;
    // The silhouette for the transform the bounds were built from.
    void BuildOutline() const;
    // The projected box of a box mesh and the radius of a disc about the
    // centre inside it, from which OutlineBounds grows its boxes.
    void BoundBoxMesh();
    // The parts of it that follow from the turn and the box's size alone.
    void TurnBoxMesh();

    GameDescription* m_description = nullptr;
    // What the bounds were last built from.
    Matrix4 m_boundsMatrix;
    const BrickType* m_boundsType = nullptr;
    float m_boundsRadius = 0.0f;
    bool m_boundsRound = false;
    bool m_boundsValid = false;
    uint64_t m_boundsRevision = 0;
    mutable std::vector<CollisionLine> m_outline;
    mutable bool m_outlineValid = false;
    // The box holding the projected mesh and the radius of a disc about the
    // centre that the projected mesh holds (kept as the scale that grows
    // the box); valid with m_reachKnown.
    float m_shapeMinX = 0.0f, m_shapeMinY = 0.0f, m_shapeMaxX = 0.0f, m_shapeMaxY = 0.0f;
    float m_innerScale = 0.0f;
    bool m_reachKnown = false;
    // The turn (rotation part) and box size they were worked out for, the
    // half sizes of the turned box and the widest level disc inside it.
    float m_turn[9] = {};
    Vector3 m_turnHalf;
    double m_extent[3] = {};
    double m_levelDisc = 0.0;
    bool m_turnValid = false;
};
