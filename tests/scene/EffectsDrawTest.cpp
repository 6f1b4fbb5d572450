/*
 * Draws one red particle and one green lightning beam in a small OpenGL window and reads single
 * pixels back. Both effects hang below one scene node, are updated together and reach the screen
 * through a RenderList. The window must be open before the camera is set up and anything is drawn.
 */
#include "game/WorkingFolder.h"
#include "render/Camera.h"
#include "render/GlFixture.h"
#include "render/GlPixels.h"
#include "render/RenderList.h"
#include "scene/BeamEmitter.h"
#include "scene/Lightning.h"
#include "scene/SceneNode.h"
#include "scene/SpriteEmitter.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const char* const kColourShader = "SHADER_BEGIN PASS PARTICLE\n"
                                  "{ { EnableVertexArray EnableColorArray }"
                                  " { SetVertexArray mesh.coords SetColorArray mesh.colors } { Draw }"
                                  " { DisableVertexArray DisableColorArray } }\nSHADER_END\n";

class EffectsDraw : public GlFixture {};

} // namespace

TEST_F(EffectsDraw, AnEmitterAndALightningBeamAreDrawnThroughTheRenderList)
{
    ASSERT_EQ(Open(64, 64), String(""));
    // Names in effect files are relative to the working folder.
    WorkingFolder here(m_user.Path());
    const std::string shader = "colour.shader";
    WriteWholeFile(m_user / shader, kColourShader);
    // One particle, no delay and no direction: it stays where the emitter is, and its time of 100
    // far outlasts the two short updates.
    WriteWholeFile(m_user / "red.emitter",
                   "SP_EMITTER_BEGIN SHADER " + shader +
                       " MAX_PARTICLES 1 DELAY 0 TIME 100 RAND_DIRECTION 0 0 0 START_RADIUS 1"
                       " START_COLOR 255 0 0 255 CULLING_RADIUS 1 SP_EMITTER_END");
    {
        Camera* camera = rnd::OGL::GetInstance().GetCamera();
        // At distance 10 half the view is 10 * tan(22.5 degrees), about 4.14 units, so a unit
        // covers about 32 / 4.14 = 7.7 pixels.
        camera->SetPerspective(45.0f, 64, 64, 1.0f, 100.0f);
        camera->Apply();

        SceneNode root;
        SpriteEmitter* emitter = root.AddChild(SpriteEmitter::Create((m_user / "red.emitter").c_str()));
        ASSERT_TRUE(emitter) << LogText();
        emitter->SetPosition(Vector3(0, 0, -10));
        // Too small in a 64-pixel window to pass the default size culling.
        emitter->SetDetailThreshold(0);

        format::BeamEmitter beam;
        beam.shader = shader;
        beam.beamCount = 1;
        beam.lineCount = 2;
        beam.timeToLiveBase = 10.0f;
        beam.beamStart.radius = beam.beamEnd.radius = 0.5f;
        // Both ends get the same colour to start with and to fade to, so the beam is plain green
        // along its whole length.
        for (format::BeamEmitter::End* end : {&beam.beamStart, &beam.beamEnd}) {
            const float green[4] = {0, 255, 0, 255};
            for (int c = 0; c < 4; ++c)
                end->color[c] = end->fadeColor[c] = green[c];
        }
        Lightning* lightning = root.AddChild(std::make_unique<Lightning>(beam, nullptr));
        lightning->SetBeamStart(0, Vector3(-3, -3, -10));
        lightning->SetBeamEnd(0, Vector3(3, -3, -10));

        // The first update makes the beam, the second fades it to its colour.
        root.Update(0.01f);
        root.Update(0.01f);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RenderList list;
        list.AddPreRender(&root);
        list.Execute(0.01f);
        // Waits until the drawing is complete before pixels are read.
        glFinish();
        EXPECT_EQ(gl_pixels::At(32, 32), (gl_pixels::Rgba{255, 0, 0, 255}));
        // The beam at y = -3 is about 23 pixels below the centre.
        EXPECT_EQ(gl_pixels::At(32, 9), (gl_pixels::Rgba{0, 255, 0, 255}));
        // The beam runs from x = -3 to 3, about pixels 9 to 55, so column 20 lies on it too.
        EXPECT_EQ(gl_pixels::At(20, 9), (gl_pixels::Rgba{0, 255, 0, 255}));
        // Row 20 falls in the gap: the particle ends near row 24 and the beam lies around row 9.
        // The last pixel, in a far corner, must show the clear colour as well.
        EXPECT_EQ(gl_pixels::At(32, 20), (gl_pixels::Rgba{0, 0, 0, 255}));
        EXPECT_EQ(gl_pixels::At(2, 60), (gl_pixels::Rgba{0, 0, 0, 255}));
    }
}
