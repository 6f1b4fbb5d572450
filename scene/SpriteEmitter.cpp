/*
 * Simulates a pool of particles of fixed size and draws the live ones as camera-facing quads. A
 * particle is in the free ring, the active list or the dead list: Advance takes it from the ring
 * to the active list, and once Step reports it expired it goes back to the ring when looping, or
 * else waits on the dead list for Reset. PostUpdate drives the simulation, running any pending
 * warm-up first, and Draw rebuilds the mesh from the active list.
 */
#include "scene/SpriteEmitter.h"

#include "core/Random.h"
#include "render/Camera.h"
#include "render/RenderList.h"
#include "render/Shader.h"
#include "scene/Attractor.h"
#include "scene/AttractorList.h"
#include "scene/ColourBytes.h"
#include "scene/NodeVisitor.h"
#include "scene/SpriteEmitterTemplate.h"

#include <cmath>

std::unique_ptr<SpriteEmitter> SpriteEmitter::Create(const String& fileName)
{
    SpriteEmitterTemplate* found = SpriteEmitterTemplate::Load(fileName);
    if (found == nullptr)
        return nullptr;
    return std::make_unique<SpriteEmitter>(found);
}

// The template must not be null: its settings are read in the initializer list already.
SpriteEmitter::SpriteEmitter(SpriteEmitterTemplate* emitterTemplate)
    : m_template(emitterTemplate), m_warmup(emitterTemplate->Settings().systemWarmup)
{
    Build();
}

// The copy starts with a full free ring and no live particles, but keeps the source's warm-up,
// including any limit set on it.
SpriteEmitter::SpriteEmitter(const SpriteEmitter& other)
    : SceneNode(other), m_template(other.m_template), m_warmup(other.m_warmup)
{
    Build();
}

int SpriteEmitter::WarmupSteps() const
{
    int steps = 0;
    // A remainder counts as a whole step, so a warm-up two and a half steps long gives 3.
    for (float w = m_warmup; w > 0.0f; w -= SpriteEmitterTemplate::kWarmupStep)
        ++steps;
    return steps;
}

void SpriteEmitter::LimitWarmup(float seconds)
{
    // The negated test turns a NaN into 0 along with the negative values.
    if (!(seconds > 0.0f))
        seconds = 0.0f;
    // The warm-up can only be shortened: from 5 seconds, a limit of 8 changes nothing and a limit
    // of 2 leaves 2.
    if (!(seconds < m_warmup))
        return;
    m_warmup = seconds;
    if (m_warmup == 0.0f)
        m_warmupDone = true;
}

void SpriteEmitter::Build()
{
    const SpriteEmitterSettings& s = m_template->Settings();
    m_localSphere = Sphere(s.position, s.cullingRadius);
    m_warmupDone = m_warmup == 0.0f;
    m_item.variables.Init();
    // Draw writes the corners in world space, so the item must not be transformed again.
    m_item.worldMatrix = &m_identity;
    m_item.SetMesh(&m_mesh);
    if (m_template->GetShader() != nullptr)
        m_item.SetShader(m_template->GetShader());
    m_mesh.groups.resize(1);
    m_mesh.groups[0].mode = GL_TRIANGLES;
    const size_t n = s.maxParticles;
    // The ring and both lists hold pointers into the pool, so it must not be resized after this.
    m_pool.resize(n);
    m_active.reserve(n);
    m_dead.reserve(n);
    m_free.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_free[i] = &m_pool[i];
    m_freeHead = 0;
    m_freeCount = n;
}

SpriteEmitter::~SpriteEmitter()
{
    // The item holds the shader; it goes before the template that holds it too.
    m_item.SetShader(nullptr);
}

Particle* SpriteEmitter::TakeFree()
{
    // The caller must have checked that m_freeCount is above 0, as Advance does; with an empty
    // ring the slot read here would not be a free particle.
    Particle* p = m_free[m_freeHead];
    m_freeHead = (m_freeHead + 1) % m_free.size();
    --m_freeCount;
    return p;
}

