// Joined runs under a light: a run of lit items, drawn from its joined
// meshes, shows the light as the same items drawn one by one do.
#include "FacingSquare.h"
#include "GlFixture.h"
#include "render/Camera.h"
#include "render/LightRecord.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "render/Shader.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class MergedRunsLight : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(kWidth, kHeight), "");
        Camera* camera = rnd::OGL::GetInstance().GetCamera();
        ASSERT_NE(camera, nullptr);
        camera->SetPosition(Vector3(0, 0, 10));
        m_mesh = FacingSquare();
        // Moved only: a scaled item's normals would be lit otherwise.
        const float places[][2] = {{-2.0f, 0.0f}, {2.0f, 1.0f}, {0.0f, -2.0f}, {1.0f, 2.5f}};
        for (const auto& place : places) {
            Matrix4 world;
            world.m[12] = place[0];
            world.m[13] = place[1];
            m_worlds.push_back(world);
        }
        // Shining along -z onto the squares' faces, reaching all of them.
        m_light.type = LightRecord::Directional;
        m_light.sphere = Sphere(Vector3(0, 0, 0), 100.0f);
        m_light.diffuse = Vector4(1.0f, 0.9f, 0.8f, 1.0f);
        m_light.ambient = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
        m_light.ownerMatrix = &m_lightOwner;
    }

    // One variant: the items glow dark grey by themselves and take the
    // light, where it is on, by their normals. The light is switched on
    // once for the run (as the brick shader does) or for each item drawn.
    static std::string Variant(bool merge, bool light, bool perItem)
    {
        const std::string on = light ? "EnableLight 0  " : "";
        const std::string off = light ? "DisableLight 0  " : "";
        const std::string arrays = merge ? "BindBuffer  BindElementBuffer  SetBufferedVertexArray  SetBufferedNormalArray"
                                         : "SetVertexArray mesh.coords  SetNormalArray mesh.normals";
        return "SHADER_BEGIN\n{ { EnableVertexArray  EnableNormalArray  Blend one zero  Enable lighting  " +
               (perItem ? "" : on) +
               "\n    MaterialAmbient 0 0 0 255  MaterialDiffuse 220 200 180 255  MaterialEmission 40 40 40 255 }\n"
               "  { " + arrays + " }\n  { " + (perItem ? on : "") + (merge ? "BufferDraw" : "Draw") + " }\n  { " +
               (merge ? "UnbindBuffer  " : "") + "DisableVertexArray  DisableNormalArray  " + off +
               "Disable lighting } }\nSHADER_END\n";
    }
    // Like the brick shader: a variant without light and one with.
    RefPtr<Shader> Load(bool merge, bool perItem)
    {
        const std::string path = m_user / ((merge ? "merged" : "single") + std::to_string(perItem) + ".shader");
        testing_support::WriteWholeFile(path, std::string("SHADER_BEGIN\nTYPE ENTITY\n") + (merge ? "MERGE true\n" : "") +
                                                  Variant(merge, false, perItem) + Variant(merge, true, perItem) +
                                                  "SHADER_END\n");
        RefPtr<Shader> shader = Shader::Load(path.c_str());
        EXPECT_NE(shader, nullptr) << LogText();
        return shader;
    }
    void MakeItems(Shader* shader)
    {
        m_items.clear();
        for (Matrix4& world : m_worlds) {
            auto item = std::make_unique<MeshInstance>();
            item->variables.Init();
            item->SetShader(shader);
            item->SetMesh(m_mesh.get());
            item->worldMatrix = &world;
            item->sphere = Sphere(Vector3(world.m[12], world.m[13], 0), 1.0f);
            m_items.push_back(std::move(item));
        }
    }
    std::vector<unsigned char> Frame(RenderList& list, bool lit)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const auto& item : m_items)
            list.AddItem(item.get());
        if (lit)
            list.AddLight(&m_light);
        list.Execute(0.0f);
        std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // The pixels whose red is past the unlit items' 40.
    static size_t Bright(const std::vector<unsigned char>& pixels)
    {
        size_t bright = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            bright += pixels[i] > 120;
        return bright;
    }
    static int MostApart(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
    {
        int most = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            most = std::max(most, std::abs(int(a[i]) - int(b[i])));
        return most;
    }

    std::unique_ptr<Mesh> m_mesh;
    std::vector<Matrix4> m_worlds;
    std::vector<std::unique_ptr<MeshInstance>> m_items;
    LightRecord m_light;
    Matrix4 m_lightOwner;
};

TEST_F(MergedRunsLight, AJoinedRunOfLitItemsIsLitAsTheItemsDrawnOneByOne)
{
    for (const bool perItem : {false, true}) {
        SCOPED_TRACE(perItem ? "the light switched on per item" : "the light switched on for the run");
        RefPtr<Shader> single = Load(false, perItem);
        RefPtr<Shader> merging = Load(true, perItem);
        ASSERT_NE(single, nullptr);
        ASSERT_NE(merging, nullptr);
        MakeItems(single.Get());
        RenderList singleList;
        const std::vector<unsigned char> unlit = Frame(singleList, false);
        const std::vector<unsigned char> lit = Frame(singleList, true);
        ASSERT_EQ(Bright(unlit), 0u);
        ASSERT_GT(Bright(lit), 300u) << "the light shows on the items one by one";

        MakeItems(merging.Get());
        RenderList list;
        // The first frame joins every item as new, the later ones draw the
        // kept meshes of the still items.
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            const std::vector<unsigned char> joined = Frame(list, true);
            EXPECT_EQ(list.Queue().Merged().JoinedMeshes(), 1u) << "the run is drawn joined";
            EXPECT_EQ(Bright(joined), Bright(lit));
            EXPECT_LE(MostApart(joined, lit), 2);
        }
        EXPECT_EQ(MostApart(Frame(list, false), unlit), 0) << "and unlit, as the items are without the light";
        EXPECT_EQ(Bright(Frame(list, true)), Bright(lit)) << "lit again once the light is back";
    }
}

} // namespace
