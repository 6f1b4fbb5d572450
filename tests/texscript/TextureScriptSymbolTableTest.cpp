/*
 * Exercises the symbol table that holds a script's typed variables: inserting by name and type
 * word, then finding them again by name. A shared fixture fills one table with ten symbols and
 * keeps the index each insert returned. The parameterized lookups resolve plain names and names
 * with a channel suffix against that table, and the other tests cover storage sizes, repeated
 * names, refused inserts and copied tables.
 */
#include "texscript/TextureScriptSymbolTable.h"

#include <gtest/gtest.h>

namespace {

using Sym = TextureScriptSymbol;

class SymbolTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The grid and selection types read these two numbers as width and height, not as cell
        // values, so g4 becomes 4 wide and 2 high.
        const float grid[2] = {4, 2};
        const float v[4] = {1, 2, 3, 4};
        rgb = table.InsertSymbol("img", "IMAGE_RGB", nullptr);
        rgba = table.InsertImage("pic", "IMAGE_RGBA", std::make_unique<TextureCanvas>());
        g4 = table.InsertSymbol("grid", "VECTOR4F", grid);
        g3 = table.InsertSymbol("g3", "VECTOR3F", grid);
        g1 = table.InsertSymbol("g1", "VECTOR1F", grid);
        f4 = table.InsertSymbol("v", "FLOAT4", v);
        // A literal is stored under its own text, so the dot here is part of the name and must not
        // be split off as a channel suffix.
        half = table.InsertSymbol("0.5", "FLOAT", v);
        // Inserted after "v" on purpose: "v.q" has to find this symbol by its full name instead of
        // ending up at "v".
        odd = table.InsertSymbol("v.q", "FLOAT2", v);
        m4 = table.InsertSymbol("m", "MATRIX4X4", nullptr);
        sel = table.InsertSymbol("sel", "SELECTION", grid);
    }
    TextureScriptSymbolTable table;
    int rgb, rgba, g4, g3, g1, f4, half, odd, m4, sel;
};

// The element width is the number of floats in one grid cell (4 for VECTOR4F, 1 for VECTOR1F) and
// 0 for symbols that are not float grids, SELECTION included.
struct LookupRow {
    const char* name;
    const char* expectedSymbol;
    int component, valueType, elementWidth;
};

class LookupTest : public SymbolTableTest, public ::testing::WithParamInterface<LookupRow> {};

TEST_P(LookupTest, NameAndSelector)
{
    const LookupRow& row = GetParam();
    // No row expects -7, so an output that Lookup leaves unwritten fails its comparison.
    int index = -7, component = -7, valueType = -7, width = -7;
    // Has to be an ASSERT, because the next line dereferences At(index), and At gives null for an
    // index outside the table.
    ASSERT_TRUE(table.Lookup(row.name, index, component, valueType, width));
    EXPECT_EQ(table.At(index)->name, row.expectedSymbol);
    EXPECT_EQ(component, row.component);
    EXPECT_EQ(valueType, row.valueType);
    EXPECT_EQ(width, row.elementWidth);
}

// The first suffix letter picks the component and the number of letters picks the type. "grid.w"
// gives component 3 as one FLOAT, while "grid.uv" starts at component 0 and spans a FLOAT2. The
// element width stays that of the whole cell.
INSTANTIATE_TEST_SUITE_P(
    Rows, LookupTest,
    ::testing::Values(LookupRow{"img", "img", 0, Sym::FLOAT3, 0}, LookupRow{"pic", "pic", 0, Sym::FLOAT4, 0},
                      LookupRow{"pic.a", "pic", 3, Sym::FLOAT, 0}, LookupRow{"g3", "g3", 0, Sym::FLOAT3, 3},
                      LookupRow{"g1", "g1", 0, Sym::FLOAT, 1}, LookupRow{"grid", "grid", 0, Sym::FLOAT4, 4},
                      LookupRow{"grid.w", "grid", 3, Sym::FLOAT, 4}, LookupRow{"grid.b", "grid", 2, Sym::FLOAT, 4},
                      LookupRow{"grid.uv", "grid", 0, Sym::FLOAT2, 4}, LookupRow{"v.xy", "v", 0, Sym::FLOAT2, 0},
                      LookupRow{"v.rgb", "v", 0, Sym::FLOAT3, 0}, LookupRow{"v.g", "v", 1, Sym::FLOAT, 0},
                      LookupRow{"v", "v", 0, Sym::FLOAT4, 0}, LookupRow{"v.q", "v.q", 0, Sym::FLOAT, 0},
                      LookupRow{"0.5", "0.5", 0, Sym::FLOAT, 0}, LookupRow{"m", "m", 0, Sym::MATRIX4X4, 0},
                      LookupRow{"sel", "sel", 0, Sym::FLOAT, 0}));