void SpriteEmitter::PutFree(Particle* particle)
{
    // The slot just past the last free one, wrapping round. In a ring of 4 with the head at 3 and
    // 2 free, slots 3 and 0 are taken and the particle goes to (3 + 2) % 4 = 1.
    m_free[(m_freeHead + m_freeCount) % m_free.size()] = particle;
    ++m_freeCount;
}

void SpriteEmitter::Reset()
{
    for (Particle* p : m_active)
        PutFree(p);
    for (Particle* p : m_dead)
        PutFree(p);
    m_active.clear();
    m_dead.clear();
    m_spawnTimer = 0.0f;
    // Makes the next PostUpdate run the warm-up again.
    if (m_warmup != 0.0f)
        m_warmupDone = false;
}

void SpriteEmitter::Accept(NodeVisitor* visitor) { visitor->VisitSpriteEmitter(this); }

void SpriteEmitter::PostUpdate(float dt)
{
    const SpriteEmitterSettings& s = m_template->Settings();
    // The attractors overlapping the node this frame; the warm-up steps see
    // the same sphere and list, so they are found once for all of them.
    m_attractors.clear();
    if (s.useAttractors)
        AttractorList::Instance().Query(m_worldSphere, m_attractors);
    if (!m_warmupDone) {
        m_warmupDone = true;
        for (int k = WarmupSteps(); k > 0; --k)
            Advance(SpriteEmitterTemplate::kWarmupStep);
    }
    Advance(dt);
}

void SpriteEmitter::Advance(float dt)
{
    const SpriteEmitterSettings& s = m_template->Settings();
    // While no particle is free the timer stands still, so no backlog of spawns builds up in that
    // time.
    if (m_freeCount > 0) {
        m_spawnTimer += dt;
        if (m_spawnTimer > s.systemDelay) {
            Random& random = Random::Program();
            // The first particle comes when the timer reaches twice the
            // system delay, as it always has.
            while (m_freeCount > 0 && m_spawnTimer - s.systemDelay >= s.systemDelay) {
                // With a system delay of 1, a delay of 0.25 and the timer at 2.5, particles come
                // at 2.5, 2.25 and 2.0, and the timer is left at 1.75. With a delay of 0 it never
                // falls, and the loop ends when the ring is empty.
                m_spawnTimer -= s.delay;
                Particle* p = TakeFree();
                m_template->Spawn(*p, random);
                // Without localSpawn the particle is placed in the world once and no longer
                // follows the node; with it, it stays in node space and Draw transforms it each
                // time.
                if (!s.localSpawn) {
                    p->position.TransformPoint(m_world);
                    p->velocity.TransformDirection(m_world);
                }
                m_active.push_back(p);
            }
        }
    }
    // One stable pass: survivors move down in order, the expired go to the
    // back of the free or dead list.
    size_t kept = 0;
    // Particles spawned just above are stepped here as well, with the full dt.
    for (size_t i = 0; i < m_active.size(); ++i) {
        Particle* p = m_active[i];
        if (Step(*p, dt)) {
            // Without looping the ring is never refilled here, so spawning stops once each
            // particle has been used, until Reset.
            if (s.loop)
                PutFree(p);
            else
                m_dead.push_back(p);
        } else {
            m_active[kept++] = p;
        }
    }
    m_active.resize(kept);
}

bool SpriteEmitter::Step(Particle& p, float dt) const
{
    p.age += dt;
    // Tested before any movement; a life of 0 or a NaN age expires at the first step.
    if (!(p.age < p.life))
        return true;
    Vector3 force;
    for (const Attractor* attractor : m_attractors)
        force += attractor->Force(p.position, p.radius);
    p.velocity += p.acceleration * dt;
    // Without a force there is nothing to divide, and a body without
    // positive mass is not pulled: neither gives a NaN.
    if ((force.x != 0.0f || force.y != 0.0f || force.z != 0.0f) && p.mass > 0.0f)
        p.velocity += force * (dt / p.mass);
    p.position += p.velocity * dt;
    return false;
}

