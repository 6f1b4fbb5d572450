/*
 * Runs texture scripts given as text and compares the floats, pixels, log lines and return values
 * they leave with known results. Loading makes the symbols in order of appearance; ExecuteScript
 * then runs the blocks and returns the index of the RETURN symbol, or -1 when the run is stopped.
 * A block over an image, grid or selection runs once per element, over a plain variable once. SET
 * on an image fills its working floats, and SET_IMG stores them in the picture. The log, random
 * generator, twirl angle and current folder are shared by the whole process.
 */
#include "ScriptTestSupport.h"
#include "core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// One block over a FLOAT4 target `r`, with a, b, c as further inputs; the
// expected four floats of r afterwards.
struct OpRow {
    const char* statements;
    float expected[4];
};

class TexelOpTest : public ::testing::TestWithParam<OpRow> {};

TEST_P(TexelOpTest, ResultInTarget)
{
    // Each row gets a script of its own, so a row such as CLAMP a, which changes an input in
    // place, leaves the others alone. The matrix m is the identity with the translation 5, 6, 7 in
    // its last four numbers.
    ScriptUnderTest script;
    const std::string text = std::string("VAR r FLOAT4 0 0 0 0 VAR a FLOAT4 1 2 3 4 VAR b FLOAT4 4 3 2 1 "
                                         "VAR s FLOAT 0.5 VAR m MATRIX4X4 1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1 "
                                         "VAR v FLOAT3 1 2 3 BEGIN_TEXEL r ") +
                             GetParam().statements + " END_TEXEL RETURN r";
    ASSERT_TRUE(script.Load(text)) << GetParam().statements;
    script.parser.ExecuteScript();
    const TextureScriptSymbol* r = script.Symbol("r");
    // All four floats are compared, so a statement that writes outside its component mask fails
    // too: MUL r.xyz must leave the fourth float at its initial 0.
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(r->value[k], GetParam().expected[k], 1e-5) << GetParam().statements << " float " << k;
}

// IF goes on when its comparison holds and jumps to the label when not: with r.x at 1, the test
// against 2 with < sets r.y to 7, with > it skips that, and the loop row repeats until r.x >= 10.
// STEP gives 1 from equality on, SIGN of 0 is 1, and a zero vector normalises to zero. INTERPOLATE
// of whole vectors blends, 0.5 x 1 + 0.5 x 4 = 2.5, while the component row gives 0.5 x (3 - 1) =
// 1.
INSTANTIATE_TEST_SUITE_P(
    Ops, TexelOpTest,
    ::testing::Values(
        OpRow{"ADD r a b", {5, 5, 5, 5}}, OpRow{"SUB r a s", {0.5f, 1.5f, 2.5f, 3.5f}},
        OpRow{"MUL r.xyz a.xyz b.xyz", {4, 6, 6, 0}}, OpRow{"DIV r a 2", {0.5f, 1, 1.5f, 2}},
        OpRow{"DOT r.x a b", {20, 0, 0, 0}}, OpRow{"LENGTH r.y a.xy", {0, std::sqrt(5.0f), 0, 0}},
        OpRow{"CROSS r a b", {-5, 10, -5, 4}}, OpRow{"SET r s", {0.5f, 0.5f, 0.5f, 0.5f}},
        OpRow{"SET r.z a.y", {0, 0, 2, 0}}, OpRow{"ABS r.x -2", {2, 0, 0, 0}},
        OpRow{"CLAMP a 1.5 2.5 SET r a", {1.5f, 2, 2.5f, 2.5f}},
        OpRow{"INTERPOLATE r a b s", {2.5f, 2.5f, 2.5f, 2.5f}},
        OpRow{"INTERPOLATE r.x 3 1 s", {1, 0, 0, 0}}, // t * (a - b), as the format defines it
        OpRow{"STEP r.x 2 1 STEP r.y 2 2", {0, 1, 0, 0}}, OpRow{"SIGN r.x 0 SIGN r.y -3", {1, -1, 0, 0}},
        OpRow{"POW r.x 2 3", {8, 0, 0, 0}}, OpRow{"SMOTHSTEP r.x 0 2 1", {0.5f, 0, 0, 0}},
        OpRow{"SMOTHSTEP r.x 1 1 2", {1, 0, 0, 0}}, OpRow{"NORMALIZE r", {0, 0, 0, 0}},
        OpRow{"SET r b NORMALIZE r.xyz", {4 / std::sqrt(29.0f), 3 / std::sqrt(29.0f), 2 / std::sqrt(29.0f), 1}},
        OpRow{"TRANSFORM v m SET r.xyz v", {6, 8, 10, 0}}, OpRow{"ITRANSFORM v m SET r.xyz v", {-4, -4, -4, 0}},
        OpRow{"GET_X r.x GET_Y r.y GET_S r.z GET_T r.w", {0, 0, 0, 0}},
        OpRow{"SET r.x 1 IF r.x 2 skip < SET r.y 7 MARK skip SET r.z 9", {1, 7, 9, 0}},
        OpRow{"SET r.x 1 IF r.x 2 skip > SET r.y 7 MARK skip SET r.z 9", {1, 0, 9, 0}},
        OpRow{"JUMP over SET r.x 5 MARK over SET r.y 6", {0, 6, 0, 0}},
        OpRow{"MARK loop ADD r.x r.x 1 IF r.x 10 loop >= SET r.y r.x", {10, 10, 0, 0}}));

