/*
 * Feeds script text to the parser and checks what comes out: the compiled cells, the symbols in
 * the table, the log lines and the result of a run. ScriptUnderTest holds the parser together with
 * its symbol table, and ScriptLog is created before it so that lines written while loading are
 * caught. Loading either tolerates a mistake with a log line and returns true, or refuses it and
 * returns false; many of the tests fix which of the two applies. ExecuteScript gives the table
 * index of the returned symbol, or -1.
 */
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Supplies operands of the different shapes that the statement rows combine. The grids g3 and g1
// hold three floats and one float per element, which is what the "fewer floats" rows rely on. Each
// literal ends with a space, because the pieces and the appended block are joined without a
// separator.
const char* kDeclarations = "VAR f FLOAT 0 VAR f2 FLOAT2 0 0 VAR f3 FLOAT3 0 0 0 VAR f4 FLOAT4 0 0 0 0 "
                            "VAR m3 MATRIX3X3 1 0 0 0 1 0 0 0 1 "
                            "VAR m4 MATRIX4X4 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 CREATE_IMAGE img 2 2 RGB VAR g3 VECTOR3F 1 1 VAR g1 VECTOR1F 1 1 ";

// Zero can stand for rejection because no accepted row expects it as a code. The log line is
// checked only for rejected rows.
struct StatementRow {
    const char* statement;
    int code; // the statement's code, or 0 when the block is rejected
    const char* logLine;
};

class StatementTest : public ::testing::TestWithParam<StatementRow> {};

TEST_P(StatementTest, CodeOrRejection)
{
    ScriptLog log;
    ScriptUnderTest script;
    const StatementRow& row = GetParam();
    // The block targets the plain FLOAT f, so a row is judged by its own statement and not by the
    // target. CREATE_IMAGE in the declarations leaves no cells, which is why the block starts at
    // cell 0.
    const std::string text = std::string(kDeclarations) + "BEGIN_TEXEL f " + row.statement + " END_TEXEL RETURN f";
    const bool loaded = script.Load(text);
    const auto& program = script.parser.Program();
    if (row.code == 0) {
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(log.Has(row.logLine)) << row.statement;
        // Looks for the block's opening code instead of an empty program, so cells from commands
        // outside the block do not disturb the check.
        for (const TextureScriptCell& cell : program)
            EXPECT_NE(cell.code, 4) << "a rejected block leaves no cells";
        return;
    }
    ASSERT_TRUE(loaded) << row.statement;
    // Guards the indexing below. Cell 0 opens the block, cell 1 names its target and cell 2 holds
    // the code of the first statement.
    ASSERT_GE(program.size(), 4u);
    EXPECT_EQ(program[0].code, 4);
    EXPECT_EQ(program[2].code, row.code) << row.statement;
}

