/*
 * Checks how lightning beams are generated, aged, turned into triangle strips and submitted, and
 * how their descriptions are read from files. The usual path is to fill a description, construct a
 * Lightning, set the beam ends, call Update to generate the points, and call PrepareRender to
 * build the mesh and submit it. The ends have to be set before the Update that generates the beam.
 * Random numbers come from one generator shared by the whole program, so the order of draws is
 * part of what is checked. The later suites load description files and expect null with a log line
 * on failure.
 */
#include "EffectFiles.h"
#include "core/Random.h"
#include "render/Camera.h"
#include "render/RenderList.h"
#include "scene/BeamEmitter.h"
#include "scene/EndPointProvider.h"
#include "scene/Lightning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class LightningTest : public EffectFiles {
protected:
    // Gives values that are easy to follow by hand: the width goes from 0.5 to 0.25, the colours
    // from 200 to 100, and the start fades to 0 while the end fades to 50. Randomness is 0 unless
    // asked for, which keeps the points exactly on the line. The counts are passed on unchecked,
    // so that tests can ask for impossible ones.
    format::BeamEmitter Description(int beams, int lines, float randomness = 0.0f)
    {
        format::BeamEmitter d;
        d.shader = ColourShader();
        d.beamCount = beams;
        d.lineCount = lines;
        d.randomness = randomness;
        d.timeToLiveBase = 1.0f;
        d.beamStart.radius = 0.5f;
        d.beamEnd.radius = 0.25f;
        for (int c = 0; c < 4; ++c) {
            d.beamStart.color[c] = 200;
            d.beamEnd.color[c] = 100;
            d.beamStart.fadeColor[c] = 0;
            d.beamEnd.fadeColor[c] = 50;
        }
        return d;
    }
};

// Records each request and moves the end point along x by one per call.
class CountingProvider : public EndPointProvider {
public:
    // Keeps a reference, so the counter must outlive the Lightning that owns this provider. The
    // test declares it first for that reason.
    explicit CountingProvider(int& calls) : m_calls(calls) {}
    // Puts the end 4 units along x from the given start and leaves the start as it is, so a beam
    // that starts at the origin ends at (4, 0, 0).
    void Next(Vector3& end, Vector3& start) override
    {
        ++m_calls;
        end = Vector3(start.x + 4.0f, start.y, start.z);
    }

private:
    int& m_calls;
};

