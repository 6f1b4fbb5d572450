#include "scene/Light.h"

#include "core/Tokenizer.h"
#include "render/RenderList.h"
#include "scene/BlockFile.h"
#include "scene/NodeVisitor.h"

#include <memory>

namespace {

Vector4 ReadColour(Tokenizer& tokens)
{
    constexpr float kByte = 1.0f / 255.0f;
    const float r = float(tokens.NextFloat()) * kByte;
    const float g = float(tokens.NextFloat()) * kByte;
    const float b = float(tokens.NextFloat()) * kByte;
    return Vector4(r, g, b, 1.0f);
}

// Reads the keys after LIGHT_BEGIN; false on an unknown token or the end of
// the text before LIGHT_END.
bool ReadKeys(Tokenizer& tokens, Light& light)
{
    LightRecord& record = light.Record();
    for (;;) {
        const String token = tokens.NextToken();
        if (token.empty())
            return false;
        if (tokens.TokenIs("LIGHT_END"))
            return true;
        if (tokens.TokenIs("TYPE")) {
            // The type words are matched exactly; another leaves the type.
            const String word = tokens.NextToken();
            if (word == "Dir")
                record.type = LightRecord::Directional;
            else if (word == "Point")
                record.type = LightRecord::Point;
            else if (word == "Spot")
                record.type = LightRecord::Spot;
        } else if (tokens.TokenIs("AMBIENT_COLOR")) {
            record.ambient = ReadColour(tokens);
        } else if (tokens.TokenIs("DIFFUSE_COLOR")) {
            record.diffuse = ReadColour(tokens);
        } else if (tokens.TokenIs("SPECULAR_COLOR")) {
            record.specular = ReadColour(tokens);
        } else if (tokens.TokenIs("ATTENUATION")) {
            light.SetAttenuation(float(tokens.NextFloat()));
        } else if (tokens.TokenIs("EXPONENT")) {
            record.exponent = float(tokens.NextFloat());
        } else if (tokens.TokenIs("CUTOFF")) {
            record.cutoff = float(tokens.NextFloat());
        } else {
            return false;
        }
    }
}

} // namespace

std::unique_ptr<Light> Light::Load(const String& fileName)
{
    std::unique_ptr<Tokenizer> tokens = OpenBlockFile(fileName, "LIGHT_BEGIN");
    if (!tokens)
        return nullptr;
    auto light = std::make_unique<Light>();
    if (!ReadKeys(*tokens, *light))
        return nullptr;
    return light;
}

Light::Light()
{
    m_record.type = LightRecord::Directional;
    m_record.ambient = m_record.diffuse = m_record.specular = Vector4(0, 0, 0, 0);
    m_record.exponent = 0.0f;
    m_record.cutoff = 180.0f;
    m_record.ownerMatrix = &m_world;
    SetAttenuation(0.1f);
}

Light::Light(const Light& other) : SceneNode(other), m_record(other.m_record), m_on(other.m_on)
{
    m_record.ownerMatrix = &m_world;
}

void Light::SetAttenuation(float attenuation)
{
    m_record.attenuation = attenuation;
    // The sum is kept in double, as the ranges of the shipped lights were
    // found with it; each test multiplies in double as well.
    const double a = attenuation;
    double range = 0.0;
    int steps = 0;
    do {
        range += 0.001;
        ++steps;
    } while (1.0 / (range * range * a) > 0.05 && steps < kMaxRangeSteps);
    m_record.sphere.radius = float(range);
    m_localSphere = m_record.sphere;
}

void Light::Accept(NodeVisitor* visitor) { visitor->VisitLight(this); }

void Light::Draw(Camera*, RenderList* list)
{
    if (!m_on)
        return;
    // The node's own world position: the world sphere would be widened by
    // any children's spheres.
    m_record.sphere.centre = Vector3(m_world.m[12], m_world.m[13], m_world.m[14]);
    list->AddLight(&m_record);
}
