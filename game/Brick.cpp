#include "game/Brick.h"

#include "core/Log.h"
#include "core/Ray.h"
#include "core/Sphere.h"
#include "game/Ball.h"
#include "game/BrickType.h"
#include "game/GameDescription.h"
#include "game/PlayPlane.h"

#include <algorithm>
#include <cmath>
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
    m_outline.clear();
    m_outlineValid = true;
    m_reachKnown = false;
    m_turnValid = false;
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
        if (!type->collisionModel.empty())
            description->meshCache.Get(brick->mesh, type->collisionModel);
        else if (!type->isRound)
            brick->mesh.MakeBox(Vector3(type->width, type->height, type->depth));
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
    m_reachKnown = false;
    if (type->isRound) {
        m_outline.clear();
        m_outlineValid = true;
        return;
    }
    m_outlineValid = false;
    BoundBoxMesh();
}

const std::vector<CollisionLine>& Brick::Outline() const
{
    if (!m_outlineValid)
        BuildOutline();
    return m_outline;
}

void Brick::BuildOutline() const
{
    m_outlineValid = true;
    const Matrix4& world = m_boundsMatrix;
    Vector3 c = mesh.centre;
    c.TransformPoint(world);
    ProjectToPlayPlane(c);
    // The turned lines plus the translation are the lines transformed by
    // the world matrix, to the bit: TransformPoint adds the translation last.
    mesh.BuildTurnedSilhouette(PROJECTION_EYE, world, m_outline);
    const Vector3 translation(world.m[12], world.m[13], world.m[14]);
    for (CollisionLine& line : m_outline) {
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

namespace {

// Room for the rounding of the projected lines, in play-plane units: far
// more than float arithmetic loses on coordinates of a level's size.
constexpr float kRounding = 0.01f;

// How much the eye's projection enlarges a point at height z.
double Enlargement(double z)
{
    return double(PROJECTION_EYE.z) / (double(PROJECTION_EYE.z) - z);
}

} // namespace

// The outline of a box is the projection of the box, a convex polygon whose
// lines hold a disc of the inner radius about the centre (the projection of
// the widest disc about the placement, level with it, inside the box).
// Pushing every line out by g then stays within the polygon scaled about the
// centre by 1 + g / inner radius, whatever the polygon's corners, so the
// scaled projected box holds the grown outline.
void Brick::BoundBoxMesh()
{
    if (!mesh.IsBox() || !(mesh.centre == Vector3(0.0f, 0.0f, 0.0f)))
        return;
    const float* m = m_boundsMatrix.m;
    const float turn[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
    const Vector3& half = mesh.BoxHalfSize();
    // What depends on the turn and the size alone is kept while the brick
    // only moves.
    if (!m_turnValid || std::memcmp(turn, m_turn, sizeof(turn)) != 0 ||
        std::memcmp(&half, &m_turnHalf, sizeof(half)) != 0) {
        std::memcpy(m_turn, turn, sizeof(turn));
        m_turnHalf = half;
        m_turnValid = true;
        TurnBoxMesh();
    }
    const double ex = m_extent[0], ey = m_extent[1], ez = m_extent[2];
    const double tx = m[12], ty = m[13], tz = m[14];
    const double eyeX = PROJECTION_EYE.x, eyeY = PROJECTION_EYE.y;
    // The whole box well in front of the eye, so that it projects as seen.
    if (!(tz + ez < double(PROJECTION_EYE.z) - 1.0) || !(m_levelDisc < HUGE_VAL))
        return;
    const double inner = m_levelDisc * Enlargement(tz) * 0.999 - kRounding;
    const double near = Enlargement(tz - ez), far = Enlargement(tz + ez);
    const double x0 = std::min((tx - ex - eyeX) * near, (tx - ex - eyeX) * far) + eyeX;
    const double x1 = std::max((tx + ex - eyeX) * near, (tx + ex - eyeX) * far) + eyeX;
    const double y0 = std::min((ty - ey - eyeY) * near, (ty - ey - eyeY) * far) + eyeY;
    const double y1 = std::max((ty + ey - eyeY) * near, (ty + ey - eyeY) * far) + eyeY;
    const double slack = kRounding + 1e-5 * (std::fabs(x0) + std::fabs(x1) + std::fabs(y0) + std::fabs(y1));
    m_shapeMinX = float(x0 - slack);
    m_shapeMaxX = float(x1 + slack);
    m_shapeMinY = float(y0 - slack);
    m_shapeMaxY = float(y1 + slack);
    // Slightly more than the inverse, which only widens the bounds.
    m_innerScale = float(1.0001 / inner);
    const bool finite = std::isfinite(m_shapeMinX) && std::isfinite(m_shapeMaxX) && std::isfinite(m_shapeMinY) &&
                        std::isfinite(m_shapeMaxY) && std::isfinite(m_innerScale) && std::isfinite(centre.x) &&
                        std::isfinite(centre.y);
    // The centre must lie inside the box with room for the disc, else the
    // scaling says nothing.
    m_reachKnown = finite && inner > double(kRounding) && m_shapeMinX <= centre.x && centre.x <= m_shapeMaxX &&
                   m_shapeMinY <= centre.y && centre.y <= m_shapeMaxY;
}

void Brick::TurnBoxMesh()
{
    const float* m = m_boundsMatrix.m;
    const Vector3& half = mesh.BoxHalfSize();
    const double size[3] = {half.x, half.y, half.z};
    // Half sizes of the box about the placement that holds the turned box.
    m_extent[0] = std::fabs(m[0]) * size[0] + std::fabs(m[4]) * size[1] + std::fabs(m[8]) * size[2];
    m_extent[1] = std::fabs(m[1]) * size[0] + std::fabs(m[5]) * size[1] + std::fabs(m[9]) * size[2];
    m_extent[2] = std::fabs(m[2]) * size[0] + std::fabs(m[6]) * size[1] + std::fabs(m[10]) * size[2];
    // The faces across axis i have the normal u x v of the other two
    // columns and lie size[i] |det| / |u x v| from the placement; a level
    // disc reaches them at radius size[i] |det| / |(u x v) in x and y|.
    const double a[3][3] = {{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}};
    double reach[3] = {0.0, 0.0, 0.0};
    double det = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double* u = a[(i + 1) % 3];
        const double* v = a[(i + 2) % 3];
        const double nx = u[1] * v[2] - u[2] * v[1];
        const double ny = u[2] * v[0] - u[0] * v[2];
        const double nz = u[0] * v[1] - u[1] * v[0];
        reach[i] = std::sqrt(nx * nx + ny * ny);
        if (i == 0)
            det = a[0][0] * nx + a[0][1] * ny + a[0][2] * nz;
    }
    m_levelDisc = HUGE_VAL;
    for (int i = 0; i < 3; ++i)
        if (reach[i] > 0.0)
            m_levelDisc = std::min(m_levelDisc, size[i] * std::fabs(det) / reach[i]);
}

bool Brick::OutlineBounds(float grow, float& minX, float& minY, float& maxX, float& maxY) const
{
    if (!m_reachKnown || !(grow >= 0.0f) || !std::isfinite(grow))
        return false;
    const float scale = (1.0f + (grow + kRounding) * m_innerScale) * 1.001f;
    minX = centre.x + scale * (m_shapeMinX - centre.x) - kRounding;
    maxX = centre.x + scale * (m_shapeMaxX - centre.x) + kRounding;
    minY = centre.y + scale * (m_shapeMinY - centre.y) - kRounding;
    maxY = centre.y + scale * (m_shapeMaxY - centre.y) + kRounding;
    return std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) && std::isfinite(maxY);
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

    // A path that stays clear of the box round the grown outline cannot
    // touch it: no need to build the outline. Written so that a path that is
    // not a number is never turned away here.
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    if (OutlineBounds(r, x0, y0, x1, y1)) {
        const float ex = o.x + direction.x, ey = o.y + direction.y;
        if ((o.x < x0 && ex < x0) || (o.x > x1 && ex > x1) || (o.y < y0 && ey < y0) || (o.y > y1 && ey > y1))
            return false;
    }
    const std::vector<CollisionLine>& outline = Outline();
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
