/*
 * Builds flickering beams as chains of jittered points and turns them into camera-facing strips in
 * one shared mesh. The update runs each beam's life down: a beam still alive fades its colours,
 * and one that has run out gets new end points, points, colours and life from Regenerate. Drawing
 * then rebuilds the whole mesh from those chains, so it depends on the update having run: lives
 * start at zero, and a beam without life is skipped. Setters change just the stored ends and
 * colours, which reach the chain when the beam is next regenerated.
 */
#include "scene/Lightning.h"

#include "core/Log.h"
#include "core/PathNames.h"
#include "core/Random.h"
#include "render/Camera.h"
#include "render/RenderList.h"
#include "render/Shader.h"
#include "scene/BeamEmitter.h"
#include "scene/ColourBytes.h"
#include "scene/EndPointProvider.h"

#include <algorithm>
#include <cmath>

namespace {

// Colour of line i, stepped from the start value. With 255 at the start, 55 at the end and 5 lines
// the step is 50, so the lines get 255, 205, 155, 105 and 55 before the conversion to a byte.
ColorRGBA Colour(const float (&base)[4], const float (&step)[4], int i)
{
    return ColorRGBA{ColourByte(base[0] - step[0] * float(i)), ColourByte(base[1] - step[1] * float(i)),
                     ColourByte(base[2] - step[2] * float(i)), ColourByte(base[3] - step[3] * float(i))};
}

void Copy(float (&to)[4], const float (&from)[4]) { std::copy(from, from + 4, to); }

void Set(float (&to)[4], float r, float g, float b, float a)
{
    to[0] = r;
    to[1] = g;
    to[2] = b;
    to[3] = a;
}

} // namespace

Lightning::Lightning(const format::BeamEmitter& description, std::unique_ptr<EndPointProvider> provider)
    : m_provider(provider != nullptr ? std::move(provider) : std::make_unique<EndPointProvider>())
{
    // Clamped before the division below: with at least two lines the divisor is at least one piece
    // of six vertices. Nine lines make 8 pieces, so 48 vertices a beam.
    m_lineCount = std::clamp(description.lineCount, kMinLines, kMaxLines);
    int beams = std::clamp(description.beamCount, 0, kMaxBeams);
    // Every beam is drawn from the one mesh: more pieces than it holds would
    // be built and regenerated each frame but never drawn.
    const int beamsDrawn = int(Mesh::kMaxVertices / (uint32_t(kVerticesPerPiece) * uint32_t(m_lineCount - 1)));
    beams = std::min(beams, beamsDrawn);
    if (m_lineCount != description.lineCount || beams != description.beamCount)
        Log::Printf("Lightning::Lightning : %i beams of %i lines asked for, %i of %i made", description.beamCount,
                    description.lineCount, beams, m_lineCount);
    m_lifeBase = description.timeToLiveBase;
    m_lifeRandom = description.timeToLiveRandom;
    m_randomness = description.randomness;
    m_startRadius = description.beamStart.radius;
    m_endRadius = description.beamEnd.radius;
    Copy(m_startColour, description.beamStart.color);
    Copy(m_startFade, description.beamStart.fadeColor);
    Copy(m_endColour, description.beamEnd.color);
    Copy(m_endFade, description.beamEnd.fadeColor);

    // Group b belongs to beam b; PrepareRender relies on the two vectors having the same size.
    m_mesh.groups.resize(size_t(beams));
    for (IndexGroup& group : m_mesh.groups)
        group.mode = GL_TRIANGLE_STRIP;
    m_beams.resize(size_t(beams));
    for (LightningBeam& beam : m_beams) {
        beam.lines.resize(size_t(m_lineCount));
        // The links point into the beam's own vector, so its lines must not be resized afterwards,
        // and a copied beam would still point at the lines of the one it came from.
        for (size_t i = 0; i + 1 < beam.lines.size(); ++i)
            beam.lines[i].next = &beam.lines[i + 1];
    }
    m_item.variables.Init();
    // The item keeps pointers to members of this node, so it must not outlive the node or be
    // carried over to another one.
    m_item.worldMatrix = &m_identity;
    m_item.SetMesh(&m_mesh);
    // A description made in code is checked as one read from a file is.
    if (CheckDataPath(description.shader, "Lightning::Lightning")) {
        if (const RefPtr<Shader> shader = Shader::Load(description.shader))
            m_item.SetShader(shader.Get());
        else
            Log::Printf("Lightning::Lightning : Could not load shader %s", description.shader.c_str());
    }
    // So large that culling never removes the node, as it always has been.
    m_localSphere = Sphere(Vector3(), 10000.0f);
}

