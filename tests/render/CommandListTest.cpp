/*
 * Compiles short command texts into lists of cells, runs them and checks the layout, the place
 * where a failed compile stops and the order of the runs. A command takes one cell for its
 * function and user word and one for each argument, and when run it must move the counter past
 * them all. The test commands write to one shared log, which Register empties, so it is called
 * before a test that reads the log. The registry is shared too, and entries added by one test stay
 * for the next.
 */
#include "CommandTestCommands.h"
#include "core/Tokenizer.h"
#include "render/CommandBlock.h"
#include "render/CommandList.h"
#include "render/CommandRegistry.h"
#include "render/MeshInstance.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test_commands::Runs;

// A tokenizer over the text, standing on its first token.
std::unique_ptr<Tokenizer> Over(const char* text)
{
    auto tokens = std::make_unique<Tokenizer>("test.shader");
    tokens->SetText(text);
    // Parsing looks at the current token first, so the opening brace must already have been read.
    tokens->NextToken();
    return tokens;
}

struct BlockCase {
    const char* text;
    bool parses;
    // Cells of lists 0 to 3 when it parses.
    std::vector<size_t> cells;
    // The current token afterwards.
    const char* token;
};

class BlockParse : public ::testing::TestWithParam<BlockCase> {
protected:
    void SetUp() override { test_commands::Register(); }
};

TEST_P(BlockParse, ParsesOrStopsWhereCompilingStopped)
{
    const BlockCase& c = GetParam();
    auto tokens = Over(c.text);
    // Parse hands over ownership of the block, or returns null when it fails.
    std::unique_ptr<CommandBlock> block(CommandBlock::Parse(*tokens, nullptr));
    ASSERT_EQ(block != nullptr, c.parses);
    // After success the current token is the block's own closing brace, so whatever follows, such
    // as "next", is still unread.
    EXPECT_STREQ(tokens->Token(), c.token);
    if (!block)
        return;
    for (int i = 0; i < CommandBlock::ListCount; ++i)
        EXPECT_EQ(block->List(i).Size(), c.cells[size_t(i)]) << "list " << i;
}

// In the second case the last list holds two TestRecords of 2 cells each and a TestNoArgs of 1,
// which makes 5. In the third, "{}" written without a space is a single token and not an opening
// brace, so parsing stops there.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockParse,
    ::testing::Values(
        BlockCase{"{ { } { } { } { } } next", true, {0, 0, 0, 0}, "}"},
        BlockCase{"{ { TestRecord 5 } { TestNoArgs } { } { TestRecord 1, TestRecord 2 TestNoArgs } }", true,
                  {2, 1, 0, 5}, "}"},
        // Separators inside a list: line ends, tabs and commas.
        BlockCase{"{\n{\tTestRecord,7\n}\n{}\n", false, {}, "{}"},
        // Three lists: the closing brace stands where the fourth "{" should.
        BlockCase{"{ { } { } { } } SHADER_END", false, {}, "}"},
        // Command names are case-sensitive.
        BlockCase{"{ { testrecord 5 } { } { } { } }", false, {}, "testrecord"},
        BlockCase{"{ { TestRefuse } { } { } { } }", false, {}, "TestRefuse"},
        // The text ends inside a list: the empty token is no command.
        BlockCase{"{ { TestRecord 1", false, {}, ""},
        // Four lists but no closing brace.
        BlockCase{"{ { } { } { } { } SHADER_END", false, {}, "SHADER_END"},
        // Not a block: nothing is consumed.
        BlockCase{"PASS SKY", false, {}, "PASS"}));

class CommandListRun : public ::testing::Test {
protected:
    void SetUp() override { test_commands::Register(); }

    static void Compile(CommandList& list, const char* text)
    {
        auto tokens = Over(text);
        // A failed assertion here returns only from this helper: the test is marked as failed but
        // its body carries on.
        ASSERT_TRUE(list.CompileBlock(*tokens, nullptr)) << text;
    }
};

TEST_F(CommandListRun, CellsHoldTheCommandThenItsArgumentsAndTheRunAdvancesPastThem)
{
    CommandList list;
    Compile(list, "{ TestRecord 7 TestNoArgs TestRecord -3.9 }");
    // The three commands take 2 + 1 + 2 cells and so start at cells 0, 2 and 3, the counters the
    // run logs below.
    ASSERT_EQ(list.Size(), 5u);
    EXPECT_EQ(list.Cells()[0].function, &test_commands::DoRecord);
    EXPECT_EQ(list.Cells()[1].function, nullptr);
    EXPECT_EQ(list.Cells()[1].AsInt(), 7);
    EXPECT_EQ(list.Cells()[1].user, 0u);
    // Integers are truncated toward zero.
    EXPECT_EQ(list.Cells()[4].AsInt(), -3);

    MeshInstance item;
    list.Execute(&item);
    ASSERT_EQ(Runs().size(), 3u);
    EXPECT_EQ(Runs()[0].pc, 0u);
    EXPECT_EQ(Runs()[1].pc, 2u);
    EXPECT_EQ(Runs()[2].pc, 3u);
    EXPECT_EQ(Runs()[2].argument, -3);
    for (const auto& run : Runs())
        EXPECT_EQ(run.item, &item);
    // The current item is set only while a list runs.
    EXPECT_EQ(list.CurrentItem(), nullptr);
}