// One code family per row, each run through a whole script: what comes
// before the block (`prelude`), the block's target and statements, and four
// floats read from `result` at float `offset` afterwards, worked out by
// hand. q is 90 degrees about z; matrices follow column vectors, so Rz(90)
// takes (x, y, z) to (-y, x, z).
struct CodeRow {
    const char* prelude;
    const char* target;
    const char* statements;
    const char* result;
    // Counts floats, not elements: element 7 of a VECTOR4F grid starts at 28, element 4 of a
    // VECTOR3F grid at 12.
    int offset;
    // Four floats are compared whatever the element's width, so after a VECTOR3F element the
    // fourth one is the next element's first.
    float expected[4];
};

class TexelCodeTest : public ::testing::TestWithParam<CodeRow> {};

TEST_P(TexelCodeTest, GivesTheValueWorkedOutByHand)
{
    const CodeRow& row = GetParam();
    ScriptUnderTest script;
    // q is in the order x, y, z, w and holds the sine and cosine of 45 degrees, half its turn.
    // Angles are in radians. k2 starts as all zeros, so a row that should write it cannot pass by
    // leaving it alone.
    const std::string text =
        std::string("VAR r FLOAT4 0 0 0 0 VAR s FLOAT 0.5 VAR v FLOAT3 1 2 3 VAR u FLOAT3 1 0 0 VAR j FLOAT3 0 1 0 "
                    "VAR q FLOAT4 0 0 0.70710678 0.70710678 VAR id FLOAT4 0 0 0 1 VAR e FLOAT4 0 0 1.5707964 0 "
                    "VAR ez FLOAT3 0 0 1.5707964 VAR ex FLOAT3 1.5707964 0 0 "
                    "VAR m MATRIX4X4 1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1 VAR n MATRIX4X4 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 "
                    "VAR k MATRIX3X3 1 0 0 0 1 0 0 0 1 VAR k2 MATRIX3X3 0 0 0 0 0 0 0 0 0 "
                    "VAR kx MATRIX3X3 1 0 0 0 1 0 0 0 1 VAR kz MATRIX3X3 1 0 0 0 1 0 0 0 1 ") +
        row.prelude + " BEGIN_TEXEL " + row.target + " " + row.statements + " END_TEXEL";
    ASSERT_TRUE(script.Load(text)) << row.statements;
    script.parser.ExecuteScript();
    const TextureScriptSymbol* result = script.Symbol(row.result);
    ASSERT_NE(result, nullptr);
    ASSERT_GE(result->value.size(), size_t(row.offset) + 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(result->value[size_t(row.offset) + k], row.expected[k], 2e-5) << row.statements << " float " << k;
}

// A 5 x 5 black picture with one white texel at (2, 2), and a 3 x 3 height
// ramp whose red byte is 10 x.
#define DOT_PICTURE                                                                                                \
    "CREATE_IMAGE p 5 5 RGB VAR c FLOAT3 0 0 0 VAR t FLOAT2 0 0 BEGIN_TEXEL p GET_XY t SET c 0 "                   \
    "IF t.x 2 skip == IF t.y 2 skip == SET c 1 MARK skip SET p c SET_IMG p END_TEXEL"
// The half added before the division survives the cut to a whole byte: at x = 1 the texel holds
// 10.5 / 255, which is stored as 10, while a plain 10 / 255 could end up just below and give 9.
#define RAMP_PICTURE                                                                                               \
    "CREATE_IMAGE h 3 3 RGB VAR c FLOAT3 0 0 0 VAR g3 VECTOR3F 3 3 BEGIN_TEXEL h GET_X c.r MUL c.r c.r 10 "        \
    "ADD c.r c.r 0.5 DIV c.r c.r 255 SET h c SET_IMG h END_TEXEL"

// The samplers show their weights around the one white texel. 0.5 x 5 falls on texel 2 and 0.3 x 5
// on texel 1, so SMOOTHSAMPLE weighs the centre 1/4, a side 1/8 and a corner 1/16, and 1/4 + 4/8 +
// 4/16 = 1. SUPERSAMPLE reaches further: from texel (0, 1) it still gets 1/64. Copying a 3 x 3
// matrix into m keeps m's translation, (-2, 1, 3) + (5, 6, 7) = (3, 7, 10), while a single number
// fills the translation too: 0.5 x (1 + 2 + 3) + 0.5 = 3.5.
INSTANTIATE_TEST_SUITE_P(
    Codes, TexelCodeTest,
    ::testing::Values(
        CodeRow{"", "r", "ASIN r.x 0.5 ACOS r.y 0.5 TAN r.z 0.7853982 ATAN r.w 1", "r", 0,
                {0.5235988f, 1.0471976f, 1.0f, 0.7853982f}},
        // Texel (3, 1) of a 4 x 2 grid is element 7, texel (1, 0) element 1.
        CodeRow{"VAR g VECTOR4F 4 2 VAR t FLOAT2 0 0", "g", "GET_ST g.xy GET_XY t SET g.b t.x SET g.a t.y", "g", 28,
                {0.75f, 0.5f, 3, 1}},
        CodeRow{"VAR g VECTOR4F 4 2 VAR t FLOAT2 0 0", "g", "GET_ST g.xy GET_XY t SET g.b t.x SET g.a t.y", "g", 4,
                {0.25f, 0, 1, 0}},
        // Value noise from its lattice hash, four octaves at persistence 0.5.
        CodeRow{"", "r", "NOISE r.x 3 1 NOISE r.y 1 3", "r", 0, {-0.8539604f, 0.5031725f, 0, 0}},
        // At texel (2, 1) of 4 x 2: |2 N(0.5, 0.5) - 1| + 0.5 |2 N(1, 1) - 1|, then one term more.
        CodeRow{"VAR g VECTOR4F 4 2", "g", "TURBULENCE g.x 2 2 0.5 TURBULENCE g.y 3 2 0.5", "g", 24,
                {0.7849019f, 1.1323054f, 0, 0}},
        CodeRow{DOT_PICTURE, "r", "SMOOTHSAMPLE r p 0.5 0.5", "r", 0, {0.25f, 0.25f, 0.25f, 1}},
        CodeRow{DOT_PICTURE, "r", "SMOOTHSAMPLE r p 0.3 0.5", "r", 0, {0.125f, 0.125f, 0.125f, 1}},
        CodeRow{DOT_PICTURE, "r", "SMOOTHSAMPLE r p 0.3 0.3", "r", 0, {0.0625f, 0.0625f, 0.0625f, 1}},
        CodeRow{DOT_PICTURE, "r", "SUPERSAMPLE r p 0.5 0.5", "r", 0, {0.1875f, 0.1875f, 0.1875f, 1}},
        CodeRow{DOT_PICTURE, "r", "SUPERSAMPLE r p 0.3 0.5", "r", 0, {0.09375f, 0.09375f, 0.09375f, 1}},
        CodeRow{DOT_PICTURE, "r", "SUPERSAMPLE r p 0.1 0.3", "r", 0, {0.015625f, 0.015625f, 0.015625f, 1}},
        // Height 10 x: at (1, 1) the normal is (-10, 1, 0) / sqrt(101); borders point up.
        CodeRow{RAMP_PICTURE, "h", "GET_HM_NORMAL g3 h", "g3", 12, {-0.9950372f, 0.0995037f, 0, 0}},
        CodeRow{RAMP_PICTURE, "h", "GET_HM_NORMAL g3 h", "g3", 3, {0, 1, 0, 0}},
        // The quaternion and matrix family.
        CodeRow{"", "r", "QROTATE q n TRANSFORMROT u n SET r.xyz u", "r", 0, {0, 1, 0, 0}},
        CodeRow{"", "r", "QROTATE q k TRANSFORM u k SET r.xyz u", "r", 0, {0, 1, 0, 0}},
        CodeRow{"", "r", "ROTATION k ez TRANSFORM v k SET r.xyz v", "r", 0, {-2, 1, 3, 0}},
        CodeRow{"", "r", "QROTATE q n ITRANSFORMROT u n SET r.xyz u", "r", 0, {0, -1, 0, 0}},
        CodeRow{"", "r", "QROTATE q m ITRANSFORM v m SET r.xyz v", "r", 0, {-4, 4, -4, 0}},
        CodeRow{"", "r", "TOQUATERNION r e", "r", 0, {0, 0, 0.7071068f, 0.7071068f}},
        // Reading a matrix back gives the conjugate: the convention keyframes rely on.
        CodeRow{"", "r", "QROTATE q n TOQUATERNION r n", "r", 0, {0, 0, -0.7071068f, 0.7071068f}},
        CodeRow{"", "r", "SCALE k s TRANSFORM v k SET r.xyz v", "r", 0, {0.5f, 1, 1.5f, 0}},
        CodeRow{"", "r", "ROTATION k ez SET m k TRANSFORM v m SET r.xyz v", "r", 0, {3, 7, 10, 0}},
        CodeRow{"", "r", "QROTATE q m SET k m TRANSFORM v k SET r.xyz v", "r", 0, {-2, 1, 3, 0}},
        CodeRow{"", "r", "SET k 2 TRANSFORM v k SET r.xyz v", "r", 0, {12, 12, 12, 0}},
        CodeRow{"", "r", "SET n 0.5 TRANSFORM v n SET r.xyz v", "r", 0, {3.5f, 3.5f, 3.5f, 0}},
        CodeRow{"", "r", "ROTATION k ez SET k2 k TRANSFORM v k2 SET r.xyz v", "r", 0, {-2, 1, 3, 0}},
        CodeRow{"", "r", "QROTATE q n SET m n TRANSFORM v m SET r.xyz v", "r", 0, {-2, 1, 3, 0}},
        CodeRow{"", "r", "QROTATE q n TRANSPOSE n TRANSFORMROT u n SET r.xyz u", "r", 0, {0, -1, 0, 0}},
        CodeRow{"", "r", "INVERSE m TRANSFORM v m SET r.xyz v", "r", 0, {-4, -4, -4, 0}},
        CodeRow{"", "r", "QROTATE q m INVERSE m TRANSFORM v m SET r.xyz v", "r", 0, {-4, 4, -4, 0}},
        // The left factor acts last: Rz Rx takes (0, 1, 0) to (0, 0, 1), Rx Rz to (-1, 0, 0).
        CodeRow{"", "r", "ROTATION kx ex ROTATION kz ez MUL k2 kz kx TRANSFORM j k2 SET r.xyz j", "r", 0, {0, 0, 1, 0}},
        CodeRow{"", "r", "QROTATE q n MUL n n m TRANSFORM v n SET r.xyz v", "r", 0, {-8, 6, 10, 0}},
        CodeRow{"", "r", "SLERP r id q s", "r", 0, {0, 0, 0.3826834f, 0.9238795f}}));

#undef DOT_PICTURE
#undef RAMP_PICTURE

// A float is multiplied by 255, cut to a whole number and kept modulo 256, not clamped: 1.2 gives
// 306 and so 50, -0.1 gives -25.5, cut to -25 and so 231. Byte 3 is the second texel's red.
TEST(TexelRunTest, SetImageWrapsAndGetImageScales)
{
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("CREATE_IMAGE img 2 1 RGB VAR c FLOAT3 1.0 1.2 -0.1 "
                            "BEGIN_TEXEL img SET img c SET_IMG img END_TEXEL RETURN img"));
    ASSERT_GE(script.parser.ExecuteScript(), 0);
    const unsigned char* p = script.Symbol("img")->canvas->Pixels();
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 50);
    EXPECT_EQ(p[2], 231);
    EXPECT_EQ(p[3], 255);
}