// The code depends on the operand shapes as well as the word: ADD f3 f3 f3 gives 334, but ADD f3
// f3 f gives 333. Lower-case "add" is accepted too. A selector changes the shape, so SET f4.xyz f3
// compiles while SET f4 f3 is refused. In the IF row the label exists, which leaves the operator
// as the only error.
INSTANTIATE_TEST_SUITE_P(
    Rows, StatementTest,
    ::testing::Values(
        StatementRow{"ADD f3 f3 f3", 334, ""}, StatementRow{"ADD f3 f3 f", 333, ""},
        StatementRow{"add f2 f2 f", 336, ""}, StatementRow{"MUL f2 f2 f2", 308, ""},
        StatementRow{"SET f4 0.5", 218, ""}, StatementRow{"SET m4 m3", 224, ""},
        StatementRow{"SET f4.xyz f3", 219, ""}, StatementRow{"GET_IMG img", 107, ""},
        StatementRow{"GET_HM_NORMAL f3 img", 240, ""}, StatementRow{"SAMPLE f4 img 0.5 0.5", 402, ""},
        StatementRow{"SIN f f", 201, ""}, StatementRow{"SAMPLE f3 img 0 0", 402, ""},
        StatementRow{"SET f g3.a", 0,
                     "TextureScriptParser::LoadPerTexelCalculation : 'g3' holds fewer floats than the statement uses"}, StatementRow{"INTERPOLATE f4 f4 f4 f", 409, ""},
        StatementRow{"MUL f f3 f3", 0,
                     "TextureScriptParser::LoadPerTexelCalculation : Wrong set of arguments for 'MUL' operation"},
        StatementRow{"NORMALIZE f2", 0,
                     "TextureScriptParser::LoadPerTexelCalculation : Wrong set of arguments for 'NORMALIZE' operation"},
        StatementRow{"SET f4 f3", 0,
                     "TextureScriptParser::LoadPerTexelCalculation : Wrong set of arguments for 'SET' operation"},
        StatementRow{"SIN f nothing", 0, "TextureScriptParser::TokenizeVariables : Unknown symbol 'nothing'"},
        StatementRow{"SAMPLE g3 img 0 0", 0,
                     "TextureScriptParser::LoadPerTexelCalculation : 'g3' holds fewer floats than the statement uses"},
        StatementRow{"GET_ST g1", 0,
                     "TextureScriptParser::LoadPerTexelCalculation : 'g1' holds fewer floats than the statement uses"},
        StatementRow{"SAMPLE f4 f 0 0", 0, "TextureScriptParser::LoadPerTexelCalculation : 'f' is no image"},
        StatementRow{"SELECT f", 0, "TextureScriptParser::LoadPerTexelCalculation : 'f' is no selection"},
        StatementRow{"JUMP nowhere", 0, "TextureScriptParser::LoadPerTexelCalculation : No MARK for label 'nowhere'"},
        StatementRow{"IF f f l =< MARK l", 0, "TextureScriptParser::LoadPerTexelCalculation : Unknown operator '=<'"}));

TEST(ScriptLoadTest, UnknownWordsAreLoggedAndSkipped)
{
    ScriptLog log;
    ScriptUnderTest script;
    // VAR takes no image type, so x is never inserted and its would-be sizes are read as commands.
    // Unknown words alone do not make a load fail.
    EXPECT_TRUE(script.Load("VAR x IMAGE_RGB 1 2 END_TEXEL"));
    EXPECT_TRUE(log.Has("TextureScriptParser::LoadScript : UNKNOWN COMMAND - '1' "));
    EXPECT_TRUE(log.Has("TextureScriptParser::LoadScript : UNKNOWN COMMAND - '2' "));
    EXPECT_EQ(script.Symbol("x"), nullptr);
}

TEST(ScriptLoadTest, UnknownBlockOperandWordIsLogged)
{
    ScriptLog log;
    ScriptUnderTest script;
    // The same tolerance holds inside a block: FROB is skipped and the SIN statement after it
    // still compiles.
    EXPECT_TRUE(script.Load("VAR f FLOAT 1 BEGIN_TEXEL f FROB SIN f f END_TEXEL"));
    EXPECT_TRUE(log.Has("TextureScriptParser::LoadPerTexelCalculation : UNKNOWN COMMAND - 'FROB' "));
}

TEST(ScriptLoadTest, LiteralsAreSharedSymbols)
{
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("VAR f FLOAT 0 BEGIN_TEXEL f ADD f f 2.5 MUL f f 2.5 SUB f f -3 END_TEXEL"));
    // The count is taken before the lookups below, so they cannot influence it. A literal is
    // stored under its own text, hence the second 2.5 reuses the first one's symbol and the total
    // is 3.
    const int before = script.table.Count();
    ASSERT_NE(script.Symbol("2.5"), nullptr);
    EXPECT_EQ(script.Symbol("2.5")->value[0], 2.5f);
    EXPECT_EQ(script.Symbol("-3")->value[0], -3.0f);
    EXPECT_EQ(before, 3); // f, 2.5, -3
}