TEST_F(CommandListRun, UserWordIsCopiedIntoEveryCommandCellAndPassedToDo)
{
    // The word is copied when a command is compiled, so it has to be set before Compile.
    ASSERT_TRUE(CommandRegistry::Instance().SetUserWord("TestNoArgs", 3));
    CommandList list;
    Compile(list, "{ TestNoArgs TestNoArgs }");
    EXPECT_EQ(list.Cells()[0].user, 3u);
    // A null item will do here because the test commands only store the pointer.
    list.Execute(nullptr);
    ASSERT_EQ(Runs().size(), 2u);
    EXPECT_EQ(Runs()[1].user, 3u);
    EXPECT_FALSE(CommandRegistry::Instance().SetUserWord("NoSuchCommand", 1));
}

TEST_F(CommandListRun, AnEmptyListRunsNothing)
{
    CommandList list;
    Compile(list, "{ }");
    list.Execute(nullptr);
    EXPECT_TRUE(Runs().empty());
}

// A command that runs the list it stands in again for another item, once:
// each run keeps its own counter, so the outer run goes on where it was.
MeshInstance* g_inner = nullptr;

// The counter is advanced by reference and belongs to the run that called. The test against
// g_inner ends the recursion: the inner run meets this command too, but only steps over it.
// Afterwards the current item must be the outer one again.
void DoNest(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    pc += 1;
    if (item != g_inner) {
        list.Execute(g_inner);
        EXPECT_EQ(list.CurrentItem(), item);
    }
}

TEST_F(CommandListRun, ANestedRunOfTheSameListLeavesTheOuterRunIntact)
{
    CommandRegistry::Instance().Add("TestNest", nullptr, &DoNest);
    CommandList list;
    Compile(list, "{ TestRecord 1 TestNest TestRecord 2 }");
    MeshInstance outer, inner;
    g_inner = &inner;
    list.Execute(&outer);
    std::vector<std::pair<int32_t, MeshInstance*>> seen;
    for (const auto& run : Runs())
        seen.emplace_back(run.argument, run.item);
    // The outer run records 1 and reaches TestNest, the inner run then records 1 and 2 in full,
    // and only then does the outer run record its 2.
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, MeshInstance*>>{
                        {1, &outer}, {1, &inner}, {2, &inner}, {2, &outer}}));
}

TEST(CommandRegistryTest, NamesAreExactAndAnEntryIsNeverReplaced)
{
    test_commands::Register();
    CommandRegistry& registry = CommandRegistry::Instance();
    const size_t size = registry.Size();
    // Adding a name that exists returns the entry already there, with its function and its one
    // parameter unchanged, rather than null.
    CommandDesc* again = registry.Add("TestRecord", nullptr, &test_commands::DoNoArgs);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->run, &test_commands::DoRecord);
    EXPECT_EQ(registry.Size(), size);
    EXPECT_EQ(registry.Find("TestRecord")->params.size(), 1u);
    EXPECT_EQ(registry.Find("testrecord"), nullptr);
    EXPECT_EQ(registry.Find("TESTRECORD"), nullptr);
    // A command without a Do could never advance a list.
    EXPECT_EQ(registry.Add("TestNothing", &test_commands::LoadRecord, nullptr), nullptr);
    EXPECT_EQ(registry.Find("TestNothing"), nullptr);
}

TEST(CommandRegistryTest, TheFirstListFillsTheRegistryWithTheFamilies)
{
    // Making the list fills the registry, so this test needs no call to Register.
    CommandList list;
    const CommandRegistry& registry = CommandRegistry::Instance();
    for (const char* name : {"Blend", "Draw", "OwnerDraw", "SetVertexArray", "EnableLight", "SetGLSL3f",
                             "SetVariable", "BindTexture", "ColorWave"})
        EXPECT_NE(registry.Find(name), nullptr) << name;
    EXPECT_EQ(registry.Find("draw"), nullptr);
    EXPECT_EQ(registry.Find("SetGLSL3f")->user, 3u);
}

TEST(CommandRegistryTest, ABlendIsFollowedByItsTwoArgumentCells)
{
    test_commands::Register();
    CommandList list;
    auto tokens = Over("{ Blend one one TestNoArgs }");
    ASSERT_TRUE(list.CompileBlock(*tokens, nullptr));
    // Blend takes 1 + 2 cells, which puts TestNoArgs at index 3. Its words are turned into GL
    // constants while compiling, so the cells hold GL_ONE and not text.
    ASSERT_EQ(list.Size(), 4u);
    EXPECT_EQ(list.Cells()[1].AsUInt(), uint32_t(GL_ONE));
    EXPECT_EQ(list.Cells()[2].AsUInt(), uint32_t(GL_ONE));
    EXPECT_EQ(list.Cells()[3].function, &test_commands::DoNoArgs);
}

} // namespace