Lightning::~Lightning() = default;

void Lightning::SetStartColors(float r, float g, float b, float a, float fr, float fg, float fb, float fa)
{
    Set(m_startColour, r, g, b, a);
    Set(m_startFade, fr, fg, fb, fa);
}

void Lightning::SetEndColors(float r, float g, float b, float a, float fr, float fg, float fb, float fa)
{
    Set(m_endColour, r, g, b, a);
    Set(m_endFade, fr, fg, fb, fa);
}

bool Lightning::ValidBeam(int beam, const char* caller) const
{
    if (beam >= 0 && beam < BeamCount())
        return true;
    Log::Printf("Lightning::%s : beam %i out of range (%i beams)", caller, beam, BeamCount());
    return false;
}

void Lightning::SetBeamStart(int beam, const Vector3& point)
{
    if (ValidBeam(beam, "SetBeamStart"))
        m_beams[size_t(beam)].start = point;
}

void Lightning::SetBeamEnd(int beam, const Vector3& point)
{
    if (ValidBeam(beam, "SetBeamEnd"))
        m_beams[size_t(beam)].end = point;
}

// A beam reset here is not drawn either until that update, as PrepareRender skips lives of zero.
void Lightning::ResetLives()
{
    for (LightningBeam& beam : m_beams)
        beam.life = 0.0f;
}

void Lightning::UpdateBeams(float dt)
{
    Random& random = Random::Program();
    for (LightningBeam& beam : m_beams) {
        beam.life -= dt;
        if (beam.life <= 0.0f) {
            Regenerate(beam, random);
            continue;
        }
        // Runs from 0 for a new beam towards 1 at its end: with a full life of 0.4 and 0.1 left, t
        // is 0.75. The test keeps a full life of zero out of the division.
        const float t = beam.fullLife > 0.0f ? 1.0f - beam.life / beam.fullLife : 1.0f;
        for (LightningLine& line : beam.lines) {
            line.current.r = LerpByte(line.colour.r, line.fadeColour.r, t);
            line.current.g = LerpByte(line.colour.g, line.fadeColour.g, t);
            line.current.b = LerpByte(line.colour.b, line.fadeColour.b, t);
            line.current.a = LerpByte(line.colour.a, line.fadeColour.a, t);
        }
    }
}

void Lightning::Regenerate(LightningBeam& beam, Random& random)
{
    // The provider comes first because it may move both ends, and everything below is derived from
    // them.
    m_provider->Next(beam.end, beam.start);
    const int n = m_lineCount;
    const Vector3 d = beam.end - beam.start;
    const float length = d.Length();
    const float segment = length / float(n);
    // A beam whose ends meet has no direction; its points then only jitter.
    const Vector3 direction = d.Divide(length);
    // For non-negative draws the factor runs from 0 to 99 * 0.01010101, about 1. A base of 0.2 and
    // a random part of 0.5 thus give lives from 0.2 to 0.7.
    beam.life = beam.fullLife = m_lifeBase + float(random.Next() % 100) * 0.01010101f * m_lifeRandom;

    // There is one step fewer than there are lines, so the last line lands on the end colour and
    // radius exactly where the first has the start values.
    const float steps = float(n - 1);
    float colourStep[4], fadeStep[4];
    for (int c = 0; c < 4; ++c) {
        colourStep[c] = (m_startColour[c] - m_endColour[c]) / steps;
        fadeStep[c] = (m_startFade[c] - m_endFade[c]) / steps;
    }
    const float radiusStep = (m_startRadius - m_endRadius) / steps;
    // Draws of -25 to 24 times 0.04 give offsets from -1 to 0.96, scaled by the randomness, on
    // each axis.
    const float jitter = m_randomness * 0.04f;
    for (int i = 0; i < n; ++i) {
        LightningLine& line = beam.lines[size_t(i)];
        // Separate statements fix the order of the three draws; as arguments of one call their
        // order would be unspecified, and the same random sequence could give other points.
        const float z = float(random.Next() % 50 - 25) * jitter;
        const float y = float(random.Next() % 50 - 25) * jitter;
        const float x = float(random.Next() % 50 - 25) * jitter;
        line.point = beam.start + direction * (segment * float(i)) + Vector3(x, y, z);
        line.colour = Colour(m_startColour, colourStep, i);
        line.fadeColour = Colour(m_startFade, fadeStep, i);
        line.width = m_startRadius - radiusStep * float(i);
    }
    // The ends are put back after the jitter, so the beam meets its start and end points exactly.
    beam.lines.front().point = beam.start;
    beam.lines.back().point = beam.end;
}