// n is stored before it goes up, so each element of order holds the turn at which its texel ran.
// Elements lie row by row, at y x 256 + x, though the block walks column by column. GET_S divides
// by the width, not the width less one: 255 / 256 = 0.99609375.
TEST(TexelRunTest, GetSAndColumnOrderOnAWideImage)
{
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("CREATE_IMAGE img 256 2 RGB VAR s FLOAT 0 VAR n FLOAT 0 VAR order VECTOR1F 256 2 "
                            "BEGIN_TEXEL img GET_S s SET order n ADD n n 1 END_TEXEL"));
    script.parser.ExecuteScript();
    EXPECT_FLOAT_EQ(script.Symbol("s")->value[0], 0.99609375f); // last texel: x = 255
    const auto& order = script.Symbol("order")->value;
    EXPECT_EQ(order[0], 0.0f);   // (0, 0)
    EXPECT_EQ(order[256], 1.0f); // (0, 1) comes second: x outer, y inner
    EXPECT_EQ(order[1], 2.0f);   // (1, 0)
}

// The first block paints each texel's x as its red byte. The coordinate -0.25 wraps to 0.75, and
// 0.75 x 256 = 192 names the texel that is read.
TEST(TexelRunTest, SampleWrapsNegativeCoordinates)
{
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("CREATE_IMAGE img 256 1 RGBA VAR c FLOAT4 0 0 0 0 VAR u FLOAT -0.25 "
                            "BEGIN_TEXEL img GET_X c.r SET c.g 0 DIV c.r c.r 255 SET img c SET_IMG img END_TEXEL "
                            "BEGIN_TEXEL c SAMPLE c img u 0 END_TEXEL"));
    script.parser.ExecuteScript();
    EXPECT_NEAR(script.Symbol("c")->value[0] * 255.0f, 192.0f, 1e-3);
}

