/*
 * Reads billboard files into cached templates and gathers the quads of their billboards into one
 * mesh per template. Load looks in the registry first and parses only on a miss. While drawing,
 * each AddQuad call first lets BeginFrame empty the mesh if the frame number has changed, then
 * appends four vertices and six indices, and the first call of the frame with a shader submits the
 * item.
 */
#include "scene/BillboardTemplate.h"

#include "core/PathNames.h"
#include "core/Tokenizer.h"
#include "render/Camera.h"
#include "render/RenderList.h"
#include "render/Shader.h"
#include "scene/BlockFile.h"

#include <cmath>
#include <memory>

ResourceRegistry<BillboardTemplate>& BillboardTemplate::Manager()
{
    // Never destroyed: a template still held at exit can leave it safely.
    static auto* manager = new ResourceRegistry<BillboardTemplate>(ResourceRegistry<BillboardTemplate>::Names::UpperCase);
    return *manager;
}

BillboardTemplate* BillboardTemplate::Load(const String& fileName)
{
    const String key = Manager().Key(fileName);
    if (BillboardTemplate* found = Manager().Get(key))
        return found;
    std::unique_ptr<Tokenizer> tokens = OpenBlockFile(fileName, "BILLBOARD_BEGIN");
    if (!tokens)
        return nullptr;
    auto made = std::make_unique<BillboardTemplate>();
    Manager().Register(made.get(), key);
    if (!made->Read(*tokens))
        return nullptr;
    // Ownership leaves the unique_ptr here; the caller has to count the template to keep it.
    return made.release();
}

BillboardTemplate::BillboardTemplate()
{
    m_item.variables.Init();
    m_item.worldMatrix = &m_identity;
    m_mesh.groups.resize(1);
    m_mesh.groups[0].mode = GL_TRIANGLES;
}

BillboardTemplate::~BillboardTemplate() = default;

bool BillboardTemplate::Read(Tokenizer& tokens)
{
    for (;;) {
        const String token = tokens.NextToken();
        if (token.empty())
            return false;
        if (tokens.TokenIs("BILLBOARD_END")) {
            // The item gets its mesh only at the closing token; a text that ends earlier fails
            // above.
            m_item.SetMesh(&m_mesh);
            return true;
        }
        if (tokens.TokenIs("SHADER")) {
            const String name = tokens.NextToken();
            if (!CheckDataPath(name, "BillboardTemplate::Load"))
                return false;
            // The local reference holds the shader until the item has been given it.
            const RefPtr<Shader> shader = Shader::Load(name);
            if (shader == nullptr)
                return false;
            m_item.SetShader(shader.Get());
        } else if (tokens.TokenIs("SIZE")) {
            m_width = float(tokens.NextFloat());
            m_height = float(tokens.NextFloat());
        } else if (tokens.TokenIs("OFFSET")) {
            m_offsetX = float(tokens.NextFloat());
            m_offsetY = float(tokens.NextFloat());
        } else if (tokens.TokenIs("ALIGN")) {
            // TokenIs tests the token just read; a word other than XYZ makes the quads upright.
            tokens.NextToken();
            m_aligned = tokens.TokenIs("XYZ");
        } else {
            return false;
        }
    }
}

void BillboardTemplate::BeginFrame(Camera* camera)
{
    // The flag is needed because the first frame number may equal the initial m_lastReset.
    if (m_everReset && m_lastReset == RenderList::FrameNumber)
        return;
    // The axes are taken once per frame, so all quads of a frame face the camera of the first
    // call.
    const float* c = camera->GetTransform().m;
    m_right = Vector3(c[0], c[1], c[2]);
    m_up = Vector3(c[4], c[5], c[6]);
    m_mesh.positions.clear();
    m_mesh.colors.clear();
    // Texture coordinates are the same for every quad and stay; the index
    // storage is kept as well, only its count starts again.
    m_mesh.groups.resize(1);
    m_mesh.groups[0].mode = GL_TRIANGLES;
    m_mesh.groups[0].indices.clear();
    m_mesh.IndicesChanged();
    m_lastReset = RenderList::FrameNumber;
    m_everReset = true;
}

void BillboardTemplate::AddQuad(Camera* camera, RenderList* list, const Vector3& position, const ColorRGBA& colour,
                                float scale)
{
    BeginFrame(camera);
    Mesh& mesh = m_mesh;
    // A quad that would pass the vertex limit is skipped, but the item is still submitted below.
    if (mesh.positions.size() + 4 <= Mesh::kMaxVertices) {
        // The offset is added along the world axes and is not scaled.
        const Vector3 p = position + Vector3(m_offsetX, m_offsetY, 0.0f);
        const Vector3 across = m_right * (m_width * scale);
        // Half extents: height 2 at scale 1.5 reaches 3 up and 3 down. Unaligned quads stand along
        // world Y.
        const Vector3 up = (m_aligned ? m_up : Vector3(0.0f, 1.0f, 0.0f)) * (m_height * scale);
        const auto first = uint16_t(mesh.positions.size());
        mesh.positions.push_back(p - across + up);
        mesh.positions.push_back(p + across + up);
        mesh.positions.push_back(p - across - up);
        mesh.positions.push_back(p + across - up);
        for (int i = 0; i < 4; ++i)
            mesh.colors.push_back(colour);
        std::vector<Vector2>& uv = mesh.texCoords[0];
        // Coordinates outlive the frame, so they grow only past the largest batch so far. After a
        // frame of 3 quads 12 are stored; the fourth quad brings 16 positions and appends 4 more.
        if (uv.size() < mesh.positions.size()) {
            uv.resize(first);
            uv.push_back(Vector2(0, 1));
            uv.push_back(Vector2(1, 1));
            uv.push_back(Vector2(0, 0));
            uv.push_back(Vector2(1, 0));
        }
        std::vector<uint16_t>& indices = mesh.groups[0].indices;
        // Two triangles sharing the edge between top right and bottom left; the second quad, first
        // = 4, gives 4, 6, 5 and 5, 6, 7.
        for (uint16_t offset : {0, 2, 1, 1, 2, 3})
            indices.push_back(uint16_t(first + offset));
        // The item covers every quad of the frame, so lights find it.
        const Sphere quad(p, std::sqrt(m_width * m_width + m_height * m_height) * std::fabs(scale));
        // The frame's first quad replaces the sphere left from the previous frame; merging would
        // keep the old extent.
        if (first == 0)
            m_item.sphere = quad;
        else
            m_item.sphere.Merge(quad);
    }
    if (m_item.GetShader() == nullptr)
        return;
    // One submission serves the whole batch, since the item refers to the mesh that later quads
    // extend.
    if (m_everSubmitted && m_lastSubmitted == RenderList::FrameNumber)
        return;
    list->AddItem(&m_item);
    m_lastSubmitted = RenderList::FrameNumber;
    m_everSubmitted = true;
}
