#pragma once
#include "core/RefPtr.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "scene/Particle.h"
#include "scene/SceneNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class Attractor;
class Random;
class SpriteEmitterTemplate;

// A scene node that spawns, moves and draws camera-facing particle quads as
// its template says. Every particle is allocated when the emitter is built
// and is always in exactly one of three lists: free (waiting), active
// (alive) or dead (expired without looping, back only by Reset).
class SpriteEmitter : public SceneNode {
public:
    // A new emitter for the caller on the template of that file; null when
    // the template cannot be loaded.
    static std::unique_ptr<SpriteEmitter> Create(const String& fileName);

    // Counts the template and fills the free list with its pool.
    explicit SpriteEmitter(SpriteEmitterTemplate* emitterTemplate);
    // The same template (counted again) and a fresh pool; no children or
    // controllers.
    SpriteEmitter(const SpriteEmitter& other);
    ~SpriteEmitter() override;

    // Every active and dead particle back to the end of the free list
    // (active ones first), the spawn timer to 0 and the warm-up pending
    // again when the template has one.
    void Reset();

    void Accept(NodeVisitor* visitor) override;
    // Builds one quad per active particle and submits the item; nothing
    // without active particles or without a shader.
    void Draw(Camera* camera, RenderList* list) override;
    // Warm-up, spawning, attractors and one step of every active particle.
    void PostUpdate(float dt) override;

    // The seconds this emitter warms up for: the template's, unless limited.
    float Warmup() const { return m_warmup; }
    // The steps of kWarmupStep that warm-up runs, counted as it counts them.
    int WarmupSteps() const;
    // Shortens this emitter's warm-up (and that of its copies) to at most
    // `seconds`; none at 0 or below. Never lengthens it.
    void LimitWarmup(float seconds);

    SpriteEmitterTemplate* GetTemplate() const { return m_template.Get(); }
    size_t ActiveCount() const { return m_active.size(); }
    size_t FreeCount() const { return m_freeCount; }
    size_t DeadCount() const { return m_dead.size(); }
    const Particle& Active(size_t i) const { return *m_active[i]; }
    float SpawnTimer() const { return m_spawnTimer; }
    bool WarmupDone() const { return m_warmupDone; }
    const Mesh& GetMesh() const { return m_mesh; }
    const MeshInstance& Item() const { return m_item; }

private:
    void Build();
    // Spawning and stepping for one frame time, with the attractors found.
    void Advance(float dt);
    // One step; true when the particle has expired.
    bool Step(Particle& particle, float dt) const;
    Particle* TakeFree();
    void PutFree(Particle* particle);

    RefPtr<SpriteEmitterTemplate> m_template;
    MeshInstance m_item;
    Mesh m_mesh;
    float m_spawnTimer = 0.0f;
    float m_warmup = 0.0f;
    bool m_warmupDone = true;
    // The pool; the lists point into it and it never reallocates.
    std::vector<Particle> m_pool;
    std::vector<Particle*> m_active;
    // The free list is a ring over the pool's size: taken from the front,
    // returned to the back.
    std::vector<Particle*> m_free;
    size_t m_freeHead = 0;
    size_t m_freeCount = 0;
    std::vector<Particle*> m_dead;
    // This frame's attractors, kept between frames so nothing is allocated.
    std::vector<Attractor*> m_attractors;
    // The vertices are in world space.
    Matrix4 m_identity;
};