// Appends one piece as a flat hexagon: a tip beyond P, two edge vertices at P, two at Q and a tip
// beyond Q. The caller must have checked that six more vertices fit the 16-bit indices.
void Lightning::AddPiece(std::vector<uint16_t>& strip, const Vector3& P, const Vector3& Q, const LightningLine& from,
                         const LightningLine& to, const Vector3& eye, const Vector3& Z)
{
    const Vector3 side = Vector3::Cross(P - Q, eye - P);
    Vector3 I = Vector3::Cross(Z, side);
    I.Normalize();
    const Vector3 K = Vector3::Cross(Z, I);
    const float w1 = from.width, w2 = to.width;
    // Taken before the vertices are added, as it is the index of the first of them.
    const auto first = uint16_t(m_mesh.positions.size());
    m_mesh.positions.push_back(P + I * w1);
    m_mesh.positions.push_back(P - K * w1);
    m_mesh.positions.push_back(P + K * w1);
    m_mesh.positions.push_back(Q - K * w2);
    m_mesh.positions.push_back(Q + K * w2);
    m_mesh.positions.push_back(Q - I * w2);
    for (int i = 0; i < 3; ++i)
        m_mesh.colors.push_back(from.current);
    for (int i = 0; i < 3; ++i)
        m_mesh.colors.push_back(to.current);
    // The tips use the outer tenths of the texture at half height, the body the range 0.1 to 0.9
    // with its edges at 1 and 0.
    std::vector<Vector2>& uv = m_mesh.texCoords[0];
    uv.push_back(Vector2(0.0f, 0.5f));
    uv.push_back(Vector2(0.1f, 1.0f));
    uv.push_back(Vector2(0.1f, 0.0f));
    uv.push_back(Vector2(0.9f, 1.0f));
    uv.push_back(Vector2(0.9f, 0.0f));
    uv.push_back(Vector2(1.0f, 0.5f));
    // The pieces of a beam share one strip without a break, so two further triangles join each
    // piece to the next.
    for (uint16_t k = 0; k < 6; ++k)
        strip.push_back(uint16_t(first + k));
}

void Lightning::PrepareRender(Camera* camera, RenderList* list)
{
    m_mesh.positions.clear();
    m_mesh.colors.clear();
    m_mesh.texCoords[0].clear();
    // Groups of beams without life are emptied too, or they would keep indices to vertices that
    // are gone.
    for (IndexGroup& group : m_mesh.groups)
        group.indices.clear();
    // Strips are rewritten in their own storage every frame.
    m_mesh.IndicesChanged();
    // The camera's position is the translation of its transform, and Z is its third axis.
    const float* c = camera->GetTransform().m;
    const Vector3 eye(c[12], c[13], c[14]);
    const Vector3 Z(c[8], c[9], c[10]);
    Vector3 low, high;
    bool any = false;
    for (size_t b = 0; b < m_beams.size(); ++b) {
        LightningBeam& beam = m_beams[b];
        if (beam.life <= 0.0f)
            continue;
        std::vector<uint16_t>& strip = m_mesh.groups[b].indices;
        for (LightningLine& line : beam.lines) {
            if (line.next == nullptr)
                continue;
            // Six vertices a piece must stay within 16-bit indices.
            if (m_mesh.positions.size() + kVerticesPerPiece > Mesh::kMaxVertices)
                break;
            // Copies are transformed, so the stored points stay in node coordinates and can be
            // placed anew each frame. The widths are not scaled by the node's matrix.
            Vector3 P = line.point, Q = line.next->point;
            if (m_nodeSpace) {
                P.TransformPoint(m_world);
                Q.TransformPoint(m_world);
            }
            line.firstVertex = uint32_t(m_mesh.positions.size());
            AddPiece(strip, P, Q, line, *line.next, eye, Z);
            for (const Vector3& v : {P, Q}) {
                // The first point seeds the box; starting from the origin would stretch it there
                // for beams far away.
                if (!any) {
                    low = high = v;
                    any = true;
                }
                low = Vector3(std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z));
                high = Vector3(std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z));
            }
        }
    }
    if (m_item.GetShader() == nullptr)
        return;
    // The item's own sphere covers the strips, so lights find what is drawn.
    const float widest = std::max(std::fabs(m_startRadius), std::fabs(m_endRadius));
    // The box holds centre points, so the larger radius is added. Points (0, 0, 0) and (6, 8, 0)
    // with radii 1 and 0.5 give the centre (3, 4, 0) and a radius of 5 + 1 = 6.
    m_item.sphere = Sphere((low + high) * 0.5f, (high - low).Length() * 0.5f + widest);
    list->AddItem(&m_item);
}
