#include "game/Brick.h"

#include "core/Log.h"
#include "core/Ray.h"
#include "core/Sphere.h"
#include "game/Ball.h"
#include "game/BrickType.h"
#include "game/GameDescription.h"
#include "game/PlayPlane.h"

#include <cstring>

namespace {

// The type of a brick made without a description.
const BrickType& NoDescriptionType()
{
    static const BrickType type = [] {
        BrickType t;
        t.CompleteRadius();
        return t;
    }();
    return type;
}

} // namespace

Brick::Brick()
{
    Reset();
}

Brick::~Brick() = default;

void Brick::Reset()
{
    SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    hp = 1;
    typeId = -1;
    dropItem = "";
    explosionRadius = 0.0f;
    deathTimer = 0.0f;
    exploding = false;
    dying = false;
    hitPending = false;
    points = 100;
    group = 0;
    initial.SetIdentity();
    local.SetIdentity();
    m_description = nullptr;
    m_boundsValid = false;
}

const BrickType* Brick::GetType() const
{
    if (m_description) {
        if (const BrickType* type = m_description->FindBrickType(typeId))
            return type;
        return m_description->GetDefaultType();
    }
    return &NoDescriptionType();
}

Brick* Brick::Create(GameDescription* description, const Matrix4& transform, int typeId, const String& dropItem,
                     int group)
{
    Brick* brick = ModelObject<Brick>::Create();
    if (!brick) {
        Log::Write("Brick::Create : No free brick left in the pool");
        return nullptr;
    }
    if (group < 0 || group >= BRICK_GROUP_COUNT) {
        Log::Printf("Brick::Create : Brick group %d out of range, using group 0", group);
        group = 0;
    }
    brick->group = group;
    brick->SetMatrix(transform);
    brick->initial = transform;

    if (description) {
        brick->typeId = typeId;
        brick->m_description = description;
        // Logs a bad id; the brick then plays as the default type.
        const BrickType* type = description->GetBrickID(unsigned(typeId));
        brick->mesh.Clear();
        if (!type->collisionModel.empty()) {
            description->meshCache.Get(brick->mesh, type->collisionModel);
        } else if (!type->isRound) {
            const float w = type->width, h = type->height, d = type->depth;
            CollisionMesh& box = brick->mesh;
            box.AddPlane(Vector3(0.0f, h, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
            box.AddPlane(Vector3(0.0f, -h, 0.0f), Vector3(0.0f, -1.0f, 0.0f));
            box.AddPlane(Vector3(w, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f));
            box.AddPlane(Vector3(-w, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f));
            box.AddPlane(Vector3(0.0f, 0.0f, d), Vector3(0.0f, 0.0f, 1.0f));
            box.AddPlane(Vector3(0.0f, 0.0f, -d), Vector3(0.0f, 0.0f, -1.0f));
            static const int kEdges[12][2] = {{0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 2}, {1, 3},
                                              {1, 4}, {1, 5}, {4, 2}, {4, 3}, {5, 2}, {5, 3}};
            for (const auto& edge : kEdges)
                box.AddAdjacency(edge[0], edge[1]);
        }
        brick->points = type->points;
        brick->hp = type->hp;
        if (type->explosion)
            brick->explosionRadius = 8.0f;
    } else {
        brick->mesh.Clear();
    }
    brick->dropItem = dropItem;

    // A pooled brick still holds the bounds of its last life: start from its
    // own, so that its first update sees no movement it never made.
    brick->UpdateBounds();
    brick->previousCentre = brick->centre;
    brick->displacement = Vector3();
    brick->velocity = Vector3();
    return brick;
}

bool Brick::BoundsAreFor(const BrickType& type) const
{
    // Bit for bit, so that a NaN or a signed zero counts as a change.
    return m_boundsValid && m_boundsType == &type && m_boundsRound == type.isRound &&
           std::memcmp(&m_boundsRadius, &type.radius, sizeof(float)) == 0 &&
           std::memcmp(m_boundsMatrix.m, m_matrix.m, sizeof(m_matrix.m)) == 0;
}

bool Brick::Update(const Matrix4& groupTransform, float dt)
{
    groupTransform.Multiply(m_matrix, local);
    deathTimer -= dt;
    previousCentre = centre;
    if (!BoundsAreFor(*GetType()))
        UpdateBounds();
    displacement = centre - previousCentre;
    // A zero step (a reset of the transforms) gives no speed rather than an
    // infinite one.
    velocity = dt > 0.0f ? displacement * (1.0f / dt) : Vector3();
    return !(deathTimer < 0.0f && (exploding || dying || hitPending));
}

void Brick::UpdateBounds()
{
    const BrickType* type = GetType();
    m_boundsMatrix = m_matrix;
    m_boundsType = type;
    m_boundsRadius = type->radius;
    m_boundsRound = type->isRound;
    m_boundsValid = true;
    ++m_boundsRevision;
    centre = GetPosition();
    radius = type->radius;
    Vector3 edge = centre + Vector3(radius, 0.0f, 0.0f);
    ProjectToPlayPlane(centre);
    ProjectToPlayPlane(edge);
    radius = edge.x - centre.x;
    if (type->isRound) {
        outline.clear();
        return;
    }

    Vector3 c = mesh.centre;
    c.TransformPoint(m_matrix);
    ProjectToPlayPlane(c);
    // The turned lines plus the translation are the lines transformed by
    // the world matrix, to the bit: TransformPoint adds the translation last.
    mesh.BuildTurnedSilhouette(PROJECTION_EYE, m_matrix, outline);
    const Vector3 translation(m_matrix.m[12], m_matrix.m[13], m_matrix.m[14]);
    for (CollisionLine& line : outline) {
        Vector3 p = line.point + translation;
        const Vector3 d = line.direction;
        Vector3 q = p + d;
        ProjectToPlayPlane(p);
        ProjectToPlayPlane(q);
        p.z = 0.0f;
        q.z = 0.0f;
        Vector3 flat = q - p;
        flat.z = 0.0f;
        flat.Normalize();
        // Turn the line so that its outward normal points away from the centre.
        const Vector3 toCentre = c - p;
        const float s = flat.y * toCentre.x - flat.x * toCentre.y;
        if (!(s < 0.0f))
            flat = -flat;
        line.point = p;
        line.direction = flat;
    }
}

bool Brick::OnHit(Game* game, Ball* ball, const BallContact& contact)
{
    (void)game;
    (void)contact;
    if (!ball)
        return false;
    const BrickType* type = GetType();
    if (type->isLight)
        return false;
    if (type->indestructible && !ball->type.breaksIndestructible)
        return false;
    hp -= ball->type.damage;
    if (hp > 0)
        return false;
    if (ball->type.explodes) {
        StartExplosion(0.0f, 8.0f);
        return true;
    }
    if (ball->type.type == 3) {
        // Acid: the brick dissolves and its update removes it.
        deathTimer = 0.5f;
        dying = true;
        return false;
    }
    return true;
}

bool Brick::Collide(Ball* ball, BallContact& contact)
{
    if (!ball)
        return false;
    const BrickType* type = GetType();
    if (type->isLight || exploding || dying)
        return false;

    const float r = ball->GetRadius();
    const Vector3 rel = ball->previousPosition - centre;
    const Vector3 relVel = ball->velocity - Vector3(velocity.x, velocity.y, 0.0f);
    if (rel.x * relVel.x + rel.y * relVel.y > 0.0f)
        return false;

    const Vector3 o(ball->previousPosition.x, ball->previousPosition.y, 0.0f);
    Vector3 direction = (ball->position - displacement) - o;
    direction.z = 0.0f;
    const Ray ray(o, o + direction);

    float t0 = 0.0f, t1 = 0.0f;
    if (type->isRound) {
        const bool inside = Sphere(centre, radius + r).Contains(ball->previousPosition);
        if (!Sphere(centre, radius + r).IntersectRay(ray, t0, t1))
            return false;
        if (t0 > 1.0f || (!(t0 > 0.0f) && !inside) || !(t0 < contact.time))
            return false;
        // Stop just short of the surface, so the next step starts outside.
        Sphere(centre, radius + r + 0.1f).IntersectRay(ray, t0, t1);
        contact.time = t0;
        contact.exitTime = t1;
        contact.startedInside = inside;
        contact.point = o + direction * t0;
        contact.exitPoint = o + direction * t1;
        contact.normal = contact.point - previousCentre;
        contact.normal.Normalize();
        contact.exitNormal = contact.exitPoint - previousCentre;
        contact.exitNormal.Normalize();
        return true;
    }

    const bool inside = ContainsCircle(outline, o, r);
    Vector3 normal;
    if (!SweepCircle(outline, ray, r, t0, t1, normal))
        return false;
    if (t0 > 1.0f || (!(t0 > 0.0f) && !inside) || !(t0 < contact.time))
        return false;
    float s0 = t0, s1 = t1;
    Vector3 grownNormal = normal;
    if (SweepCircle(outline, ray, r + 0.1f, s0, s1, grownNormal)) {
        t0 = s0;
        t1 = s1;
        normal = grownNormal;
    }
    contact.time = t0;
    contact.exitTime = t1;
    contact.point = o + direction * t0;
    contact.point.z = 0.0f;
    contact.exitPoint = o + direction * t1;
    contact.exitPoint.z = 0.0f;
    contact.normal = normal;
    contact.exitNormal = rel;
    contact.startedInside = inside;
    return true;
}

void Brick::StartExplosion(float delay, float explosion)
{
    if (exploding)
        return;
    deathTimer = delay;
    if (explosionRadius == 0.0f)
        explosionRadius = explosion;
    exploding = true;
}

void Brick::StartDeath(float delay)
{
    deathTimer = delay;
    dying = true;
}

void Brick::Hit(float delay)
{
    if (GetType()->isLight)
        return;
    hp -= 1;
    deathTimer = delay;
    hitPending = true;
}
