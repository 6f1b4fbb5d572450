#include "scene/SpriteEmitterTemplate.h"

#include "core/Log.h"
#include "core/PathNames.h"
#include "core/Random.h"
#include "core/Tokenizer.h"
#include "render/Shader.h"
#include "scene/BlockFile.h"
#include "scene/ColourBytes.h"
#include "scene/Particle.h"

#include <cmath>
#include <memory>

namespace {

float Number(Tokenizer& tokens) { return float(tokens.NextFloat()); }

Vector3 ReadVector(Tokenizer& tokens)
{
    const float x = Number(tokens);
    const float y = Number(tokens);
    const float z = Number(tokens);
    return Vector3(x, y, z);
}

ColorRGBA ReadColour(Tokenizer& tokens)
{
    ColorRGBA c;
    c.r = ColourByte(Number(tokens));
    c.g = ColourByte(Number(tokens));
    c.b = ColourByte(Number(tokens));
    c.a = ColourByte(Number(tokens));
    return c;
}

// y first, then x, then z.
Vector3 RandomVector(Random& random, const Vector3& halfExtents)
{
    const float y = SpriteEmitterTemplate::Factor(random) * halfExtents.y;
    const float x = SpriteEmitterTemplate::Factor(random) * halfExtents.x;
    const float z = SpriteEmitterTemplate::Factor(random) * halfExtents.z;
    return Vector3(x, y, z);
}

uint8_t RandomByte(Random& random, uint8_t bound) { return bound == 0 ? 0 : uint8_t(random.Next() % bound); }

float Hue(float p, float q, float t)
{
    // Bounded: a hue from bytes is within one turn of the range.
    for (int i = 0; i < 4 && t < 0.0f; ++i)
        t += 1.0f;
    for (int i = 0; i < 4 && t > 1.0f; ++i)
        t -= 1.0f;
    if (6.0f * t < 1.0f)
        return p + (q - p) * 6.0f * t;
    if (2.0f * t < 1.0f)
        return q;
    if (3.0f * t < 2.0f)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

// The word after a switch, always consumed: true when it is `word`.
bool WordIs(Tokenizer& tokens, const char* word)
{
    tokens.NextToken();
    return tokens.TokenIs(word);
}

} // namespace

ResourceRegistry<SpriteEmitterTemplate>& SpriteEmitterTemplate::Manager()
{
    // Never destroyed: a template still held at exit can leave it safely.
    static auto* manager = new ResourceRegistry<SpriteEmitterTemplate>();
    return *manager;
}

SpriteEmitterTemplate* SpriteEmitterTemplate::Load(const String& fileName)
{
    if (SpriteEmitterTemplate* found = Manager().Get(fileName))
        return found;
    std::unique_ptr<Tokenizer> tokens = OpenBlockFile(fileName, "SP_EMITTER_BEGIN");
    if (!tokens)
        return nullptr;
    auto made = std::make_unique<SpriteEmitterTemplate>();
    Manager().Register(made.get(), fileName);
    if (!made->Read(*tokens, fileName))
        return nullptr;
    return made.release();
}

SpriteEmitterTemplate::SpriteEmitterTemplate() = default;

SpriteEmitterTemplate::~SpriteEmitterTemplate() = default;

bool SpriteEmitterTemplate::Read(Tokenizer& tokens, const String& fileName)
{
    SpriteEmitterSettings& s = m_settings;
    for (;;) {
        const String token = tokens.NextToken();
        if (token.empty())
            return false;
        if (tokens.TokenIs("SP_EMITTER_END")) {
            BoundWarmup(fileName);
            return true;
        }
        if (tokens.TokenIs("POSITION")) {
            s.position = ReadVector(tokens);
        } else if (tokens.TokenIs("RAND_POSITION")) {
            s.randomPosition = ReadVector(tokens);
        } else if (tokens.TokenIs("POSITION_SPHERE")) {
            s.positionSphere = true;
            s.sphereRadius = Number(tokens);
        } else if (tokens.TokenIs("DIRECTION")) {
            s.direction = ReadVector(tokens);
        } else if (tokens.TokenIs("RAND_DIRECTION")) {
            s.randomDirection = ReadVector(tokens);
        } else if (tokens.TokenIs("DIRECTION_SPHERE")) {
            s.directionSphere = true;
        } else if (tokens.TokenIs("ROTATION_DIRECTION")) {
            s.rotationDirection = true;
        } else if (tokens.TokenIs("SPEED")) {
            s.speed = Number(tokens);
        } else if (tokens.TokenIs("RAND_SPEED")) {
            s.randomSpeed = Number(tokens);
        } else if (tokens.TokenIs("ACCELERATION")) {
            s.acceleration = ReadVector(tokens);
        } else if (tokens.TokenIs("RAND_ACCELERATION")) {
            s.randomAcceleration = ReadVector(tokens);
        } else if (tokens.TokenIs("ROTATION")) {
            s.rotation = Number(tokens);
        } else if (tokens.TokenIs("RAND_ROTATION")) {
            s.randomRotation = Number(tokens);
        } else if (tokens.TokenIs("START_RADIUS")) {
            s.startRadius = Number(tokens);
        } else if (tokens.TokenIs("RAND_START_RADIUS")) {
            s.randomStartRadius = Number(tokens);
        } else if (tokens.TokenIs("END_RADIUS")) {
            s.endRadius = Number(tokens);
            s.endRadiusFollowsStart = false;
        } else if (tokens.TokenIs("RAND_END_RADIUS")) {
            s.randomEndRadius = Number(tokens);
        } else if (tokens.TokenIs("TIME")) {
            s.time = Number(tokens);
        } else if (tokens.TokenIs("RAND_TIME")) {
            s.randomTime = Number(tokens);
        } else if (tokens.TokenIs("HSL_COLOR")) {
            s.hslColour = true;
        } else if (tokens.TokenIs("START_COLOR")) {
            s.startColour = ReadColour(tokens);
        } else if (tokens.TokenIs("RAND_START_COLOR")) {
            s.randomStartColour = ReadColour(tokens);
        } else if (tokens.TokenIs("END_COLOR")) {
            s.endColour = ReadColour(tokens);
            s.endColourFollowsStart = false;
        } else if (tokens.TokenIs("END_ALPHA")) {
            s.endAlphaGiven = true;
            s.endColour.a = ColourByte(Number(tokens));
        } else if (tokens.TokenIs("MAX_PARTICLES")) {
            const float n = Number(tokens);
            // Four vertices a particle must stay within 16-bit indices.
            if (!(n >= 0.0f && n <= float(kMaxParticles))) {
                const int clamped = n > 0.0f ? kMaxParticles : 0;
                Log::Printf("SpriteEmitterTemplate::Load : MAX_PARTICLES %g in '%s' is outside 0 to %i, %i used",
                            double(n), fileName.c_str(), kMaxParticles, clamped);
                s.maxParticles = uint16_t(clamped);
            } else {
                s.maxParticles = uint16_t(int(n));
            }
        } else if (tokens.TokenIs("DELAY")) {
            s.delay = Number(tokens);
        } else if (tokens.TokenIs("SYSTEM_DELAY")) {
            s.systemDelay = Number(tokens);
        } else if (tokens.TokenIs("SYSTEM_WARMUP")) {
            s.systemWarmup = Number(tokens);
            if (s.systemWarmup > kMaxWarmup) {
                Log::Printf("SpriteEmitterTemplate::Load : SYSTEM_WARMUP %g in '%s' is above %g, %g used",
                            double(s.systemWarmup), fileName.c_str(), double(kMaxWarmup), double(kMaxWarmup));
                s.systemWarmup = kMaxWarmup;
            }
        } else if (tokens.TokenIs("WORLD_SPAWN")) {
            s.localSpawn = !WordIs(tokens, "YES");
        } else if (tokens.TokenIs("CULLING_RADIUS")) {
            s.cullingRadius = Number(tokens);
        } else if (tokens.TokenIs("SHADER")) {
            const String name = tokens.NextToken();
            if (!CheckDataPath(name, "SpriteEmitterTemplate::Load"))
                return false;
            RefPtr<Shader> shader = Shader::Load(name);
            if (shader == nullptr)
                return false;
            m_shader = std::move(shader);
        } else if (tokens.TokenIs("LOOP")) {
            s.loop = !WordIs(tokens, "NO");
        } else if (tokens.TokenIs("MASS")) {
            s.mass = Number(tokens);
        } else if (tokens.TokenIs("RAND_MASS")) {
            s.randomMass = Number(tokens);
        } else if (tokens.TokenIs("USE_ATTRACTORS")) {
            s.useAttractors = !WordIs(tokens, "NO");
        }
        // Any other token is skipped.
    }
}

void SpriteEmitterTemplate::BoundWarmup(const String& fileName)
{
    // Each warm-up step may spawn and move the whole pool: the steps times
    // the pool is the work that every instance, copy and reset pays again.
    SpriteEmitterSettings& s = m_settings;
    const double steps = std::ceil(double(s.systemWarmup) / double(kWarmupStep));
    if (s.maxParticles == 0 || steps * double(s.maxParticles) <= double(kMaxWarmupWork))
        return;
    const float cut = float(kMaxWarmupWork / s.maxParticles) * kWarmupStep;
    Log::Printf("SpriteEmitterTemplate::Load : SYSTEM_WARMUP %g with MAX_PARTICLES %i in '%s' is more than %i "
                "particle steps, %g used",
                double(s.systemWarmup), int(s.maxParticles), fileName.c_str(), kMaxWarmupWork, double(cut));
    s.systemWarmup = cut;
}

float SpriteEmitterTemplate::Factor(Random& random) { return float(random.Next() % 10001) * 0.0002f - 1.0f; }

ColorRGBA SpriteEmitterTemplate::HslToRgb(const ColorRGBA& hsl)
{
    ColorRGBA rgb;
    rgb.a = hsl.a;
    if (hsl.g == 0) {
        rgb.r = rgb.g = rgb.b = hsl.b;
        return rgb;
    }
    const float h = hsl.r / 255.0f, s = hsl.g / 255.0f, l = hsl.b / 255.0f;
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    rgb.r = uint8_t(int(255.0f * Hue(p, q, h + 1.0f / 3.0f)));
    rgb.g = uint8_t(int(255.0f * Hue(p, q, h)));
    rgb.b = uint8_t(int(255.0f * Hue(p, q, h - 1.0f / 3.0f)));
    return rgb;
}

void SpriteEmitterTemplate::Spawn(Particle& particle, Random& random)
{
    const SpriteEmitterSettings& s = m_settings;
    // A direction that adds up to nothing stays the zero vector: the
    // particle then starts at rest instead of dividing by a zero length.
    Vector3 d = s.direction + RandomVector(random, s.randomDirection);
    d.Normalize();
    if (!s.directionSphere) {
        const float speed = s.speed + Factor(random) * s.randomSpeed;
        particle.velocity = d * speed;
    } else {
        particle.velocity = Vector3(std::cos(m_circleAngle) * s.speed, std::sin(m_circleAngle) * s.speed, 0.0f);
        if (s.maxParticles > 0)
            m_circleAngle += 6.283f / float(s.maxParticles);
    }
    if (!s.positionSphere)
        particle.position = s.position + RandomVector(random, s.randomPosition);
    else
        particle.position = s.position + d * s.sphereRadius;
    particle.acceleration = s.acceleration + RandomVector(random, s.randomAcceleration);

    ColorRGBA c = s.startColour;
    c.a = uint8_t(c.a + RandomByte(random, s.randomStartColour.a));
    c.b = uint8_t(c.b + RandomByte(random, s.randomStartColour.b));
    c.g = uint8_t(c.g + RandomByte(random, s.randomStartColour.g));
    c.r = uint8_t(c.r + RandomByte(random, s.randomStartColour.r));
    if (s.hslColour)
        c = HslToRgb(c);
    particle.startColour = c;
    particle.endColour = s.endColourFollowsStart ? c : s.endColour;
    if (s.endAlphaGiven)
        particle.endColour.a = s.endColour.a;
    particle.colour = c;

    particle.life = s.time + Factor(random) * s.randomTime;
    particle.age = 0.0f;
    particle.startRadius = particle.radius = s.startRadius + Factor(random) * s.randomStartRadius;
    particle.endRadius =
        s.endRadiusFollowsStart ? particle.startRadius : s.endRadius + Factor(random) * s.randomEndRadius;
    particle.rotation = s.rotation + Factor(random) * s.randomRotation;
    particle.mass = s.mass + Factor(random) * s.randomMass;
}
