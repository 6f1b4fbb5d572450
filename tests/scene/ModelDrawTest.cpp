/*
 * Loads a one-square model below a root node, draws it through the render list and reads back two
 * pixels, one on the square and one beside it. The window must be open before the camera and model
 * are set up. Update works out the world matrices, Render queues the mesh, and Execute draws it.
 */
#include "render/Camera.h"
#include "render/GlFixture.h"
#include "render/GlPixels.h"
#include "render/RenderList.h"
#include "scene/ModelInstance.h"
#include "scene/SceneNode.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace {

// Corners at plus and minus 1 in x and y, joined as triangles 0 1 2 and 0 2 3.
const char* const kSquare = "Meshes: 1\n\"square\" 0 -1\n4\n"
                            "0 -1 -1 0 0 1 -1\n0 1 -1 0 1 1 -1\n0 1 1 0 1 0 -1\n0 -1 1 0 0 0 -1\n"
                            "1\n0 0 1\n2\n0 0 1 2 0 0 0 1\n0 0 2 3 0 0 0 1\nMaterials: 0\nBones: 0\n";

const char* const kEntityShader = "SHADER_BEGIN TYPE ENTITY\n"
                                  "{ { EnableVertexArray } { SetVertexArray mesh.coords } { Draw }"
                                  " { DisableVertexArray } }\nSHADER_END\n";

class ModelDraw : public GlFixture {};

} // namespace

TEST_F(ModelDraw, AModelNodeDrawsItsMeshUnderItsWorldMatrix)
{
    ASSERT_EQ(Open(64, 64), String(""));
    WriteWholeFile(m_user / "square.txt", kSquare);
    WriteWholeFile(m_user / "entity.shader", kEntityShader);
    {
        Camera* camera = rnd::OGL::GetInstance().GetCamera();
        camera->SetPerspective(45.0f, 64, 64, 1.0f, 100.0f);
        camera->Apply();
        SceneNode root;
        root.SetDetailThreshold(0);
        ModelInstance* model =
            root.AddChild(ModelInstance::Load((m_user / "square.txt").c_str(), (m_user / "entity.shader").c_str()));
        ASSERT_TRUE(model) << LogText();
        model->SetDetailThreshold(0);
        // Off to the right: the left half of the window stays empty.
        model->SetPosition(Vector3(1.5f, 0, -5));

        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RenderList list;
        root.Update(0);
        root.Render(camera, &list);
        ASSERT_EQ(list.Items().size(), 1u);
        list.Execute(0);
        glFinish();
        // At depth 5 one unit covers about 15.5 pixels, so the square from x 0.5 to 2.5 begins
        // near pixel 40 and runs past the right edge. Pixel 48 is on it, while pixel 10 is at
        // about x -1.4. Without the node's offset the square would end near pixel 47 and miss the
        // first point.
        EXPECT_EQ(gl_pixels::At(48, 32), (gl_pixels::Rgba{255, 255, 255, 255}));
        EXPECT_EQ(gl_pixels::At(10, 32), (gl_pixels::Rgba{0, 0, 0, 255}));
    }
}
