/*
 * Exercises meshes in two settings: vertex lists, bounding spheres, ids and triangle stripping
 * need no graphics context, while vertex buffers and display lists run inside a real OpenGL
 * window. FillGrid supplies the geometry for stripping and for several of the buffer tests.
 * Messages are checked by reading the log file back as text. Mesh ids, the count of live buffers
 * and the capability flags are shared by the whole process, so tests compare against a count taken
 * at their start, and the OpenGL fixture puts back the flag that some of them switch off.
 */
#include "GlFixture.h"
#include "GlPixels.h"
#include "render/ExtensionHandler.h"
#include "render/Mesh.h"
#include "render/VertexBuffer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

using gl_pixels::Rgba;

// A fresh fixture object is built for each test, so each gets its own folder and log. The log is
// created in SetUp, ahead of any mesh the test body makes, so that messages from mesh constructors
// land in it.
class MeshLogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Create((m_user / "Vorlix.log").c_str()); }
    std::string LogText() const { return testing_support::ReadWholeFile(m_user / "Vorlix.log"); }
    // The line end is part of the search, so the text must run to the end of its line: a search
    // for "exeeded: 6553" would not match a line ending in 65536. The start is not anchored, so
    // anything may stand before the text.
    bool Logged(const std::string& line) const { return LogText().find(line + "\r\n") != std::string::npos; }

    testing_support::TempFolder m_user{true};
};

// A w x h grid of quads in the plane z = 0, counter-clockwise seen from +z,
// as one triangle list.
void FillGrid(Mesh& mesh, int w, int h, float x0, float y0, float cell)
{
    // There are (w + 1) * (h + 1) corners, stored row by row; a 5 x 4 grid has 30. The indices
    // below count from 0, so the mesh must hold no positions beforehand.
    for (int y = 0; y <= h; ++y)
        for (int x = 0; x <= w; ++x) {
            mesh.positions.push_back(Vector3(x0 + x * cell, y0 + y * cell, 0));
            mesh.colors.push_back(ColorRGBA{255, 0, 0, 255});
        }
    IndexGroup group;
    // The corner count must stay within 65536 for the cast to keep the index whole. With w = 5 the
    // first quad has corners 0, 1, 7 and 6 and is written as 0, 1, 7 and 0, 7, 6, both triangles
    // sharing the diagonal from 0 to 7.
    const auto at = [w](int x, int y) { return static_cast<uint16_t>(y * (w + 1) + x); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            group.indices.insert(group.indices.end(),
                                 {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y), at(x + 1, y + 1), at(x, y + 1)});
    mesh.groups.push_back(group);
}

TEST(MeshVertices, EqualValuesShareOneVertex)
{
    Mesh mesh;
    const uint16_t a = mesh.AddVertex(Vector3(1, 2, 3), Vector3(0, 0, 1), Vector2(0.5f, 0.25f));
    EXPECT_EQ(mesh.AddVertex(Vector3(1, 2, 3), Vector3(0, 0, 1), Vector2(0.5f, 0.25f)), a);
    EXPECT_EQ(mesh.VertexCount(), 1u);
    // Position and texture coordinate repeat here and just the normal differs, so a search that
    // compared positions alone would wrongly return the first vertex.
    const uint16_t b = mesh.AddVertex(Vector3(1, 2, 3), Vector3(0, 1, 1), Vector2(0.5f, 0.25f));
    EXPECT_NE(b, a);
    EXPECT_EQ(mesh.VertexCount(), 2u);
    EXPECT_EQ(mesh.normals.size(), 2u);
    EXPECT_EQ(mesh.texCoords[0].size(), 2u);

    // Without normals the texture coordinate alone tells vertices apart: (0, 1) makes vertex 1,
    // and going back to (0, 0) finds vertex 0 again. The normal array must stay empty rather than
    // be padded.
    Mesh flat;
    EXPECT_EQ(flat.AddVertexNoNormal(Vector3(1, 0, 0), Vector2(0, 0)), 0);
    EXPECT_EQ(flat.AddVertexNoNormal(Vector3(1, 0, 0), Vector2(0, 1)), 1);
    EXPECT_EQ(flat.AddVertexNoNormal(Vector3(1, 0, 0), Vector2(0, 0)), 0);
    EXPECT_TRUE(flat.normals.empty());
}