void ExpectPoint(const Vector3& v, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

TEST_F(LightningTest, TwoLinesMakeOneSixVertexPieceFromStartToEnd)
{
    Lightning lightning(Description(1, 2), nullptr);
    lightning.SetBeamStart(0, Vector3(0, 0, -10));
    lightning.SetBeamEnd(0, Vector3(4, 0, -10));
    // Generates the beam from the ends set above. PrepareRender later works from these points,
    // widths and colours.
    lightning.Update(0.01f);
    const LightningBeam& beam = lightning.Beam(0);
    ASSERT_EQ(beam.lines.size(), 2u);
    EXPECT_EQ(beam.lines[0].point, Vector3(0, 0, -10));
    EXPECT_EQ(beam.lines[1].point, Vector3(4, 0, -10));
    EXPECT_EQ(beam.lines[0].colour, (ColorRGBA{200, 200, 200, 200}));
    EXPECT_EQ(beam.lines[1].colour, (ColorRGBA{100, 100, 100, 100}));
    EXPECT_FLOAT_EQ(beam.lines[0].width, 0.5f);
    EXPECT_FLOAT_EQ(beam.lines[1].width, 0.25f);
    // White until the first fade.
    EXPECT_EQ(beam.lines[0].current, (ColorRGBA{255, 255, 255, 255}));

    Camera camera; // at the origin, looking down -z
    RenderList list;
    lightning.PrepareRender(&camera, &list);
    ASSERT_EQ(list.Items().size(), 1u);
    const Mesh& mesh = lightning.GetMesh();
    ASSERT_EQ(mesh.positions.size(), 6u);
    ASSERT_EQ(mesh.groups.size(), 1u);
    EXPECT_EQ(mesh.groups[0].mode, GLenum(GL_TRIANGLE_STRIP));
    EXPECT_EQ(mesh.groups[0].indices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
    // A piece is a tip at u = 0, two sides at 0.1, two sides at 0.9 and a tip at u = 1. The tips
    // have v = 0.5, halfway between the sides, and the six indices in strip order make four
    // triangles.
    const float uv[6][2] = {{0, 0.5f}, {0.1f, 1}, {0.1f, 0}, {0.9f, 1}, {0.9f, 0}, {1, 0.5f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(mesh.texCoords[0][i].x, uv[i][0]) << i;
        EXPECT_FLOAT_EQ(mesh.texCoords[0][i].y, uv[i][1]) << i;
    }
    // The tips lie on the beam's line beyond its ends, the sides across it
    // in the view plane.
    ExpectPoint(mesh.positions[0], -0.5f, 0, -10);
    // Each tip lies beyond its end by the width there: 0 - 0.5 = -0.5 at the start and 4 + 0.25 =
    // 4.25 at the end.
    ExpectPoint(mesh.positions[5], 4.25f, 0, -10);
    // Which of the two sides is the upper one is left open; the checks ask for the distance and
    // for opposite signs.
    EXPECT_NEAR(std::fabs(mesh.positions[1].y), 0.5f, 1e-5f);
    EXPECT_NEAR(mesh.positions[1].y, -mesh.positions[2].y, 1e-5f);
    EXPECT_NEAR(std::fabs(mesh.positions[3].y), 0.25f, 1e-5f);
    EXPECT_EQ(mesh.colors[0], (ColorRGBA{255, 255, 255, 255}));
    // The item's sphere holds the strip.
    for (const Vector3& v : mesh.positions)
        EXPECT_LE((v - lightning.Item().sphere.centre).Length(), lightning.Item().sphere.radius + 1e-4f);
}

TEST_F(LightningTest, WithoutJitterPointsAreASegmentApartAndTheLastLinkJumpsToTheEnd)
{
    Lightning lightning(Description(2, 4), nullptr);
    for (int b = 0; b < 2; ++b) {
        lightning.SetBeamStart(b, Vector3(0, 0, 0));
        lightning.SetBeamEnd(b, Vector3(0, 8, 0));
    }
    lightning.Update(0.01f);
    const LightningBeam& beam = lightning.Beam(1);
    // The segment is the length divided by the number of lines, 8 / 4 = 2, not by the number of
    // links. The points therefore go 0, 2, 4, and the last one is set on the end itself, which
    // makes the last link 4 long.
    const float expected[4] = {0, 2, 4, 8};
    for (int i = 0; i < 4; ++i)
        ExpectPoint(beam.lines[i].point, 0, expected[i], 0);
    // Colours and widths step evenly from the start to the end.
    EXPECT_EQ(beam.lines[1].colour.r, 166);
    EXPECT_NEAR(beam.lines[2].width, 0.5f - 2 * (0.25f / 3), 1e-6f);
}

TEST_F(LightningTest, LivesFadeTheLinesAndExpiredBeamsAreRegenerated)
{
    format::BeamEmitter d = Description(1, 2);
    d.timeToLiveBase = 1.0f;
    Lightning lightning(d, nullptr);
    // A step of zero still generates the beam and leaves its life at the full 1.
    lightning.Update(0.0f);
    EXPECT_FLOAT_EQ(lightning.Beam(0).life, 1.0f);
    lightning.Update(0.5f);
    // Half way: 200 towards 0 and 100 towards 50.
    EXPECT_EQ(lightning.Beam(0).lines[0].current, (ColorRGBA{100, 100, 100, 100}));
    EXPECT_EQ(lightning.Beam(0).lines[1].current, (ColorRGBA{75, 75, 75, 75}));
    // Together with the 0.5 before, this passes the life of 1, so the beam is made anew. The new
    // life is the full 1: the overrun of 0.1 is not taken from it.
    lightning.Update(0.6f);
    EXPECT_FLOAT_EQ(lightning.Beam(0).life, 1.0f);
}

TEST_F(LightningTest, ResetLivesRegeneratesEveryBeamAndAsksTheProviderOnceEach)
{
    int calls = 0;
    format::BeamEmitter d = Description(3, 5, 1.0f);
    // A life of 10 outlasts these updates of 0.1, so a second round of requests can come only from
    // ResetLives.
    d.timeToLiveBase = 10.0f;
    Lightning lightning(d, std::make_unique<CountingProvider>(calls));
    lightning.Update(0.1f);
    EXPECT_EQ(calls, 3);
    lightning.Update(0.1f);
    EXPECT_EQ(calls, 3);
    lightning.ResetLives();
    // Taken after ResetLives and compared after the Update, so the changed state shows that
    // regenerating the beams draws from the program's generator.
    const uint32_t before = Random::Program().State();
    lightning.Update(0.1f);
    EXPECT_EQ(calls, 6);
    EXPECT_NE(Random::Program().State(), before);
    // The provider's end point is the beam's: the last line ends there.
    EXPECT_EQ(lightning.Beam(2).lines.back().point, Vector3(4, 0, 0));
}

TEST_F(LightningTest, DrawsFromTheProgramGeneratorLifeFirstThenZYXPerLine)
{
    format::BeamEmitter d = Description(1, 3, 1.0f);
    d.timeToLiveRandom = 2.0f;
    Lightning lightning(d, nullptr);
    lightning.SetBeamEnd(0, Vector3(3, 0, 0));
    lightning.Update(0.0f);
    // A fresh generator replays the draws that are expected of the program's one, so both must
    // start from the same state. A draw added, dropped or moved in the beam code shifts the
    // numbers that follow and breaks this test.
    Random reference;
    // The remainder 0 to 99 is scaled to 0 to about 1 and multiplied by timeToLiveRandom, so the
    // life lies between 1 and about 3.
    const float life = 1.0f + float(reference.Next() % 100) * 0.01010101f * 2.0f;
    EXPECT_FLOAT_EQ(lightning.Beam(0).fullLife, life);
    for (int skip = 0; skip < 3; ++skip) // line 0 draws, then overwritten by the start point
        reference.Next();
    // The remainder less 25 runs from -25 to 24, which 0.04 turns into an offset from -1 to 0.96.
    // The statements must stay in this order, z before y before x, because each one takes the next
    // draw.
    const float z = float(reference.Next() % 50 - 25) * 0.04f;
    const float y = float(reference.Next() % 50 - 25) * 0.04f;
    const float x = float(reference.Next() % 50 - 25) * 0.04f;
    ExpectPoint(lightning.Beam(0).lines[1].point, 1 + x, y, z);
}

TEST_F(LightningTest, NodeSpaceBeamsFollowTheNodeWorldOnesDoNot)
{
    for (bool nodeSpace : {false, true}) {
        Lightning lightning(Description(1, 2), nullptr);
        lightning.SetNodeSpace(nodeSpace);
        lightning.SetBeamEnd(0, Vector3(1, 0, 0));
        lightning.SetPosition(Vector3(0, 0, -5));
        lightning.Update(0.01f);
        Camera camera;
        RenderList list;
        lightning.PrepareRender(&camera, &list);
        // The first vertex is the tip at the beam's start, which was never set. In node space it
        // moves with the node to z = -5; otherwise the node's position has no effect on it.
        EXPECT_NEAR(lightning.GetMesh().positions[0].z, nodeSpace ? -5.0f : 0.0f, 1e-5f);
        // The sphere has this radius in both modes, whatever the beam's length, which is just 1
        // here.
        EXPECT_FLOAT_EQ(lightning.GetWorldSphere().radius, 10000.0f);
    }
}

// The counts asked for, followed by the counts that the constructor should settle on.
struct CountCase {
    int beams, lines;
    int madeBeams, madeLines;
};

class LightningCountTest : public LightningTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(LightningCountTest, CountsAreHeldWhereBeamsStayHarmless)
{
    const CountCase& c = GetParam();
    Lightning lightning(Description(c.beams, c.lines), nullptr);
    EXPECT_EQ(lightning.BeamCount(), c.madeBeams);
    EXPECT_EQ(lightning.LineCount(), c.madeLines);
    // A log line is due exactly when the constructor changed one of the counts. Zero beams are
    // taken as they are, without a line.
    const bool held = c.beams != c.madeBeams || c.lines != c.madeLines;
    EXPECT_EQ(LogText().find("Lightning::Lightning : ") != std::string::npos, held);
    lightning.Update(0.01f);
    Camera camera;
    RenderList list;
    lightning.PrepareRender(&camera, &list);
    EXPECT_LE(lightning.GetMesh().positions.size(), size_t(Mesh::kMaxVertices));
    // Every beam made is drawn whole: none is built only to be cut off.
    EXPECT_EQ(lightning.GetMesh().positions.size(), size_t(c.madeBeams) * size_t(c.madeLines - 1) * 6u);
    // Counts at the limits are where a division by zero could put an infinity or a NaN into the
    // vertices.
    for (const Vector3& v : lightning.GetMesh().positions)
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

// Fewer than two lines become two, since a piece needs two points, and a negative beam count
// becomes 0. At the upper end the vertices decide: 16-bit indices reach 65,536 vertices at most. A
// beam of 1000 lines takes 999 x 6 = 5994, so ten fit with 59,940 and eleven would not. A beam of
// 4096 lines takes 24,570, so two fit and three would not.
INSTANTIATE_TEST_SUITE_P(Counts, LightningCountTest,
                         ::testing::Values(CountCase{1, 0, 1, 2}, CountCase{1, 1, 1, 2}, CountCase{1, -5, 1, 2},
                                           CountCase{-3, 4, 0, 4}, CountCase{0, 4, 0, 4},
                                           // Beams times pieces beyond what one mesh draws.
                                           CountCase{40, 4096, 2, 4096}, CountCase{4096, 4096, 2, 4096},
                                           CountCase{100, 1000, 10, 1000},
                                           CountCase{4096, 2, 4096, 2}));

TEST_F(LightningTest, BeamIndicesOutsideTheBeamsAreLoggedAndIgnored)
{
    Lightning lightning(Description(2, 2), nullptr);
    // With two beams, 0 and 1 are valid, so 2 and -1 are the nearest indices outside on either
    // side.
    lightning.SetBeamStart(2, Vector3(1, 1, 1));
    lightning.SetBeamEnd(-1, Vector3(1, 1, 1));
    EXPECT_TRUE(Logged("Lightning::SetBeamStart : beam 2 out of range (2 beams)"));
    EXPECT_TRUE(Logged("Lightning::SetBeamEnd : beam -1 out of range (2 beams)"));
    // Beam 1 is the one that a call clamped to the valid range would have changed; it must still
    // have its default start.
    EXPECT_EQ(lightning.Beam(1).start, Vector3());
}

TEST_F(LightningTest, ColoursOutsideAByteAreHeldAtItsEnds)
{
    format::BeamEmitter d = Description(1, 3);
    for (int c = 0; c < 4; ++c) {
        d.beamStart.color[c] = 600;
        d.beamEnd.color[c] = -300;
    }
    Lightning lightning(d, nullptr);
    lightning.SetBeamEnd(0, Vector3(1, 0, 0));
    lightning.Update(0.01f);
    EXPECT_EQ(lightning.Beam(0).lines[0].colour, (ColorRGBA{255, 255, 255, 255}));
    // The colour is interpolated before it is held to a byte: halfway between 600 and -300 is 150.
    // Holding the ends first would give about 127, halfway between 255 and 0.
    EXPECT_EQ(lightning.Beam(0).lines[1].colour.r, 150);
    EXPECT_EQ(lightning.Beam(0).lines[2].colour, (ColorRGBA{0, 0, 0, 0}));
}

TEST_F(LightningTest, AShaderThatDoesNotLoadIsLoggedAndNothingIsSubmitted)
{
    format::BeamEmitter d = Description(1, 2);
    d.shader = "absent.shader";
    Lightning lightning(d, nullptr);
    EXPECT_TRUE(Logged("Lightning::Lightning : Could not load shader " + d.shader.Std()));
    lightning.Update(0.01f);
    Camera camera;
    RenderList list;
    lightning.PrepareRender(&camera, &list);
    // A missing shader does not stop construction, and Update and PrepareRender can still be
    // called; the beam is just not submitted.
    EXPECT_TRUE(list.Items().empty());
}

class LightningShaderNameTest : public LightningTest, public ::testing::WithParamInterface<ShaderNameCase> {};

// A description made in code is held to the rule of one read from a file.
TEST_P(LightningShaderNameTest, ANameLeavingTheWorkingFolderIsRefusedWithALogLine)
{
    format::BeamEmitter d = Description(1, 2);
    d.shader = ColourShaderNamed(GetParam().pattern);
    Lightning lightning(d, nullptr);
    EXPECT_EQ(Logged(RefusalLine("Lightning::Lightning", d.shader.Std())), GetParam().refused) << LogText();
    // This line must be absent for refused names as well, so a name is turned down before loading
    // it is tried.
    EXPECT_FALSE(Logged("Lightning::Lightning : Could not load shader " + d.shader.Std())) << LogText();
    // Gives the beam a length, so that an accepted shader has something to submit and an empty
    // list points to the refusal.
    lightning.SetBeamEnd(0, Vector3(1, 0, 0));
    lightning.Update(0.01f);
    Camera camera;
    RenderList list;
    lightning.PrepareRender(&camera, &list);
    EXPECT_EQ(list.Items().empty(), GetParam().refused);
}

// BeamShaderNameTest below uses the same table, which holds names set in code and names read from
// a file to one rule. A case added there runs in both suites.
INSTANTIATE_TEST_SUITE_P(Names, LightningShaderNameTest, ::testing::ValuesIn(kShaderNameCases));

class BeamFileTest : public EffectFiles {};

TEST_F(BeamFileTest, ReadsEveryNodeWhetherAttributeOrElement)
{
    // The shader is quoted and the numbers are not, which strict XML would not allow; the reader
    // takes both. Elements and attributes are mixed as well, and fade_to_color is left out of
    // beam_end to show its default.
    const std::string file = Write("b.beam", "<beam_emitter shader=\"fx/beam.shader\" beam_count=3.7>"
                                             " <time_to_live base=0.1000 random=0.0500/>"
                                             " <lines count=8 randomness=1.5/>"
                                             " <beam_start radius=0.3><color r=255 g=254 b=253 a=252/>"
                                             "<fade_to_color r=64 g=64 b=255 a=0/></beam_start>"
                                             " <beam_end radius=0.1><color r=1 g=2 b=3 a=4/></beam_end>"
                                             "</beam_emitter>");
    std::unique_ptr<format::BeamEmitter> d(format::BeamEmitter::Load(file.c_str()));
    ASSERT_TRUE(d) << LogText();
    EXPECT_EQ(d->shader, String("fx/beam.shader"));
    // 3.7 is cut to 3, not rounded to 4.
    EXPECT_EQ(d->beamCount, 3);
    EXPECT_FLOAT_EQ(d->timeToLiveBase, 0.1f);
    EXPECT_FLOAT_EQ(d->timeToLiveRandom, 0.05f);
    EXPECT_EQ(d->lineCount, 8);
    EXPECT_FLOAT_EQ(d->randomness, 1.5f);
    EXPECT_FLOAT_EQ(d->beamStart.radius, 0.3f);
    EXPECT_FLOAT_EQ(d->beamStart.color[1], 254);
    EXPECT_FLOAT_EQ(d->beamStart.fadeColor[2], 255);
    EXPECT_FLOAT_EQ(d->beamEnd.color[3], 4);
    // Absent nodes keep their defaults.
    EXPECT_FLOAT_EQ(d->beamEnd.fadeColor[0], 0);
    EXPECT_EQ(LogText(), "");
}

// A null text means that no file is written. A "%s" in the line stands for the path, which is
// known only while the test runs.
struct BeamLogCase {
    const char* text;
    const char* line;
};

class BeamLogTest : public BeamFileTest, public ::testing::WithParamInterface<BeamLogCase> {};

TEST_P(BeamLogTest, FailuresAreLoggedAndGiveNull)
{
    // Starts as the path of a file that does not exist, and is replaced when the case brings its
    // own text.
    std::string file = m_user / "absent.beam";
    if (GetParam().text != nullptr)
        file = Write("b.beam", GetParam().text);
    EXPECT_EQ(format::BeamEmitter::Load(file.c_str()), nullptr);
    std::string line = GetParam().line;
    if (line.find("%s") != std::string::npos)
        line.replace(line.find("%s"), 2, file);
    EXPECT_TRUE(Logged(line)) << LogText();
}

// A missing file and a text that breaks off give the same line, since both fail before there is a
// document to read. In the last case the file parses, but beam_emitter is not its outermost
// element, so the failure comes from the reading step with a line of its own.
INSTANTIATE_TEST_SUITE_P(
    Files, BeamLogTest,
    ::testing::Values(BeamLogCase{nullptr, "format::BeamEmitter::Load : Failed to find/load XML file '%s'"},
                      BeamLogCase{"<beam_emitter", "format::BeamEmitter::Load : Failed to find/load XML file '%s'"},
                      BeamLogCase{"<xml><beam_emitter beam_count=1/></xml>",
                                  "format::BeamEmitter::Read : Not a sound token..."}));

class BeamShaderNameTest : public BeamFileTest, public ::testing::WithParamInterface<ShaderNameCase> {};

TEST_P(BeamShaderNameTest, ANameLeavingTheWorkingFolderIsRefusedWithALogLine)
{
    const std::string name = ColourShaderNamed(GetParam().pattern);
    std::unique_ptr<format::BeamEmitter> d(
        format::BeamEmitter::Load(Write("named.beam", "<beam_emitter shader=\"" + name + "\" beam_count=1/>").c_str()));
    EXPECT_EQ(Logged(RefusalLine("format::BeamEmitter::Read", name)), GetParam().refused) << LogText();
    // A refused name costs the whole description here, so Load gives null. The Lightning
    // constructor, given such a name in code, logs the refusal too but still yields an object,
    // which submits nothing.
    if (GetParam().refused) {
        EXPECT_FALSE(d);
    } else {
        ASSERT_TRUE(d) << LogText();
        EXPECT_EQ(d->shader, String(name.c_str()));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, BeamShaderNameTest, ::testing::ValuesIn(kShaderNameCases));

} // namespace
