/*
 * Checks the SetVariable script command in two stages. Load tests compile one line of source and
 * compare the integer cells it produced, or the line logged when it is refused. Run tests execute
 * the compiled list on the fixture's item and read the result back from the symbol table. The run
 * tests depend on the starting values of the fixture: "col" holds 10, 20, 30, 40, so a component
 * that still has its old value was not written.
 */
#include "CommandTestSupport.h"

#include "render/LightRecord.h"

#include <cstring>

using command_test::CommandTest;
using command_test::Bits;
using command_test::LoadCase;

namespace {

class SetVariableLoad : public CommandTest, public ::testing::WithParamInterface<LoadCase> {};

// The cells are target symbol, target component, source kind, then the operands of that kind.
// "col.y v4fAux2" gives symbol 0, component 1, kind 0 and slot 1; light1.specular is slot 3 + 2 *
// 1 = 5. Float operands are stored as their bit patterns, and a symbol source takes two cells, so
// "col.w" ends in 0, 3.
TEST_P(SetVariableLoad, CompilesTargetKindAndOperands)
{
    ASSERT_TRUE(Compile(list, GetParam().text));
    EXPECT_EQ(Args(list), GetParam().args);
}

// Symbols of the fixture: 0 "col", 1 "one".
INSTANTIATE_TEST_SUITE_P(
    Sources, SetVariableLoad,
    ::testing::Values(LoadCase{"SetVariable col light1.specular", {0, 0, 0, 5}},
                      LoadCase{"SetVariable col.y v4fAux2", {0, 1, 0, 1}},
                      LoadCase{"SetVariable col EYE_POS", {0, 0, 1, 1}},
                      LoadCase{"SetVariable col LIGHTVECTOR 2", {0, 0, 2, 2}},
                      LoadCase{"SetVariable col LIGHTPOS 0", {0, 0, 3, 0}},
                      LoadCase{"SetVariable col float 1 2 3 4",
                               {0, 0, 4, Bits(1), Bits(2), Bits(3), Bits(4)}},
                      LoadCase{"SetVariable one col.w", {1, 0, 5, 0, 3}},
                      LoadCase{"SetVariable col AUXVECTOR 4", {0, 0, 6, 4}}));

// A source line that must be refused, with the log line that the refusal must leave.
struct BadCase {
    const char* text;
    const char* logLine;
};

class SetVariableBadLoad : public CommandTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SetVariableBadLoad, FailsWithItsLine)
{
    EXPECT_FALSE(Compile(list, GetParam().text));
    EXPECT_TRUE(Logged(GetParam().logLine)) << LogText();
}

// Keywords match in exact case: "eye_pos" is not taken as EYE_POS and ends up reported as an
// unknown variable. AUXVECTOR takes indices 0 to 4, so 5 and -1 test both sides of that range.
INSTANTIATE_TEST_SUITE_P(
    Sources, SetVariableBadLoad,
    ::testing::Values(
        BadCase{"SetVariable nothing EYE_POS", "ShaderVariableCommands::LoadSetVariable : UNKNOWN VARIABLE - 'nothing'"},
        BadCase{"SetVariable col eye_pos", "ShaderVariableCommands::LoadSetVariable : UNKNOWN VARIABLE - 'eye_pos'"},
        BadCase{"SetVariable col AUXVECTOR 5",
                "ShaderVariableCommands::LoadSetVariable : WRONG INDEX ON AUXILARY VECTOR - 'AUXVECTOR'"},
        BadCase{"SetVariable col AUXVECTOR -1",
                "ShaderVariableCommands::LoadSetVariable : WRONG INDEX ON AUXILARY VECTOR - 'AUXVECTOR'"},
        // Only four-float variables can be copied whole.
        BadCase{"SetVariable col mesh.coords",
                "ShaderVariableCommands::LoadSetVariable : UNKNOWN VARIABLE - 'mesh.coords'"}));

class SetVariableRun : public CommandTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first; the lights are then bound to the item it provides.
        CommandTest::SetUp();
        light0.sphere = Sphere(Vector3(0, 10, 0), 50);
        light1.sphere = Sphere(Vector3(3, 4, 5), 50);
        light1.specular = Vector4(0.1f, 0.2f, 0.3f, 0.4f);
        lights = {&light0, &light1};
        // The list is passed by address, after it has been filled. The vector and both records are
        // members so that they stay alive while commands run.
        item.variables.BindLights(&lights);
    }
    std::vector<float> Col() { return *Symbols().Values(0); }

    LightRecord light0, light1;
    std::vector<LightRecord*> lights;
};