// The positions are written straight into the array because adding this many one by one would
// search the growing mesh each time. Their x values run upwards from 0, so the vertex at x = -1
// matches none of them and would have to be appended; the full mesh answers 65535 and keeps its
// size.
TEST(MeshVertices, FullMeshAddsNoMoreVertices)
{
    Mesh mesh;
    for (uint32_t i = 0; i < Mesh::kMaxVertices; ++i)
        mesh.positions.push_back(Vector3(static_cast<float>(i), 0, 0));
    // The texture set is brought to the same length as the positions, since the two arrays are
    // parallel and a vertex is looked up in both.
    mesh.texCoords[0].resize(Mesh::kMaxVertices);
    EXPECT_EQ(mesh.AddVertexNoNormal(Vector3(-1, 0, 0), Vector2(0, 0)), 65535);
    EXPECT_EQ(mesh.VertexCount(), Mesh::kMaxVertices);
}

TEST(MeshSphere, CentreIsTheMeanAndRadiusTheFarthestPosition)
{
    Mesh mesh;
    mesh.positions = {Vector3(0, 0, 0), Vector3(2, 0, 0)};
    mesh.ComputeBoundingSphere();
    EXPECT_EQ(mesh.GetCenter(), Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(mesh.GetRadius(), 1.0f);

    // The mean is (0, 1, 1), whereas the middle of the bounding box would be (0, 1.5, 1.5), so
    // this triangle tells the two apart. The corner (0, 3, 0) lies sqrt(2 * 2 + 1 * 1) = sqrt(5)
    // from the mean, farther than the origin at sqrt(2).
    mesh.positions = {Vector3(0, 0, 0), Vector3(0, 3, 0), Vector3(0, 0, 3)};
    mesh.ComputeBoundingSphere();
    EXPECT_FLOAT_EQ(mesh.GetCenter().y, 1.0f);
    EXPECT_FLOAT_EQ(mesh.GetRadius(), std::sqrt(5.0f));

    // With no positions there is nothing to divide by; centre and radius must come out as zero
    // instead of not-a-number.
    Mesh empty;
    empty.ComputeBoundingSphere();
    EXPECT_EQ(empty.GetCenter(), Vector3());
    EXPECT_EQ(empty.GetRadius(), 0.0f);
}

TEST(MeshArrays, ClearingKeepsTextureSetsThreeToEight)
{
    Mesh mesh;
    mesh.positions.resize(3);
    mesh.normals.resize(3);
    mesh.colors.resize(3);
    for (auto& set : mesh.texCoords)
        set.resize(3);
    mesh.tangents.resize(3);
    mesh.binormals.resize(3);
    mesh.groups.resize(2);
    mesh.ClearArrays();
    EXPECT_TRUE(mesh.positions.empty() && mesh.normals.empty() && mesh.colors.empty());
    EXPECT_TRUE(mesh.texCoords[0].empty() && mesh.texCoords[1].empty());
    EXPECT_TRUE(mesh.tangents.empty() && mesh.binormals.empty() && mesh.groups.empty());
    // Index 2 is the third set. Code that refills a mesh after ClearArrays must therefore reset
    // these later sets itself if their old contents no longer fit.
    for (int i = 2; i < Mesh::kTexCoordSets; ++i)
        EXPECT_EQ(mesh.texCoords[i].size(), 3u) << i;
}

// The draw commands ask for the highest index at every draw; it must follow
// every way the groups change.
TEST(MeshArrays, TheHighestIndexFollowsTheGroups)
{
    Mesh mesh;
    EXPECT_EQ(mesh.HighestIndex(), 0);
    mesh.groups.resize(1);
    mesh.groups[0].indices = {0, 7, 2};
    EXPECT_EQ(mesh.HighestIndex(), 7);
    // Asked twice with nothing changed, so that an answer remembered from the first call is
    // checked as well.
    EXPECT_EQ(mesh.HighestIndex(), 7);
    // Another group.
    mesh.groups.push_back(IndexGroup());
    mesh.groups[1].indices = {9};
    EXPECT_EQ(mesh.HighestIndex(), 9);
    // A group grown in place.
    mesh.groups[0].indices.reserve(16);
    EXPECT_EQ(mesh.HighestIndex(), 9);
    // The earlier reserve already moved the storage and left room for 16, so this push_back
    // changes the size but not the address. A remembered answer that watched the address alone
    // would still say 9.
    mesh.groups[0].indices.push_back(12);
    EXPECT_EQ(mesh.HighestIndex(), 12);
    // Emptied and filled again to the same sizes, as a per-frame mesh is.
    mesh.ClearArrays();
    mesh.groups.resize(1);
    mesh.groups[0].indices = {1, 2, 3, 4};
    EXPECT_EQ(mesh.HighestIndex(), 4);
    mesh.ClearArrays();
    mesh.groups.resize(1);
    mesh.groups[0].indices = {1, 2, 3, 40};
    EXPECT_EQ(mesh.HighestIndex(), 40);
    // Rewritten in place, keeping size and storage: said so.
    mesh.groups[0].indices[3] = 65535;
    // Writing 65535 over an element leaves group count, sizes and addresses as they were, so
    // nothing visible from outside gives the change away. Whoever edits indices this way has to
    // call IndicesChanged before the next draw.
    mesh.IndicesChanged();
    EXPECT_EQ(mesh.HighestIndex(), 65535);
    mesh.groups.clear();
    EXPECT_EQ(mesh.HighestIndex(), 0);
}

// Level loads build and free effect meshes without end: ids must come back,
// or after 65536 meshes two live ones would share an id and the queue would
// skip the second one's per-mesh list.
TEST_F(MeshLogTest, IdsOfDestroyedMeshesAreTakenAgainSoLiveIdsStayDistinct)
{
    std::set<uint16_t> live;
    std::vector<std::unique_ptr<Mesh>> kept;
    for (int i = 0; i < 100; ++i) {
        kept.push_back(std::make_unique<Mesh>());
        EXPECT_TRUE(live.insert(kept.back()->GetId()).second) << "id " << kept.back()->GetId() << " given twice";
    }
    const uint16_t freed = kept[40]->GetId();
    kept.erase(kept.begin() + 40);
    // This mesh takes the id just freed and holds it to the end of the test. That is why the id
    // can stay in the live set: no temporary mesh below can be given it.
    Mesh again;
    EXPECT_EQ(again.GetId(), freed);

    // Far more meshes than there are ids, made and freed one after another.
    for (int i = 0; i < 70000; ++i) {
        // 70000 is more than the 65536 values a 16-bit id can have, so a counter that merely ran
        // on would wrap and hit one of the ids still held.
        Mesh temporary;
        ASSERT_EQ(live.count(temporary.GetId()), 0u) << "a live id was given again after " << i << " meshes";
    }
    // The misspelling is the one the log message itself uses; the search text has to match it.
    EXPECT_EQ(LogText().find("exeeded"), std::string::npos);
}

TEST_F(MeshLogTest, OnlyWhenEveryIdIsHeldDoIdsRepeatWithOneLogLine)
{
    // Meshes may already exist when this test starts, so the filling loop goes by the live count,
    // and the final check adds this number to its own 1000.
    const uint32_t alreadyLive = Mesh::Live();
    std::vector<std::unique_ptr<Mesh>> all;
    while (Mesh::Live() < 65536)
        all.push_back(std::make_unique<Mesh>());
    EXPECT_EQ(LogText().find("exeeded"), std::string::npos);
    {
        // These two are made while all 65536 ids are taken, so both must share an id with another
        // mesh. Just the first may write a line; a second one with a higher count would show as
        // 65537.
        Mesh extra;
        Mesh another;
    }
    EXPECT_TRUE(Logged("Mesh::Mesh : Possible number of meshes exeeded: 65536"));
    EXPECT_EQ(LogText().find("exeeded: 65537"), std::string::npos);
    // Freed, the ids serve new meshes again without a repeat.
    all.clear();
    std::set<uint16_t> ids;
    std::vector<std::unique_ptr<Mesh>> next;
    for (int i = 0; i < 1000; ++i) {
        next.push_back(std::make_unique<Mesh>());
        EXPECT_TRUE(ids.insert(next.back()->GetId()).second);
    }
    EXPECT_EQ(Mesh::Live(), alreadyLive + 1000u);
}

// The two refused shapes are a mesh with more than one group and a mesh whose single group is
// already a strip. In both cases the groups must be left as they were.
TEST_F(MeshLogTest, OnlyOneTriangleListIsStripped)
{
    Mesh two;
    two.groups.resize(2);
    two.ComputeTriangleStrips();
    EXPECT_EQ(two.groups.size(), 2u);
    Mesh strip;
    strip.groups.resize(1);
    strip.groups[0].mode = GL_TRIANGLE_STRIP;
    strip.groups[0].indices = {0, 1, 2, 3};
    strip.ComputeTriangleStrips();
    EXPECT_EQ(strip.groups[0].indices.size(), 4u);
    const std::string line = "Mesh::ComputeTriangleStrips : Mesh too complicated for tristripping\r\n";
    const std::string log = LogText();
    ASSERT_NE(log.find(line), std::string::npos);
    // Both refusals write the same text, so the second search starts one character past the first
    // hit to prove that there are two lines.
    EXPECT_NE(log.find(line, log.find(line) + 1), std::string::npos);
}

TEST_F(MeshLogTest, StrippedGridKeepsItsTrianglesInStripGroups)
{
    Mesh mesh;
    FillGrid(mesh, 5, 4, 0, 0, 1);
    const size_t before = mesh.groups[0].indices.size();
    mesh.ComputeTriangleStrips();
    // A list holds one triangle per three indices, a strip of n indices holds n - 2. The 5 x 4
    // grid has 20 quads, so 120 indices and 40 triangles. Strips joined by degenerate triangles
    // would push the sum above 40, and the index total has to fall below 120 for stripping to have
    // gained anything.
    size_t triangles = 0;
    size_t indices = 0;
    for (const IndexGroup& g : mesh.groups) {
        EXPECT_TRUE(g.mode == GL_TRIANGLE_STRIP || g.mode == GL_TRIANGLES);
        triangles += g.mode == GL_TRIANGLES ? g.indices.size() / 3 : g.indices.size() - 2;
        indices += g.indices.size();
    }
    EXPECT_EQ(triangles, before / 3);
    EXPECT_LT(indices, before);
    EXPECT_EQ(mesh.groups[0].mode, static_cast<GLenum>(GL_TRIANGLE_STRIP));
}

class MeshGlTest : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        // A skip in the base class leaves just the base SetUp, so it has to be asked for here, or
        // a window would be opened in a test already given up.
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(320, 240), "");
        ASSERT_TRUE(rnd::ExtensionHandler::caps.vertexBufferObject);
    }
    void TearDown() override
    {
        // The test framework runs TearDown even after a failed assertion, so a test that switched
        // the flag off and stopped early does not pass that on to the next one.
        rnd::ExtensionHandler::caps.vertexBufferObject = m_vbo;
        GlFixture::TearDown();
    }
    // Culling on with counter-clockwise fronts: a face turned the wrong way
    // leaves its pixels black.
    void Prepare()
    {
        gl_pixels::PixelProjection(320, 240);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
    }
    // Reads the buffer's contents back from OpenGL. The size must not exceed what was uploaded, as
    // OpenGL then reports an error and copies nothing. It leaves no array buffer bound, so
    // pointers that need one must be set after a new bind.
    static std::vector<unsigned char> BufferBytes(GLuint buffer, size_t size)
    {
        std::vector<unsigned char> bytes(size);
        rnd::ExtensionHandler::glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
        rnd::ExtensionHandler::glGetBufferSubDataARB(GL_ARRAY_BUFFER_ARB, 0, static_cast<GLsizeiptrARB>(size),
                                                     bytes.data());
        rnd::ExtensionHandler::glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        return bytes;
    }

    // Read while the fixture object is built, which is before SetUp and before any test can change
    // the flag.
    bool m_vbo = rnd::ExtensionHandler::caps.vertexBufferObject;
};