// A selection stores y x 2 + x for each texel, which gives 0, 2, 1, 3 here. The second block
// selects into the list it walks; were the length read again on each turn, it would never end.
TEST(TexelRunTest, SelectionKeepsTexelOrderAndIsEmptiedEachRun)
{
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("CREATE_IMAGE img 2 2 RGB VAR sel SELECTION 2 2 VAR n FLOAT 0 VAR seen VECTOR1F 2 2 "
                            "BEGIN_TEXEL img SELECT sel END_TEXEL "
                            "BEGIN_TEXEL sel ADD n n 1 SET seen n SELECT sel END_TEXEL"));
    script.parser.ExecuteScript();
    const TextureScriptSymbol* sel = script.Symbol("sel");
    // Filled in texel order (x outer); the second block appended while it ran over the first four only.
    ASSERT_EQ(sel->selection.size(), 8u);
    EXPECT_EQ((std::vector<int>(sel->selection.begin(), sel->selection.begin() + 4)), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(script.Symbol("n")->value[0], 4.0f);
    script.parser.ExecuteScript();
    EXPECT_EQ(sel->selection.size(), 8u); // not 16: a re-run starts with empty selections
}

// A block without elements is no failure: the second block still adds its 10. The returned 1 is
// the index of n, declared after sel.
TEST(TexelRunTest, EmptySelectionRunsNothingAndTheScriptGoesOn)
{
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("VAR sel SELECTION 4 4 VAR n FLOAT 0 BEGIN_TEXEL sel ADD n n 1 END_TEXEL "
                            "BEGIN_TEXEL n ADD n n 10 END_TEXEL RETURN n"));
    EXPECT_EQ(script.parser.ExecuteScript(), 1);
    EXPECT_EQ(script.Symbol("n")->value[0], 10.0f);
}