TEST_F(SymbolTableTest, AbsentNamesAreNotFound)
{
    int index = 5, component, valueType, width;
    EXPECT_FALSE(table.Lookup("nothing", index, component, valueType, width));
    EXPECT_FALSE(table.Lookup("nothing.x", index, component, valueType, width));
    // Valid indices run from 0 to Count() - 1, so these are the first ones outside at either end.
    EXPECT_EQ(table.At(-1), nullptr);
    EXPECT_EQ(table.At(table.Count()), nullptr);
}

TEST_F(SymbolTableTest, ExistingNameKeepsItsTypeAndValue)
{
    const float other[4] = {9, 9, 9, 9};
    // Inserting a known name acts as a lookup: it returns the old index and drops both the new
    // type and the new numbers.
    EXPECT_EQ(table.InsertSymbol("0.5", "FLOAT4", other), half);
    EXPECT_EQ(table.At(half)->type, Sym::FLOAT);
    EXPECT_EQ(table.At(half)->value[0], 1.0f);
}

// A canvas handed over for a name that exists, or for a type that is no
// image, is released (the leak check sees it) and the table keeps its own.
TEST_F(SymbolTableTest, ImageHandedOverOnlyToANewImage)
{
    const TextureCanvas* kept = table.At(rgba)->canvas.get();
    EXPECT_EQ(table.InsertImage("pic", "IMAGE_RGBA", std::make_unique<TextureCanvas>()), rgba);
    EXPECT_EQ(table.At(rgba)->canvas.get(), kept);
    // "img" was declared without a canvas, and a later insert does not supply one either.
    EXPECT_EQ(table.InsertImage("img", "IMAGE_RGB", std::make_unique<TextureCanvas>()), rgb);
    EXPECT_EQ(table.At(rgb)->canvas, nullptr);
    const int count = table.Count();
    // "f" is a new name, so the refusal comes from the type alone, and the unchanged count shows
    // that no half-made entry stays behind.
    EXPECT_EQ(table.InsertImage("f", "FLOAT", std::make_unique<TextureCanvas>()), -1);
    EXPECT_EQ(table.Count(), count);
}

TEST_F(SymbolTableTest, StorageMatchesTheType)
{
    // 4 columns times 2 rows times 4 floats per cell makes 32 values.
    EXPECT_EQ(table.At(g4)->value.size(), 4u * 2u * 4u);
    EXPECT_EQ(table.At(g4)->width, 4);
    EXPECT_EQ(table.At(g4)->height, 2);
    EXPECT_EQ(table.At(m4)->value.size(), 16u);
    EXPECT_GE(table.At(half)->value.size(), 4u); // any four-float selector stays inside
    EXPECT_EQ(table.At(f4)->value[3], 4.0f);
    EXPECT_TRUE(table.At(sel)->selection.empty());
    EXPECT_EQ(table.At(sel)->width, 4);
    EXPECT_NE(table.At(rgba)->canvas, nullptr);
    EXPECT_EQ(table.At(rgb)->canvas, nullptr);
}

TEST(SymbolTableInsertTest, OperatorsAndRefusals)
{
    TextureScriptSymbolTable table;
    const char* ops[] = {"==", ">", "<", ">=", "<=", "!="};
    // The type codes are consecutive, 511 for "==" up to 516 for "!=", so the order of the array
    // matters.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(table.At(table.InsertSymbol(ops[k], "OP", nullptr))->type, 511 + k);
    EXPECT_EQ(table.InsertSymbol("=<", "OP", nullptr), -1);
    // Type words are case-sensitive: "float" is refused where "FLOAT" is accepted.
    EXPECT_EQ(table.InsertSymbol("x", "float", nullptr), -1);
    EXPECT_EQ(table.InsertSymbol("x", "INTEGER", nullptr), -1);
    // 100000 * 100000 cells are 10,000,000,000, more than a 32-bit int can count, so the size must
    // be refused before storage is made.
    const float huge[2] = {100000, 100000};
    EXPECT_EQ(table.InsertSymbol("g", "VECTOR4F", huge), -1);
    const float negative[2] = {-1, 3};
    EXPECT_EQ(table.InsertSymbol("s", "SELECTION", negative), -1);
    EXPECT_EQ(table.Count(), 6);
}

TEST(SymbolTableInsertTest, CopiesShareSymbols)
{
    auto table = std::make_unique<TextureScriptSymbolTable>();
    const float v[1] = {3};
    table->InsertSymbol("a", "FLOAT", v);
    // Copying the table shares the symbol objects instead of cloning them, so a value written
    // through the original at index 0 is seen through the copy.
    TextureScriptSymbolTable copy = *table;
    copy.InsertSymbol("b", "FLOAT", v);
    table->At(0)->value[0] = 5;
    table.reset(); // the copy still holds the shared symbol
    EXPECT_EQ(copy.At(0)->value[0], 5.0f);
    EXPECT_EQ(copy.Count(), 2);
}

} // namespace