TEST_F(MeshGlTest, BufferHoldsTheArraysGivenOneAfterTheOther)
{
    const size_t n = 3;
    Mesh mesh;
    mesh.positions = {Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9)};
    mesh.texCoords[0] = {Vector2(0.1f, 0.2f), Vector2(0.3f, 0.4f), Vector2(0.5f, 0.6f)};
    mesh.texCoords[2] = {Vector2(10, 20), Vector2(30, 40), Vector2(50, 60)};
    mesh.groups.resize(2);
    mesh.groups[0].indices = {0, 1, 2};
    mesh.groups[1].indices = {2, 1, 0, 0};
    const int live = VertexBuffer::Count();
    ASSERT_TRUE(mesh.ConstructVertexBuffer(true, true, true, false));
    EXPECT_EQ(VertexBuffer::Count(), live + 1);

    const VertexBuffer* vb = mesh.GetVertexBuffer();
    ASSERT_TRUE(vb);
    EXPECT_EQ(vb->GetOffset(0), 0);
    EXPECT_EQ(vb->GetOffset(1), 0) << "no normals";
    // A position takes 12 bytes and a texture coordinate 8. Three vertices put the first texture
    // set at 36 and the next filled one at 60, for 84 bytes in all; absent arrays take no room and
    // report offset 0.
    EXPECT_EQ(vb->GetOffset(2), static_cast<int>(12 * n));
    EXPECT_EQ(vb->GetOffset(3), static_cast<int>(20 * n));
    EXPECT_EQ(vb->GetOffset(10), 0) << "no colours";
    EXPECT_EQ(vb->GetGroupOffset(0), 0);
    // Group offsets are bytes into the element buffer: the first group's three 16-bit indices fill
    // 6.
    EXPECT_EQ(vb->GetGroupOffset(1), 6);

    const std::vector<unsigned char> bytes = BufferBytes(vb->GetBufferId(), 28 * n);
    Vector2 third;
    // Byte 60 + 16 = 76 is the third entry of texCoords[2], which shows that the empty set before
    // it left no gap.
    std::memcpy(&third, bytes.data() + 20 * n + 8 * 2, sizeof third);
    EXPECT_EQ(third.x, 50.0f);
    EXPECT_EQ(third.y, 60.0f);
    Vector3 second;
    std::memcpy(&second, bytes.data() + 12, sizeof second);
    EXPECT_EQ(second, Vector3(4, 5, 6));
    EXPECT_EQ(mesh.positions.size(), n) << "arrays stay unless discarded";
}

