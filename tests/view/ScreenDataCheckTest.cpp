// The shipped files of the loading and splash screens loaded through their
// loaders from the content package, in a window, and drawn once: each loads
// and writes no log line. The sky's hierarchy is checked here rather than
// with the other hierarchies because its shader paints with texture scripts.
#include "ShippedDataFixture.h"
#include "render/RenderList.h"
#include "render/Shader.h"
#include "render/Sprite.h"
#include "scene/Hierarchy.h"
#include "scene/SceneNode.h"

#include <memory>
#include <string>

namespace {

class ScreenDataCheck : public ShippedDataFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        ShippedDataFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenWindow(320, 240);
        m_opened = LogText().size();
    }
    std::string NewLog() const { return LogText().substr(m_opened); }
    size_t m_opened = 0;
};

bool EndsWith(const std::string& name, const std::string& end)
{
    return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

TEST_P(ScreenDataCheck, LoadsAndDrawsWithoutALogLine)
{
    const std::string& file = GetParam();
    RenderList list;
    std::unique_ptr<SceneNode> scene;
    Sprite sprite;
    if (EndsWith(file, ".hi")) {
        scene = LoadHierarchy(file);
        ASSERT_TRUE(scene) << NewLog();
        scene->SetPosition(Vector3(39.0f, 35.0f, 0.0f));
        scene->Update(0.01f);
        list.AddPreRender(scene.get());
    } else {
        ASSERT_TRUE(sprite.SetShader(file)) << NewLog();
        sprite.SetPosition2D(160.0f, 120.0f);
        // Opaque: the logos take the sprite's colour, which starts clear.
        const uint8_t white[4] = {255, 255, 255, 255};
        sprite.SetColor(white);
        sprite.AddToRenderList(&list);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    list.Execute(0.01f);
    // Something of the file's picture reaches the window's centre.
    const Rgba centre = Pixel(160, 120);
    EXPECT_GT(int(centre[0]) + centre[1] + centre[2], 0) << file;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(NewLog(), "") << file;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenDataCheck,
                         ::testing::Values("data/backgrounds/gradients/clouds.hi",
                                           "data/backgrounds/gradients/baloon_clouds.hi", "data/gui/loading/clock.shader",
                                           "data/gui/loading/hour.shader", "data/gui/loading/minute.shader",
                                           "data/gui/mainmenu/logos/Kestrine.shader",
                                           "data/gui/mainmenu/logos/ondrovan.shader"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