// From an object at the origin to light 0 is (0, 10, 0), which divided by its length 10 gives (0,
// 1, 0). The fourth component keeps its 40.
TEST_F(SetVariableRun, LightVectorIsTheUnitDirectionTowardsTheLightAndKeepsW)
{
    Run("SetVariable col LIGHTVECTOR 0");
    EXPECT_EQ(Col(), (std::vector<float>{0, 1, 0, 40}));
}

TEST_F(SetVariableRun, LightPositionAndEyePositionKeepW)
{
    Run("SetVariable col LIGHTPOS 1");
    EXPECT_EQ(Col(), (std::vector<float>{3, 4, 5, 40}));
    item.variables.eyePosition = Vector3(7, 8, 9);
    // A list of its own, so that executing it runs the eye command and not the light command
    // again.
    CommandList eye;
    ASSERT_TRUE(Compile(eye, "SetVariable col EYE_POS"));
    eye.Execute(&item);
    EXPECT_EQ(Col(), (std::vector<float>{7, 8, 9, 40}));
}

TEST_F(SetVariableRun, FloatsAuxVectorsAndLightColoursWriteAllFour)
{
    Run("SetVariable col float 1 2 3 4");
    EXPECT_EQ(Col(), (std::vector<float>{1, 2, 3, 4}));
    item.aux[4] = Vector4(5, 6, 7, 8);
    CommandList aux;
    ASSERT_TRUE(Compile(aux, "SetVariable col AUXVECTOR 4"));
    aux.Execute(&item);
    EXPECT_EQ(Col(), (std::vector<float>{5, 6, 7, 8}));
    CommandList specular;
    ASSERT_TRUE(Compile(specular, "SetVariable col light1.specular"));
    specular.Execute(&item);
    EXPECT_EQ(Col(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST_F(SetVariableRun, AShortTargetTakesOnlyWhatItHolds)
{
    // "one" holds one float in the stand-in.
    Run("SetVariable one col");
    // Of the four values in "col" the first, 10, arrives, and the vector keeps its size of one.
    EXPECT_EQ(*Symbols().Values(1), (std::vector<float>{10}));
}

// The item has two lights, so index 5 leaves "col" as it was. With the object moved onto light 0
// the direction has length zero, and dividing by that would give NaN; the expected result is a
// zero direction with w kept.
TEST_F(SetVariableRun, ALightTheItemLacksOrALightAtTheCentreChangesNothingOrGivesNoNaN)
{
    Run("SetVariable col LIGHTVECTOR 5");
    EXPECT_EQ(Col(), (std::vector<float>{10, 20, 30, 40}));
    item.variables.objectPosition = Vector3(0, 10, 0);
    CommandList atLight;
    ASSERT_TRUE(Compile(atLight, "SetVariable col LIGHTVECTOR 0"));
    atLight.Execute(&item);
    EXPECT_EQ(Col(), (std::vector<float>{0, 0, 0, 40}));
}

// Col() reads the fixture's own table, so a write would still be seen after the item's pointer is
// cleared.
TEST_F(SetVariableRun, WithoutASymbolTableNothingIsWritten)
{
    item.variables.symbols = nullptr;
    Run("SetVariable col float 1 2 3 4");
    EXPECT_EQ(Col(), (std::vector<float>{10, 20, 30, 40}));
}

// The four commands take 7, 5, 4 and 4 cells. If one of them moved on by the wrong number, the
// next would read its operands from the wrong place and the final values would differ.
TEST_F(SetVariableRun, EachKindAdvancesPastItsCells)
{
    for (const char* text : {"SetVariable col float 1 2 3 4", "SetVariable one col", "SetVariable col LIGHTPOS 1",
                             "SetVariable col.w AUXVECTOR 0"})
        ASSERT_TRUE(Compile(list, text));
    item.aux[0] = Vector4(9, 9, 9, 9);
    list.Execute(&item);
    // "one" was copied while "col" still began with 1, before LIGHTPOS replaced that with 3.
    EXPECT_EQ(*Symbols().Values(1), (std::vector<float>{1}));
    // The AUXVECTOR source fills all four components, although the target is written as col.w.
    EXPECT_EQ(Col(), (std::vector<float>{9, 9, 9, 9}));
}

} // namespace