TEST_F(MeshGlTest, DiscardingFreesOnlyWhatWasUploaded)
{
    Mesh mesh;
    FillGrid(mesh, 1, 1, 0, 0, 1);
    mesh.texCoords[0].resize(mesh.positions.size());
    mesh.normals.resize(mesh.positions.size());
    ASSERT_TRUE(mesh.ConstructVertexBuffer(true, true, false, true));
    EXPECT_TRUE(mesh.positions.empty());
    EXPECT_TRUE(mesh.normals.empty());
    EXPECT_TRUE(mesh.texCoords[0].empty());
    // The third argument was false, so the colours never reached the buffer and the four of the 1
    // x 1 grid must survive. The groups stay too, because a draw still reads their modes and index
    // counts.
    EXPECT_EQ(mesh.colors.size(), 4u);
    EXPECT_EQ(mesh.groups.size(), 1u);
}

TEST_F(MeshGlTest, WithoutVertexBuffersTheMeshKeepsItsArrays)
{
    rnd::ExtensionHandler::caps.vertexBufferObject = false;
    Mesh mesh;
    FillGrid(mesh, 1, 1, 0, 0, 1);
    const int live = VertexBuffer::Count();
    // Discarding is asked for, yet the upload fails, so the arrays have to stay: they are the sole
    // copy of the mesh.
    EXPECT_FALSE(mesh.ConstructVertexBuffer(true, true, true, true));
    EXPECT_EQ(mesh.GetVertexBuffer(), nullptr);
    EXPECT_EQ(VertexBuffer::Count(), live);
    EXPECT_EQ(mesh.positions.size(), 4u);
    const std::string log = LogText();
    const size_t a = log.find("VertexBuffer::Construct : Vertex buffers not supported!\r\n");
    const size_t b = log.find("Mesh::ConstructVertexBuffer : Failed to create VBO\r\n");
    const size_t c = log.find("VertexBuffer::LogAllocations allocations " + std::to_string(live) + "\r\n");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    // The order shows how the failure travels: the buffer reports why, then the mesh reports that
    // it has none, then the count of buffers still allocated is written.
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
}

