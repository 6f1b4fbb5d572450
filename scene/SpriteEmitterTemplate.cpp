/*
 * Turns an emitter file into settings shared by many emitters, and fills in particles from them.
 * Load tries the registry first, and otherwise opens the block file and hands it to Read, which
 * sends each keyword through a table of small readers that write into m_settings. The end marker
 * applies the joint limit on warm-up and pool size. Spawn later adds random offsets to the base
 * values, drawing from the caller's generator. Spawning leaves the settings alone but can move the
 * circle angle, so emitters on one template affect each other there.
 */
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
    // Read into locals because C++ does not fix the order in which arguments are evaluated: three
    // reads inside the constructor call could swap the components.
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
    // Each component draws a number even when its extent is 0, so a zero extent does not shift the
    // random sequence.
    const float y = SpriteEmitterTemplate::Factor(random) * halfExtents.y;
    const float x = SpriteEmitterTemplate::Factor(random) * halfExtents.x;
    const float z = SpriteEmitterTemplate::Factor(random) * halfExtents.z;
    return Vector3(x, y, z);
}

// Yields 0 to bound - 1, never the bound itself. A bound of 0 returns without drawing, which
// avoids a modulo by zero but makes the number of draws depend on the settings.
uint8_t RandomByte(Random& random, uint8_t bound) { return bound == 0 ? 0 : uint8_t(random.Next() % bound); }

// One colour channel at hue t, in turns: it climbs from p to q over the first sixth, stays at q up
// to a half, falls back to p by two thirds and stays there. With p 0 and q 1, t = 1/12 gives 0.5.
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
    // Owned here until reading succeeds, so a truncated file or a failing shader destroys the
    // half-read template on return.
    auto made = std::make_unique<SpriteEmitterTemplate>();
    Manager().Register(made.get(), fileName);
    if (!made->Read(*tokens, fileName))
        return nullptr;
    return made.release();
}

SpriteEmitterTemplate::SpriteEmitterTemplate() = default;

SpriteEmitterTemplate::~SpriteEmitterTemplate() = default;