TEST(ScriptLoadTest, CreateImageWithLowerCaseTypeAndReturn)
{
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("CREATE_IMAGE a 4 4 rgba RETURN a"));
    const int result = script.parser.ExecuteScript();
    // The result is an index into the symbol table. The picture is the last symbol inserted, so
    // its index is the count minus one.
    ASSERT_EQ(result, script.table.Count() - 1);
    const TextureScriptSymbol* a = script.table.At(result);
    EXPECT_EQ(a->type, TextureScriptSymbol::IMAGE_RGBA);
    ASSERT_NE(a->canvas, nullptr);
    EXPECT_EQ(a->canvas->Width(), 4);
    EXPECT_TRUE(a->canvas->HasAlpha());
    // 4 x 4 pixels of 4 bytes make 64, so the whole picture is checked, alpha included.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(a->canvas->Pixels()[i], 0);
}

TEST(ScriptLoadTest, WithoutReturnTheRunGivesMinusOne)
{
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("CREATE_IMAGE a 4 4 RGB CREATE_NOISE a 0.5 3"));
    // The commands are valid and run; -1 here only says that nothing was returned, so it is not an
    // error code by itself.
    EXPECT_EQ(script.parser.ExecuteScript(), -1);
}

struct BadScriptRow {
    const char* text;
    const char* logLine;
};
class BadScriptTest : public ::testing::TestWithParam<BadScriptRow> {};

TEST_P(BadScriptTest, RefusedWithItsLogLine)
{
    ScriptLog log;
    ScriptUnderTest script;
    EXPECT_FALSE(script.Load(GetParam().text));
    EXPECT_TRUE(log.Has(GetParam().logLine)) << GetParam().text;
    // The last row ends with RETURN a and must still give -1, so a refused script hands out no
    // picture even when one was already created.
    EXPECT_EQ(script.parser.ExecuteScript(), -1); // whatever stayed runs safely
}

// The rows go from bad sizes and types to reserved names, memory, light direction and file paths.
// A dot is refused in new names because a lookup would take the rest as a selector. One VECTOR4F
// grid of 4096 x 4096 needs 4096 * 4096 * 4 floats of 4 bytes, 256 MiB, and the expected line
// names g1, so the first grid is already too much. Saving refuses absolute paths and paths that
// climb with "..".
INSTANTIATE_TEST_SUITE_P(
    Rows, BadScriptTest,
    ::testing::Values(
        BadScriptRow{"CREATE_IMAGE a 0 4 RGB", "TextureScriptParser::LoadScript : BAD IMAGE SIZE - 0 x 4 - 'a' "},
        BadScriptRow{"CREATE_IMAGE a 100000 4 RGB",
                     "TextureScriptParser::LoadScript : BAD IMAGE SIZE - 100000 x 4 - 'a' "},
        BadScriptRow{"CREATE_IMAGE a 4 4 RGBX", "TextureScriptParser::LoadScript : UNKNOWN IMAGE TYPE - 'RGBX' "},
        BadScriptRow{"VAR a FLOAT 1 CREATE_IMAGE a 4 4 RGB", "TextureScriptParser::LoadScript : NOT AN IMAGE - 'a' "},
        BadScriptRow{"VAR g VECTOR4F -1 4",
                     "TextureScriptSymbolTable::InsertSymbol : BAD SIZE - -1 x 4 - ON VARIABLE - 'g' )"},
        // Names that a lookup would split into a name and a selector.
        BadScriptRow{"LOAD_SCRIPT .w x", "TextureScriptSymbolTable::InsertSymbol : BAD NAME - '.w' )"},
        BadScriptRow{"LOAD_SCRIPT b.x x", "TextureScriptSymbolTable::InsertSymbol : BAD NAME - 'b.x' )"},
        BadScriptRow{"CREATE_IMAGE i.rgb 4 4 RGB", "TextureScriptSymbolTable::InsertSymbol : BAD NAME - 'i.rgb' )"},
        BadScriptRow{"VAR v.a FLOAT4 1 2 3 4", "TextureScriptSymbolTable::InsertSymbol : BAD NAME - 'v.a' )"},
        BadScriptRow{"VAR f FLOAT 0 BEGIN_TEXEL f MARK l.x END_TEXEL",
                     "TextureScriptParser::LoadPerTexelCalculation : Bad label 'l.x'"},
        BadScriptRow{"VAR f FLOAT 0 BEGIN_TEXEL f ADD f f 1.y END_TEXEL",
                     "TextureScriptParser::TokenizeVariables : Unknown symbol '1.y'"},
        // The values of one table are bounded in all, not only per side.
        BadScriptRow{"VAR g1 VECTOR4F 4096 4096 VAR g2 VECTOR4F 4096 4096 VAR g3 VECTOR4F 4096 4096 "
                     "VAR g4 VECTOR4F 4096 4096 VAR g5 VECTOR4F 4096 4096 VAR g6 VECTOR4F 4096 4096 "
                     "VAR g7 VECTOR4F 4096 4096 VAR g8 VECTOR4F 4096 4096",
                     "TextureScriptSymbolTable::InsertSymbol : OUT OF SYMBOL MEMORY - 4096 x 4096 - ON VARIABLE - "
                     "'g1' )"},
        BadScriptRow{"CREATE_IMAGE a 4 4 RGB CREATE_SELFSHADOW b a 0 0 0 0.1",
                     "TextureScriptParser::LoadScript : ZERO LIGHT DIRECTION - 'b' "},
        BadScriptRow{"CREATE_IMAGE a 4 4 RGB SAVE_IMAGE a ../escape.png",
                     "TextureScriptParser::LoadScript : Refused file name '../escape.png'"},
        BadScriptRow{"CREATE_IMAGE a 4 4 RGB SAVE_IMAGE a /tmp/abs.png",
                     "TextureScriptParser::LoadScript : Refused file name '/tmp/abs.png'"},
        BadScriptRow{"LOAD_IMAGE a no/such/picture.png",
                     "TextureScriptParser::LoadScript : Unable to load image 'no/such/picture.png'"},
        BadScriptRow{"CREATE_IMAGE a 4 4 RGB BEGIN_TEXEL a ADD a a missing END_TEXEL RETURN a",
                     "TextureScriptParser::TokenizeVariables : Unknown symbol 'missing'"}));