void SpriteEmitter::Draw(Camera* camera, RenderList* list)
{
    if (m_active.empty() || m_item.GetShader() == nullptr)
        return;
    const SpriteEmitterSettings& s = m_template->Settings();
    m_item.sphere = m_worldSphere;
    const float* c = camera->GetTransform().m;
    const Vector3 R(c[0], c[1], c[2]);
    const Vector3 U(c[4], c[5], c[6]);
    const Vector3 rightMinusUp = R - U, rightPlusUp = R + U;

    const size_t n = m_active.size();
    m_mesh.positions.resize(n * 4);
    m_mesh.normals.resize(n * 4);
    m_mesh.colors.resize(n * 4);
    m_mesh.texCoords[0].resize(n * 4);
    std::vector<uint16_t>& indices = m_mesh.groups[0].indices;
    indices.resize(n * 6);
    // The quads are rewritten in place every frame.
    m_mesh.IndicesChanged();
    Vector3* position = m_mesh.positions.data();
    Vector3* normal = m_mesh.normals.data();
    ColorRGBA* colour = m_mesh.colors.data();
    Vector2* uv = m_mesh.texCoords[0].data();
    uint16_t* index = indices.data();
    const Vector3 up(0.0f, 1.0f, 0.0f);
    static constexpr float kCorners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};

    for (size_t k = 0; k < n; ++k) {
        Particle& p = *m_active[k];
        const float t = p.life > 0.0f ? p.age / p.life : 1.0f;
        p.colour.r = LerpByte(p.startColour.r, p.endColour.r, t);
        p.colour.g = LerpByte(p.startColour.g, p.endColour.g, t);
        p.colour.b = LerpByte(p.startColour.b, p.endColour.b, t);
        p.colour.a = LerpByte(p.startColour.a, p.endColour.a, t);
        // Stored in the particle, not just used for the quad: Step passes this radius to the
        // attractors.
        p.radius = (p.startRadius + (p.endRadius - p.startRadius) * t) * m_effectiveScale;

        Vector3 P = p.position;
        if (s.localSpawn)
            P.TransformPoint(m_world);
        const float r = p.radius;
        // Corners run top left, top right, bottom left, bottom right, each r away along both
        // camera axes. With r = 2 the first is P - 2R + 2U, and the quad is 4 wide.
        position[0] = P - rightMinusUp * r;
        position[1] = P + rightPlusUp * r;
        position[2] = P - rightPlusUp * r;
        position[3] = P + rightMinusUp * r;

        float cs = 1.0f, sn = 0.0f;
        if (s.rotationDirection) {
            // A particle at rest has no heading: its texture stays unturned.
            const float speed = p.velocity.Length();
            if (speed > Vector3::kShortest) {
                const Vector3 v = p.velocity * (1.0f / speed);
                // The heading's components along the camera's axes serve as cosine and sine, so no
                // angle is needed. Flying along R gives 1 and 0, an unturned texture.
                cs = Vector3::Dot(v, R);
                sn = -Vector3::Dot(v, U);
            }
        } else if (p.rotation != 0.0f) {
            const float angle = p.rotation * p.age;
            cs = std::cos(angle);
            sn = std::sin(angle);
        }
        for (int corner = 0; corner < 4; ++corner) {
            const float du = kCorners[corner][0], dv = kCorners[corner][1];
            // Turns the corner about the texture's middle and maps -1..1 to 0..1. Corner (-1, 1)
            // gives (0, 1) unturned, and (0, 0) with cs = 0 and sn = 1.
            uv[corner] = Vector2(0.5f + 0.5f * (du * cs - dv * sn), 0.5f + 0.5f * (du * sn + dv * cs));
            normal[corner] = up;
            colour[corner] = p.colour;
        }
        // Indices are 16 bits wide: 16384 quads use them up, the last ending at vertex 65535.
        const auto i = uint16_t(k * 4);
        // Two triangles, 0-2-1 and 1-2-3, share the diagonal and have the same winding.
        index[0] = i;
        index[1] = uint16_t(i + 2);
        index[2] = uint16_t(i + 1);
        index[3] = uint16_t(i + 1);
        index[4] = uint16_t(i + 2);
        index[5] = uint16_t(i + 3);
        position += 4;
        normal += 4;
        colour += 4;
        uv += 4;
        index += 6;
    }
    list->AddItem(&m_item);
}