// The block has 64 texels and g only 4 elements. The whole block is skipped, so even g[0], which
// would have fitted, stays 0; the script goes on and returns img, index 0.
TEST(TexelRunTest, GridSmallerThanTheDomainSkipsTheBlock)
{
    ScriptLog log;
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("CREATE_IMAGE img 8 8 RGB VAR g VECTOR4F 2 2 "
                            "BEGIN_TEXEL img SET g 1 END_TEXEL RETURN img"));
    EXPECT_EQ(script.parser.ExecuteScript(), 0);
    EXPECT_TRUE(log.Has("TextureScriptParser::RunTexelBlock : Grid 'g' is smaller than the block's domain"));
    EXPECT_EQ(script.Symbol("g")->value[0], 0.0f);
}

TEST(TexelRunTest, EndlessLoopStopsTheWholeRun)
{
    // Every texel of the picture loops for ever: the bound is one for the
    // run, so the texels after the first do not each spend it again.
    ScriptLog log;
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("CREATE_IMAGE img 64 64 RGB VAR n VECTOR1F 64 64 VAR after FLOAT 0 "
                            "BEGIN_TEXEL img MARK top ADD n n 1 JUMP top END_TEXEL "
                            "BEGIN_TEXEL after SET after 1 END_TEXEL RETURN img"));
    EXPECT_EQ(script.parser.ExecuteScript(), -1);
    EXPECT_TRUE(log.Has("TextureScriptParser::RunTexel : Too many steps in one run; the script is stopped"));
    const std::vector<float>& n = script.Symbol("n")->value;
    EXPECT_GT(n[0], 1000.0f);
    EXPECT_EQ(n[1], 0.0f); // texel (1, 0) never ran
    EXPECT_EQ(script.Symbol("after")->value[0], 0.0f);
    // The next run has a bound of its own, and a busy but finite block is not stopped.
    ScriptUnderTest busy;
    ASSERT_TRUE(busy.Load("CREATE_IMAGE img 256 256 RGB VAR c FLOAT3 0 0 0 BEGIN_TEXEL img GET_S c.r GET_T c.g "
                          "ADD c.b c.r c.g MUL c c 0.5 SET img c SET_IMG img END_TEXEL RETURN img"));
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(busy.parser.ExecuteScript(), 0);
    // This is still the one line from the stopped script: neither busy run logged anything.
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A statement that does the work of several counts as that many: an
// endless loop of 16-octave turbulence stops after a 131st of the bound's
// turns (ADD and JUMP 1 each, the turbulence 1 + 8 x 16; the jump goes on
// after its MARK), and a picture of noise counts twice its texels times its
// octaves.
TEST(TexelRunTest, HeavyStatementsAndCommandsCountTheirWork)
{
    {
        ScriptLog log;
        ScriptUnderTest script;
        ASSERT_TRUE(script.Load("VAR n FLOAT 0 VAR t FLOAT 0 "
                                "BEGIN_TEXEL n MARK top ADD n n 1 TURBULENCE t 16 0.5 0.5 JUMP top END_TEXEL RETURN n"));
        EXPECT_EQ(script.parser.ExecuteScript(), -1);
        EXPECT_TRUE(log.Has("TextureScriptParser::RunTexel : Too many steps in one run; the script is stopped"));
        // The division gives whole turns, and a run can stop between the ADD and the JUMP of an
        // unfinished one, hence the tolerance of 1.
        EXPECT_NEAR(script.Symbol("n")->value[0], float(TextureScriptParser::kMaxStepsPerRun / 131), 1.0f);
    }
    // 1024 x 1024 texels of 1 octave fit; of 3 they do not, and the run
    // stops before the picture is painted.
    for (const int octaves : {1, 3}) {
        // By that count one octave takes 2 x 1024 x 1024 = 2,097,152 steps and three take
        // 6,291,456, so the pair holds only while the bound lies between the two.
        SCOPED_TRACE(octaves);
        ScriptLog log;
        ScriptUnderTest script;
        ASSERT_TRUE(script.Load("CREATE_IMAGE img 1024 1024 RGB CREATE_NOISE img 0.5 " + std::to_string(octaves) +
                                " RETURN img"));
        EXPECT_EQ(script.parser.ExecuteScript(), octaves == 1 ? 0 : -1);
        EXPECT_EQ(log.Has("TextureScriptParser::RunTexel : Too many steps in one run; the script is stopped"),
                  octaves == 3);
    }
}