TEST(ScriptLoadTest, NoiseOctavesAreClampedWithALogLine)
{
    struct Row {
        const char* octaves;
        int kept;
        const char* logLine;
    };
    // Counts are forced into 0 to 16. The row with 16 sits exactly on the limit and must pass
    // without a log line.
    for (const Row& row : {Row{"40", 16, "TextureScriptParser::LoadScript : OCTAVE COUNT 40 CLAMPED TO 16 - 'a' "},
                           Row{"-3", 0, "TextureScriptParser::LoadScript : OCTAVE COUNT -3 CLAMPED TO 0 - 'a' "},
                           Row{"16", 16, ""}}) {
        // A new log for each row keeps the emptiness check from seeing lines of the rows before
        // it.
        ScriptLog log;
        ScriptUnderTest script;
        ASSERT_TRUE(script.Load(std::string("CREATE_IMAGE a 4 4 RGB CREATE_NOISE a 0.5 ") + row.octaves + " RETURN a"))
            << row.octaves;
        const auto& program = script.parser.Program();
        // CREATE_NOISE takes four cells: its code, the picture, the factor and the octave count.
        // RETURN and its symbol make six. The count is stored directly in cell 3, already clamped,
        // so the run needs no further check of it.
        ASSERT_EQ(program.size(), 6u);
        EXPECT_EQ(program[3].symbol, row.kept) << row.octaves;
        if (*row.logLine)
            EXPECT_TRUE(log.Has(row.logLine)) << row.octaves;
        else
            EXPECT_TRUE(log.Lines().empty()) << row.octaves;
        // The picture is the first symbol in the table, so returning it gives index 0.
        EXPECT_EQ(script.parser.ExecuteScript(), 0);
    }
}