TEST_F(MeshGlTest, EmptyMeshHasNoDataToUpload)
{
    Mesh mesh;
    EXPECT_FALSE(mesh.ConstructVertexBuffer(true, true, true, false));
    EXPECT_TRUE(Logged("VertexBuffer::Construct : no data!"));
}

// The stripped grid drawn from its vertex buffer and from a display list,
// with back faces culled: strips that turned a face would leave holes.
TEST_F(MeshGlTest, StrippedMeshDrawsWhollyFromItsBufferAndItsDisplayList)
{
    Mesh mesh;
    FillGrid(mesh, 6, 6, 10, 10, 10);
    mesh.ComputeTriangleStrips();
    ASSERT_TRUE(mesh.ConstructVertexBuffer(true, true, true, false));
    const VertexBuffer* vb = mesh.GetVertexBuffer();
    ASSERT_TRUE(vb);

    Prepare();
    using rnd::ExtensionHandler;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    ExtensionHandler::glBindBufferARB(GL_ARRAY_BUFFER_ARB, vb->GetBufferId());
    ExtensionHandler::glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, vb->GetElementBufferId());
    // With a buffer bound, OpenGL reads the pointer argument as a byte offset into it, hence the
    // casts. The array buffer bound at the time of this call is the one remembered for the draw,
    // so the bind must come first.
    glVertexPointer(3, GL_FLOAT, 0, reinterpret_cast<const void*>(static_cast<intptr_t>(vb->GetOffset(0))));
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, reinterpret_cast<const void*>(static_cast<intptr_t>(vb->GetOffset(10))));
    for (size_t g = 0; g < mesh.groups.size(); ++g)
        glDrawElements(mesh.groups[g].mode, static_cast<GLsizei>(mesh.groups[g].indices.size()), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<intptr_t>(vb->GetGroupOffset(static_cast<int>(g)))));
    ExtensionHandler::glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    ExtensionHandler::glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    // Samples 5 pixels apart fall at 2 and 7 within each 10 pixel cell. The point (7, 2) lies in
    // one triangle of the quad and (2, 7) in the other, so a single lost or turned triangle is
    // noticed.
    for (int y = 12; y < 70; y += 5)
        for (int x = 12; x < 70; x += 5)
            ASSERT_EQ(gl_pixels::At(x, y), (Rgba{255, 0, 0, 255})) << x << "," << y;
    EXPECT_EQ(gl_pixels::At(75, 75), (Rgba{0, 0, 0, 255}));

    // The list compiles the mesh's own arrays whatever is enabled now.
    ASSERT_TRUE(mesh.BuildDisplayList());
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    // The picture is not cleared, so the list is drawn 150 pixels to the right, where no earlier
    // draw left any red.
    glTranslatef(150, 0, 0);
    glCallList(mesh.GetDisplayList());
    glLoadIdentity();
    for (int y = 12; y < 70; y += 5)
        for (int x = 162; x < 220; x += 5)
            ASSERT_EQ(gl_pixels::At(x, y), (Rgba{255, 0, 0, 255})) << x << "," << y;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshGlTest, DestroyedMeshTakesItsBuffersAndListWithIt)
{
    const int live = VertexBuffer::Count();
    GLuint list = 0;
    {
        Mesh mesh;
        FillGrid(mesh, 2, 2, 0, 0, 1);
        ASSERT_TRUE(mesh.ConstructVertexBuffer(true, true, true, false));
        // Built twice on purpose: the count may rise by one, not two, or the first buffer would
        // have leaked.
        ASSERT_TRUE(mesh.ConstructVertexBuffer(true, true, true, false)) << "a rebuild replaces the buffer";
        EXPECT_EQ(VertexBuffer::Count(), live + 1);
        ASSERT_TRUE(mesh.BuildDisplayList());
        list = mesh.GetDisplayList();
        EXPECT_TRUE(glIsList(list));
    }
    EXPECT_EQ(VertexBuffer::Count(), live);
    EXPECT_FALSE(glIsList(list));
}

TEST_F(MeshGlTest, BufferAliveAtShutdownIsReported)
{
    auto mesh = std::make_unique<Mesh>();
    FillGrid(*mesh, 1, 1, 0, 0, 1);
    ASSERT_TRUE(mesh->ConstructVertexBuffer(true, true, true, false));
    // Taken after the buffer was made, so the number expected in the log includes it.
    const int live = VertexBuffer::Count();
    EXPECT_EQ(rnd::OGL::GetInstance().Terminate(), "rnd::OGL::Terminate : VertexBuffer are allocated");
    EXPECT_TRUE(Logged("VertexBuffer::LogAllocations allocations " + std::to_string(live)));
    rnd::ExtensionHandler::caps.vertexBufferObject = false; // no context to delete in any more
    mesh.reset();
    rnd::ExtensionHandler::caps.vertexBufferObject = m_vbo;
}

} // namespace