TEST(TexelRunTest, RandDrawsMultiplesOfOneOver999)
{
    // The generator is shared by the program; restarting it makes the first draw the same
    // whichever test ran before.
    Random::Program().Restart();
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("VAR d FLOAT 0 BEGIN_TEXEL d RAND d 0 1 END_TEXEL"));
    script.parser.ExecuteScript();
    EXPECT_NEAR(script.Symbol("d")->value[0], 0.041041f, 1e-6); // first draw 41
    // A draw of 999 rounds to exactly the upper bound in float, so the range includes its end.
    EXPECT_EQ(0.0f + 999.0f * (1.0f - 0.0f) * 0.001001001f, 1.0f);
}

// Whole scripts through files: the per-user folder is a temporary one.
// Script names from data are relative, so the scripts run from inside the folder.
class ScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
    }
    // Runs before the fixture's members are destroyed, so the folder is left before it is deleted.
    void TearDown() override { std::filesystem::current_path(m_previous); }
    testing_support::TempFolder folder{true};
    std::filesystem::path m_previous;
    std::string Write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a script reads it.
        std::ofstream(folder / name) << text;
        return name;
    }
};

// 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153. Byte 11 is the blue of the fourth texel, 3 x 3
// + 2, so the check reaches the end of the 2 x 2 picture.
TEST_F(ScriptFileTest, LoadedScriptGivesItsImageAndIsReadAgainEachRun)
{
    const std::string inner = Write("inner.txs", "CREATE_IMAGE i 2 2 RGB VAR c FLOAT3 0.2 0.4 0.6 "
                                                 "BEGIN_TEXEL i SET i c SET_IMG i END_TEXEL RETURN i");
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("LOAD_SCRIPT out " + inner + " RETURN out"));
    const int out = script.parser.ExecuteScript();
    ASSERT_GE(out, 0);
    const TextureCanvas* canvas = script.table.At(out)->canvas.get();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Pixels()[0], 51);
    EXPECT_EQ(canvas->Pixels()[1], 102);
    EXPECT_EQ(canvas->Pixels()[11], 153);
    Write("inner.txs", "CREATE_IMAGE i 2 2 RGB VAR c FLOAT3 1 1 1 BEGIN_TEXEL i SET i c SET_IMG i END_TEXEL RETURN i");
    ASSERT_EQ(script.parser.ExecuteScript(), out);
    EXPECT_EQ(script.table.At(out)->canvas->Pixels()[0], 255);
}