TEST(ScriptLoadTest, ValuesAndPicturesShareOneLimit)
{
    ScriptLog log;
    // 1 MiB: two 512 KiB grids fill it exactly.
    ScriptUnderTest script(size_t(1) << 20);
    // One grid takes 256 * 128 * 4 floats of 4 bytes, 524288 bytes. The pair must be accepted,
    // because filling the limit exactly is still allowed.
    ASSERT_TRUE(script.Load("VAR a VECTOR4F 256 128 VAR b VECTOR4F 256 128"));
    EXPECT_EQ(script.table.BytesLeft(), 0u);
    // A second Load on the same object keeps the table, so even a single float of 4 bytes no
    // longer fits.
    EXPECT_FALSE(script.Load("VAR c VECTOR1F 1 1"));
    EXPECT_TRUE(log.Has("TextureScriptSymbolTable::InsertSymbol : OUT OF SYMBOL MEMORY - 1 x 1 - ON VARIABLE - 'c' )"));

    // A 384 x 384 RGBA picture takes 589824 bytes. Two of them would need 1179648, more than the
    // 1048576 allowed, so the repeated command succeeds only if the old bytes are given back
    // before the new ones are claimed.
    ScriptUnderTest pictures(size_t(1) << 20);
    // A picture made again under its name frees the old one's bytes first.
    ASSERT_TRUE(pictures.Load("CREATE_IMAGE i 384 384 RGBA CREATE_IMAGE i 384 384 RGBA"));
    // 512 * 512 * 4 is the entire limit, so this would fit an empty table but not one that still
    // holds i.
    EXPECT_FALSE(pictures.Load("CREATE_IMAGE j 512 512 RGBA"));
    EXPECT_TRUE(log.Has("TextureScriptParser::LoadScript : OUT OF SYMBOL MEMORY - 'j' "));
}

TEST(ScriptLoadTest, CommandOnAnAbsentNameIsDropped)
{
    ScriptLog log;
    ScriptUnderTest script;
    // Outside a block, a command with an unknown name is dropped and the load goes on; inside a
    // block, an unknown operand rejects the block and fails the load.
    ASSERT_TRUE(script.Load("RETURN typo TWIRL x y PROCESS_FLUID z"));
    EXPECT_TRUE(log.Has("TextureScriptParser::LoadScript : Unknown symbol 'typo'"));
    EXPECT_TRUE(script.parser.Program().empty());
    EXPECT_EQ(script.parser.ExecuteScript(), -1);
}

TEST(ScriptLoadTest, LabelsAreFoundInTheirOwnBlockOnly)
{
    ScriptLog log;
    ScriptUnderTest script;
    EXPECT_FALSE(script.Load("VAR f FLOAT 0 BEGIN_TEXEL f MARK here END_TEXEL BEGIN_TEXEL f JUMP here END_TEXEL"));
    EXPECT_TRUE(log.Has("TextureScriptParser::LoadPerTexelCalculation : No MARK for label 'here'"));
    // The first block stays, the rejected second one left nothing.
    const auto& program = script.parser.Program();
    // The five cells are the block opening, its target, MARK, the label and the closing code 5. A
    // sixth would mean that part of the rejected block had stayed.
    ASSERT_EQ(program.size(), 5u);
    EXPECT_EQ(program[4].code, 5);
    EXPECT_EQ(script.parser.ExecuteScript(), -1);
}

TEST(ScriptLoadTest, BlockWithoutEndRunsToTheEndOfTheProgram)
{
    ScriptUnderTest script;
    ASSERT_TRUE(script.Load("VAR f FLOAT 1 BEGIN_TEXEL f ADD f f 2"));
    // The missing END_TEXEL must not stop the run. The block is executed once for a FLOAT target,
    // so f goes from 1 to 3, and the -1 comes from the absent RETURN.
    EXPECT_EQ(script.parser.ExecuteScript(), -1);
    EXPECT_EQ(script.Symbol("f")->value[0], 3.0f);
}

TEST(ScriptLoadTest, ExistingNameKeepsItsType)
{
    ScriptUnderTest script;
    // Declaring an existing name again is no error, and neither its type nor its value changes.
    // This differs from CREATE_IMAGE, which refuses a name already held by something other than an
    // image.
    ASSERT_TRUE(script.Load("VAR v FLOAT 7 VAR v FLOAT4 1 2 3 4"));
    EXPECT_EQ(script.Symbol("v")->type, TextureScriptSymbol::FLOAT);
    EXPECT_EQ(script.Symbol("v")->value[0], 7.0f);
}

} // namespace