namespace {

void ReadMaxParticles(Tokenizer& tokens, SpriteEmitterSettings& s, const String& fileName)
{
    const int most = SpriteEmitterTemplate::kMaxParticles;
    const float n = Number(tokens);
    // Four vertices a particle must stay within 16-bit indices.
    if (!(n >= 0.0f && n <= float(most))) {
        // The negated range test above also catches NaN, which ends up as 0 here. A value of -5
        // gives 0 and 20000 gives 16384.
        const int clamped = n > 0.0f ? most : 0;
        Log::Printf("SpriteEmitterTemplate::Load : MAX_PARTICLES %g in '%s' is outside 0 to %i, %i used", double(n),
                    fileName.c_str(), most, clamped);
        s.maxParticles = uint16_t(clamped);
    } else {
        s.maxParticles = uint16_t(int(n));
    }
}

void ReadSystemWarmup(Tokenizer& tokens, SpriteEmitterSettings& s, const String& fileName)
{
    const float most = SpriteEmitterTemplate::kMaxWarmup;
    // Only the upper limit is applied here. The limit that depends on the pool waits for the end
    // of the file, since MAX_PARTICLES may come after this key.
    s.systemWarmup = Number(tokens);
    if (s.systemWarmup > most) {
        Log::Printf("SpriteEmitterTemplate::Load : SYSTEM_WARMUP %g in '%s' is above %g, %g used",
                    double(s.systemWarmup), fileName.c_str(), double(most), double(most));
        s.systemWarmup = most;
    }
}

// A key of an emitter file and what it reads into the settings; the file name
// is for the log lines of values out of range.
struct EmitterKey {
    const char* keyword;
    void (*read)(Tokenizer& tokens, SpriteEmitterSettings& s, const String& fileName);
};

using T = Tokenizer&;
using S = SpriteEmitterSettings&;
using F = const String&;

// Each reader must take exactly the values of its key: one too few leaves a number that Read skips
// as an unknown token, one too many swallows the next key. For the switches, any word but YES
// keeps spawning local, and any word but NO keeps looping or attractors on.
const EmitterKey kEmitterKeys[] = {
    {"POSITION", [](T t, S s, F) { s.position = ReadVector(t); }},
    {"RAND_POSITION", [](T t, S s, F) { s.randomPosition = ReadVector(t); }},
    {"POSITION_SPHERE", [](T t, S s, F) {
         s.positionSphere = true;
         s.sphereRadius = Number(t);
     }},
    {"DIRECTION", [](T t, S s, F) { s.direction = ReadVector(t); }},
    {"RAND_DIRECTION", [](T t, S s, F) { s.randomDirection = ReadVector(t); }},
    {"DIRECTION_SPHERE", [](T, S s, F) { s.directionSphere = true; }},
    {"ROTATION_DIRECTION", [](T, S s, F) { s.rotationDirection = true; }},
    {"SPEED", [](T t, S s, F) { s.speed = Number(t); }},
    {"RAND_SPEED", [](T t, S s, F) { s.randomSpeed = Number(t); }},
    {"ACCELERATION", [](T t, S s, F) { s.acceleration = ReadVector(t); }},
    {"RAND_ACCELERATION", [](T t, S s, F) { s.randomAcceleration = ReadVector(t); }},
    {"ROTATION", [](T t, S s, F) { s.rotation = Number(t); }},
    {"RAND_ROTATION", [](T t, S s, F) { s.randomRotation = Number(t); }},
    {"START_RADIUS", [](T t, S s, F) { s.startRadius = Number(t); }},
    {"RAND_START_RADIUS", [](T t, S s, F) { s.randomStartRadius = Number(t); }},
    {"END_RADIUS", [](T t, S s, F) {
         // Naming the key is what counts: even END_RADIUS 0 stops the end radius from copying the
         // start radius.
         s.endRadius = Number(t);
         s.endRadiusFollowsStart = false;
     }},
    {"RAND_END_RADIUS", [](T t, S s, F) { s.randomEndRadius = Number(t); }},
    {"TIME", [](T t, S s, F) { s.time = Number(t); }},
    {"RAND_TIME", [](T t, S s, F) { s.randomTime = Number(t); }},
    {"HSL_COLOR", [](T, S s, F) { s.hslColour = true; }},
    {"START_COLOR", [](T t, S s, F) { s.startColour = ReadColour(t); }},
    {"RAND_START_COLOR", [](T t, S s, F) { s.randomStartColour = ReadColour(t); }},
    {"END_COLOR", [](T t, S s, F) {
         s.endColour = ReadColour(t);
         s.endColourFollowsStart = false;
     }},
    {"END_ALPHA", [](T t, S s, F) {
         // The follow flag is left alone, so a file with END_ALPHA but no END_COLOR still takes
         // red, green and blue from the start colour.
         s.endAlphaGiven = true;
         s.endColour.a = ColourByte(Number(t));
     }},
    {"MAX_PARTICLES", ReadMaxParticles},
    {"DELAY", [](T t, S s, F) { s.delay = Number(t); }},
    {"SYSTEM_DELAY", [](T t, S s, F) { s.systemDelay = Number(t); }},
    {"SYSTEM_WARMUP", ReadSystemWarmup},
    {"WORLD_SPAWN", [](T t, S s, F) { s.localSpawn = !WordIs(t, "YES"); }},
    {"CULLING_RADIUS", [](T t, S s, F) { s.cullingRadius = Number(t); }},
    {"LOOP", [](T t, S s, F) { s.loop = !WordIs(t, "NO"); }},
    {"MASS", [](T t, S s, F) { s.mass = Number(t); }},
    {"RAND_MASS", [](T t, S s, F) { s.randomMass = Number(t); }},
    {"USE_ATTRACTORS", [](T t, S s, F) { s.useAttractors = !WordIs(t, "NO"); }},
};

} // namespace

bool SpriteEmitterTemplate::Read(Tokenizer& tokens, const String& fileName)
{
    for (;;) {
        const String token = tokens.NextToken();
        // An empty token means the input ended before SP_EMITTER_END, so a truncated file is
        // rejected.
        if (token.empty())
            return false;
        if (tokens.TokenIs("SP_EMITTER_END")) {
            BoundWarmup(fileName);
            return true;
        }
        // The shader is the one key that can fail the file.
        if (tokens.TokenIs("SHADER")) {
            const String name = tokens.NextToken();
            // Checked before loading, so a refused name never reaches the shader loader.
            if (!CheckDataPath(name, "SpriteEmitterTemplate::Load"))
                return false;
            RefPtr<Shader> shader = Shader::Load(name);
            if (shader == nullptr)
                return false;
            m_shader = std::move(shader);
            continue;
        }
        // Any other token is skipped.
        for (const EmitterKey& key : kEmitterKeys) {
            if (tokens.TokenIs(key.keyword)) {
                key.read(tokens, m_settings, fileName);
                break;
            }
        }
    }
}