TEST_F(ScriptFileTest, AbsoluteLoadedScriptNameIsRefused)
{
    // Script names from data stay below the working or per-user folder.
    ScriptLog log;
    ScriptUnderTest script;
    // The name is refused while loading, whereas a missing file shows up only when the script
    // runs.
    EXPECT_FALSE(script.Load("LOAD_SCRIPT out /etc/passwd RETURN out"));
    EXPECT_TRUE(log.Has("TextureScriptParser::LoadScript : Refused file name '/etc/passwd'"));
}

TEST_F(ScriptFileTest, ScriptThatLoadsItselfStops)
{
    ScriptLog log;
    const std::string self = "self.txs";
    Write("self.txs", "LOAD_SCRIPT me " + self + " RETURN me");
    ScriptUnderTest script;
    // Loading does not follow the named file, so this succeeds and the endless nesting is met only
    // in the run.
    ASSERT_TRUE(script.Load("LOAD_SCRIPT top " + self + " RETURN top"));
    EXPECT_EQ(script.parser.ExecuteScript(), -1);
    EXPECT_TRUE(log.Has("TextureScriptingParser::ExecuteScript : Scripts load each other too deeply - '" + self + "'"));
}

TEST_F(ScriptFileTest, LoadsOfOneRunAreBoundedHoweverTheyNest)
{
    // Each level loads the next one ten times: a thousand loads below the top.
    ScriptLog log;
    Write("level3.txs", "CREATE_IMAGE i 1 1 RGB RETURN i");
    // Below level0 come 10, 100 and 1000 loads, 1111 with level0 itself, but the nesting is only
    // four deep. The bound on the count must therefore be met before the one on depth, and the
    // message shows it.
    for (int level = 0; level < 3; ++level) {
        std::string text;
        for (int k = 0; k < 10; ++k)
            text += "LOAD_SCRIPT s" + std::to_string(k) + " level" + std::to_string(level + 1) + ".txs ";
        Write("level" + std::to_string(level) + ".txs", text + "RETURN s9");
    }
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("LOAD_SCRIPT top level0.txs VAR after FLOAT 0 "
                            "BEGIN_TEXEL after SET after 1 END_TEXEL RETURN top"));
    EXPECT_EQ(script.parser.ExecuteScript(), -1);
    EXPECT_TRUE(log.Has("TextureScriptingParser::ExecuteScript : Too many scripts loaded in one run - 'level3.txs'"));
    EXPECT_EQ(script.Symbol("after")->value[0], 0.0f);

    // A few loads per run, run after run.
    ScriptUnderTest few;
    ASSERT_TRUE(few.Load("LOAD_SCRIPT a level3.txs LOAD_SCRIPT b level3.txs RETURN b"));
    // Two loads a run add up to six times the bound over this loop, so it passes only if the count
    // starts again with each run.
    for (int run = 0; run < 3 * TextureScriptParser::kMaxLoadsPerRun; ++run)
        ASSERT_EQ(few.parser.ExecuteScript(), 1) << run;
}

// held takes 256 x 256 x 4 = 262,144 bytes and i takes 512 x 512 x 4 = 1,048,576, together
// 1,310,720: over the first limit of 1,048,576 and under the second of 2,097,152. The message
// names i, a symbol of the inner script, although the limit was given to the outer one.
TEST_F(ScriptFileTest, LoadedScriptSharesTheLimitOfItsCaller)
{
    ScriptLog log;
    Write("big.txs", "CREATE_IMAGE i 512 512 RGBA RETURN i");
    ScriptUnderTest script(size_t(1) << 20);
    ASSERT_TRUE(script.Load("CREATE_IMAGE held 256 256 RGBA LOAD_SCRIPT s big.txs RETURN s"));
    EXPECT_EQ(script.parser.ExecuteScript(), -1);
    EXPECT_TRUE(log.Has("TextureScriptParser::LoadScript : OUT OF SYMBOL MEMORY - 'i' "));
    ScriptUnderTest roomy(size_t(2) << 20);
    ASSERT_TRUE(roomy.Load("CREATE_IMAGE held 256 256 RGBA LOAD_SCRIPT s big.txs RETURN s"));
    EXPECT_EQ(roomy.parser.ExecuteScript(), 1);
}

// A script that returns a float has no picture to hand on, so it stops the run just as a missing
// file does, with a message of its own.
TEST_F(ScriptFileTest, MissingOrImagelessLoadedScript)
{
    ScriptLog log;
    const std::string missing = "missing.txs";
    const std::string empty = Write("empty.txs", "VAR x FLOAT 1 RETURN x");
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("LOAD_SCRIPT a " + missing + " RETURN a"));
    EXPECT_EQ(script.parser.ExecuteScript(), -1);
    EXPECT_TRUE(log.Has("TextureScriptingParser::ExecuteScript : (FILE NOT FOUND - '" + missing + "' )"));
    ScriptUnderTest other;
    ASSERT_TRUE(other.Load("LOAD_SCRIPT b " + empty + " RETURN b"));
    EXPECT_EQ(other.parser.ExecuteScript(), -1);
    EXPECT_TRUE(log.Has("TextureScriptingParser::ExecuteScript : Script '" + empty + "' returned no image"));
}

