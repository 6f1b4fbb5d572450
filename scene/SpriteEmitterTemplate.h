#pragma once
#include "core/NamedResource.h"
#include "core/RefPtr.h"
#include "core/ResourceRegistry.h"
#include "core/Vector3.h"
#include "render/ColorRGBA.h"

#include <cstdint>

class Random;
class Shader;
class Tokenizer;
struct Particle;

// What an emitter file ("SP_EMITTER_BEGIN" ... "SP_EMITTER_END") says, with
// the defaults of a file that omits a key.
struct SpriteEmitterSettings {
    Vector3 position;
    Vector3 randomPosition;
    bool positionSphere = false;
    float sphereRadius = 1.0f;
    Vector3 direction;
    Vector3 randomDirection{0.0f, 0.0f, 0.1f};
    Vector3 acceleration;
    Vector3 randomAcceleration;
    ColorRGBA startColour;
    ColorRGBA randomStartColour;
    ColorRGBA endColour;
    bool endColourFollowsStart = true;
    bool endAlphaGiven = false;
    bool hslColour = false;
    float rotation = 0.0f;
    float randomRotation = 0.0f;
    float speed = 0.0f;
    float randomSpeed = 0.0f;
    float startRadius = 0.0f;
    float randomStartRadius = 0.0f;
    float endRadius = 0.0f;
    float randomEndRadius = 0.0f;
    bool endRadiusFollowsStart = true;
    float time = 0.0f;
    float randomTime = 0.0f;
    float mass = 1.0f;
    float randomMass = 0.0f;
    bool useAttractors = true;
    bool directionSphere = false;
    bool rotationDirection = false;
    uint16_t maxParticles = 0;
    float delay = 0.0f;
    float systemDelay = 0.0f;
    float systemWarmup = 0.0f;
    float cullingRadius = 0.0f;
    bool localSpawn = true;
    bool loop = true;
};

// The shared behaviour of particle emitters read from an emitter file.
// Counted; cached by the exact file name in a registry that holds no
// reference.
class SpriteEmitterTemplate : public NamedResource {
public:
    // A 16-bit index addresses 65536 vertices, four per particle.
    static constexpr int kMaxParticles = 16384;
    // Warm-up runs in steps of 0.01 seconds on one frame: a minute at most,
    // so a huge value (where w - 0.01 == w in floats) cannot hang it.
    static constexpr float kMaxWarmup = 60.0f;
    static constexpr float kWarmupStep = 0.01f;
    // The warm-up steps times the pool size are held to this: a full pool
    // of 16384 particles gets 0.64 seconds of warm-up.
    static constexpr int kMaxWarmupWork = 1 << 20;

    // The cached template of exactly that name, or one read from the file;
    // null when it cannot be read, is malformed or names a shader that does
    // not load or that is refused as a data path (logged). The caller counts
    // what it keeps.
    static SpriteEmitterTemplate* Load(const String& fileName);
    static ResourceRegistry<SpriteEmitterTemplate>& Manager();

    SpriteEmitterTemplate();
    // Releases the shader.
    ~SpriteEmitterTemplate() override;

    // Initialises a particle, drawing from `random` in the fixed order of
    // the effect: direction (y, x, z), speed, position, acceleration, start
    // colour (alpha, blue, green, red), life, start radius, end radius,
    // rotation and mass.
    void Spawn(Particle& particle, Random& random);

    // A random factor: (rand mod 10001) * 0.0002 - 1.
    static float Factor(Random& random);
    // Bytes hue, saturation, lightness and alpha to RGBA.
    static ColorRGBA HslToRgb(const ColorRGBA& hsl);

    const SpriteEmitterSettings& Settings() const { return m_settings; }
    Shader* GetShader() const { return m_shader.Get(); }
    float CircleAngle() const { return m_circleAngle; }

private:
    bool Read(Tokenizer& tokens, const String& fileName);
    // Shortens a warm-up whose work is above kMaxWarmupWork, with a log line.
    void BoundWarmup(const String& fileName);

    SpriteEmitterSettings m_settings;
    // Advanced by every spawn with the direction sphere, shared by all
    // emitters of the template.
    float m_circleAngle = 0.0f;
    RefPtr<Shader> m_shader;
};