void SpriteEmitterTemplate::BoundWarmup(const String& fileName)
{
    // Each warm-up step may spawn and move the whole pool: the steps times
    // the pool is the work that every instance, copy and reset pays again.
    SpriteEmitterSettings& s = m_settings;
    const double steps = std::ceil(double(s.systemWarmup) / double(kWarmupStep));
    // An empty pool does no warm-up work, and returning for it also keeps the division below from
    // dividing by zero.
    if (s.maxParticles == 0 || steps * double(s.maxParticles) <= double(kMaxWarmupWork))
        return;
    // The integer division rounds down to whole steps. With 1000 particles and 20 seconds, about
    // 2000 steps would make 2 million particle steps; 1048576 / 1000 leaves 1048 steps, or 10.48
    // seconds.
    const float cut = float(kMaxWarmupWork / s.maxParticles) * kWarmupStep;
    Log::Printf("SpriteEmitterTemplate::Load : SYSTEM_WARMUP %g with MAX_PARTICLES %i in '%s' is more than %i "
                "particle steps, %g used",
                double(s.systemWarmup), int(s.maxParticles), fileName.c_str(), kMaxWarmupWork, double(cut));
    s.systemWarmup = cut;
}

// A remainder of 0 gives -1, 5000 about 0 and 10000 about 1, so a base plus a factor times a
// spread varies evenly to both sides.
float SpriteEmitterTemplate::Factor(Random& random) { return float(random.Next() % 10001) * 0.0002f - 1.0f; }

ColorRGBA SpriteEmitterTemplate::HslToRgb(const ColorRGBA& hsl)
{
    ColorRGBA rgb;
    rgb.a = hsl.a;
    // Without saturation the hue has no effect and the lightness is the grey level.
    if (hsl.g == 0) {
        rgb.r = rgb.g = rgb.b = hsl.b;
        return rgb;
    }
    const float h = hsl.r / 255.0f, s = hsl.g / 255.0f, l = hsl.b / 255.0f;
    // q and p are the highest and lowest channel levels, placed evenly around the lightness. Bytes
    // 0, 255, 128 give q about 1 and p about 0.004, which is nearly pure red.
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    // The channels read the same curve a third of a turn apart; the cast drops the fraction.
    rgb.r = uint8_t(int(255.0f * Hue(p, q, h + 1.0f / 3.0f)));
    rgb.g = uint8_t(int(255.0f * Hue(p, q, h)));
    rgb.b = uint8_t(int(255.0f * Hue(p, q, h - 1.0f / 3.0f)));
    return rgb;
}

// The order of the statements is the order in which random numbers are used up, so moving one
// changes the values after it for the same generator state. The direction is drawn even with the
// direction sphere, because the position sphere may still need it.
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
        // The directions lie on a circle in the XY plane, and neither the drawn direction nor the
        // random speed plays a part.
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
    // The random part only adds to the base, and a sum above 255 wraps: 250 plus 10 is stored as
    // 4.
    c.a = uint8_t(c.a + RandomByte(random, s.randomStartColour.a));
    c.b = uint8_t(c.b + RandomByte(random, s.randomStartColour.b));
    c.g = uint8_t(c.g + RandomByte(random, s.randomStartColour.g));
    c.r = uint8_t(c.r + RandomByte(random, s.randomStartColour.r));
    if (s.hslColour)
        c = HslToRgb(c);
    particle.startColour = c;
    // A following end colour copies the start colour after its random offsets and HSL conversion,
    // so both ends match unless END_ALPHA changes the alpha.
    particle.endColour = s.endColourFollowsStart ? c : s.endColour;
    if (s.endAlphaGiven)
        particle.endColour.a = s.endColour.a;
    particle.colour = c;

    // TIME 2 with RAND_TIME 0.5 gives lives from 1.5 to 2.5 seconds.
    particle.life = s.time + Factor(random) * s.randomTime;
    particle.age = 0.0f;
    particle.startRadius = particle.radius = s.startRadius + Factor(random) * s.randomStartRadius;
    // A following end radius copies the randomised start radius and draws no number of its own.
    particle.endRadius =
        s.endRadiusFollowsStart ? particle.startRadius : s.endRadius + Factor(random) * s.randomEndRadius;
    particle.rotation = s.rotation + Factor(random) * s.randomRotation;
    particle.mass = s.mass + Factor(random) * s.randomMass;
}
