#pragma once
#include "render/ColorRGBA.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "scene/EndPointProvider.h"
#include "scene/SceneNode.h"

#include <memory>
#include <vector>

class Random;

namespace format {
class BeamEmitter;
}

// One point of a beam's zig-zag chain.
struct LightningLine {
    ColorRGBA colour;
    ColorRGBA fadeColour;
    Vector3 point;
    float width = 0.3f;
    ColorRGBA current{255, 255, 255, 255};
    // The next line of the same beam; null for the last.
    LightningLine* next = nullptr;
    // Index of the line's first vertex in the mesh, written while drawing.
    uint32_t firstVertex = 0;
};

// One beam: its chain of lines between a start and an end point and its life.
struct LightningBeam {
    std::vector<LightningLine> lines;
    Vector3 start;
    Vector3 end;
    float life = 0.0f;
    float fullLife = 0.0f;
};

// A scene node drawing flickering electric beams: each a zig-zag chain from
// its start to its end point, regenerated at random when its short life
// runs out, drawn as camera-facing strips whose colour fades over the life
// and whose width and colour go from the beam's start to its end. All beams
// are one render item, one triangle strip each.
class Lightning : public SceneNode {
public:
    // Fewer than two lines would leave no piece and divide by zero; the
    // limit keeps every vertex of a beam within 16-bit indices. Beams are
    // further cut so that all their pieces (lines - 1 each, of six
    // vertices) fit the one mesh that draws them.
    static constexpr int kMinLines = 2;
    static constexpr int kMaxLines = 4096;
    static constexpr int kMaxBeams = 4096;
    static constexpr int kVerticesPerPiece = 6;

    // Built from the description; owns the provider (a default one that
    // changes nothing when null). A shader that does not load, or whose name
    // is refused as a data path, is logged and the node submits nothing.
    Lightning(const format::BeamEmitter& description, std::unique_ptr<EndPointProvider> provider);
    ~Lightning() override;

    // Colour RGBA then fade colour RGBA (0 to 255) at the start, or the end,
    // of every beam, taken at each beam's next regeneration.
    void SetStartColors(float r, float g, float b, float a, float fr, float fg, float fb, float fa);
    void SetEndColors(float r, float g, float b, float a, float fr, float fg, float fb, float fa);
    // Moves one beam's end point for its next regeneration; an index outside
    // the beams is logged and ignored.
    void SetBeamStart(int beam, const Vector3& point);
    void SetBeamEnd(int beam, const Vector3& point);
    // Every beam is regenerated at the next update.
    void ResetLives();

    int BeamCount() const { return int(m_beams.size()); }
    int LineCount() const { return m_lineCount; }
    // With node space the end points are in the node's own coordinates and
    // follow its world matrix; otherwise they are world coordinates.
    void SetNodeSpace(bool on) { m_nodeSpace = on; }
    bool IsNodeSpace() const { return m_nodeSpace; }
    const LightningBeam& Beam(int i) const { return m_beams[size_t(i)]; }
    const Mesh& GetMesh() const { return m_mesh; }
    const MeshInstance& Item() const { return m_item; }

    // Lives run down; a beam whose life ends is regenerated, the others
    // fade. The node's update runs it first (so it does not hide
    // SceneNode::Update, which moves the node and its subtree).
    void UpdateBeams(float dt);
    using SceneNode::Update;
    // Rebuilds the strips of the living beams and submits the item.
    void PrepareRender(Camera* camera, RenderList* list);

    void Draw(Camera* camera, RenderList* list) override { PrepareRender(camera, list); }
    void PreUpdate(float dt) override { UpdateBeams(dt); }

private:
    void Regenerate(LightningBeam& beam, Random& random);
    void AddPiece(std::vector<uint16_t>& strip, const Vector3& P, const Vector3& Q, const LightningLine& from,
                  const LightningLine& to, const Vector3& eye, const Vector3& Z);
    // False (logged) when the index names no beam.
    bool ValidBeam(int beam, const char* caller) const;

    std::vector<LightningBeam> m_beams;
    Mesh m_mesh;
    MeshInstance m_item;
    int m_lineCount = kMinLines;
    float m_lifeBase = 0.0f;
    float m_randomness = 0.0f;
    float m_lifeRandom = 0.0f;
    float m_startRadius = 0.0f;
    float m_endRadius = 0.0f;
    bool m_nodeSpace = false;
    float m_startColour[4] = {};
    float m_startFade[4] = {};
    float m_endColour[4] = {};
    float m_endFade[4] = {};
    std::unique_ptr<EndPointProvider> m_provider;
    // The vertices are in world space.
    Matrix4 m_identity;
};