// Only the last SAVE_IMAGE name is used, so first.png is never made. The test does not make the
// shots folder; saving does. PNG keeps bytes exactly, so all 4 x 2 x 3 = 24 can be compared.
TEST_F(ScriptFileTest, SaveImageGoesToTheLastNameInThePerUserFolder)
{
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("CREATE_IMAGE a 4 2 RGB CREATE_NOISE a 0.5 2 SAVE_IMAGE a first.png "
                            "SAVE_IMAGE a shots/second.png RETURN a"));
    ASSERT_EQ(script.parser.ExecuteScript(), 0);
    EXPECT_EQ(script.parser.ExecuteScript(), 0); // saving again overwrites
    TextureCanvas back;
    EXPECT_FALSE(back.Load((folder / "first.png").c_str()));
    ASSERT_TRUE(back.Load((folder / "shots/second.png").c_str()));
    const TextureCanvas& made = *script.Symbol("a")->canvas;
    EXPECT_EQ(std::vector<unsigned char>(back.Pixels(), back.Pixels() + 24),
              std::vector<unsigned char>(made.Pixels(), made.Pixels() + 24));
}

// LOAD_IMAGE reads the picture while the script loads, so the type and name can be checked before
// the first run. Adding 0.1 adds 25.5 to a byte, and to the alpha as well, since p without a mask
// means all four floats.
TEST_F(ScriptFileTest, LoadImageWithAlphaMakesAnRgbaImage)
{
    TextureCanvas picture;
    ASSERT_TRUE(picture.Create(2, 2, 1));
    picture.SetChannel(1, 0, 3, 128);
    picture.SetChannel(1, 0, 0, 10);
    ASSERT_TRUE(picture.Save((folder / "pic.png").c_str()));
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("LOAD_IMAGE p pic.png VAR c FLOAT4 0 0 0 0 "
                            "BEGIN_TEXEL p GET_IMG p ADD p p 0.1 SET_IMG p END_TEXEL RETURN p"));
    const TextureScriptSymbol* p = script.Symbol("p");
    EXPECT_EQ(p->type, TextureScriptSymbol::IMAGE_RGBA);
    EXPECT_EQ(p->fileName, "pic.png");
    ASSERT_GE(script.parser.ExecuteScript(), 0);
    const unsigned char* px = p->canvas->Pixels() + 4; // pixel (1, 0)
    EXPECT_EQ(px[0], 35);  // 10 + 25.5, truncated
    EXPECT_EQ(px[3], 153); // 128 + 25.5
}

TEST_F(ScriptFileTest, GeneratorCommandsEndToEnd)
{
    // The generator and the twirl angle outlive a test; without the reset the angle checked at the
    // end would depend on earlier twirls.
    Random::Program().Restart();
    TextureCanvas::ResetTwirl();
    ScriptUnderTest script;
    // h is equally high everywhere, so nothing casts a shadow and lit is one even shade. Twirling
    // an even picture changes nothing, so t shows the same 243. CREATE_FLUID is given no size
    // here, and its picture is 128 wide.
    ASSERT_TRUE(script.Load("CREATE_IMAGE h 16 16 RGB VAR c FLOAT3 0.1 0 0 BEGIN_TEXEL h SET h c SET_IMG h END_TEXEL "
                            "CREATE_SELFSHADOW lit h 1 1 0 0.1 CREATE_FLUID f PROCESS_FLUID f "
                            "CREATE_IMAGE t 8 8 RGB TWIRL t lit RETURN lit"));
    const int lit = script.parser.ExecuteScript();
    ASSERT_GE(lit, 0);
    const TextureCanvas& canvas = *script.table.At(lit)->canvas;
    ASSERT_EQ(canvas.Width(), 16);
    for (int i = 0; i < 16 * 16 * 3; ++i)
        ASSERT_EQ(canvas.Pixels()[i], 243);
    EXPECT_EQ(script.Symbol("t")->canvas->Pixels()[0], 243);
    EXPECT_EQ(script.Symbol("f")->canvas->Width(), 128);
    EXPECT_NEAR(TextureCanvas::TwirlAngle(), 0.1f, 1e-6);
}

} // namespace
