/*
 * Checks a table of named shader variables directly through InsertSymbol, Values, Lookup and
 * Share. InsertSymbol answers with an index, or -1 when it refuses, and that index is what Values
 * takes; Lookup turns a name with an optional component into the same index. The tests need
 * neither a window nor a script.
 */
#include "render/ScriptSymbolTable.h"
#include "texscript/ShaderScriptSymbols.h"
#include "texscript/TextureScriptSymbol.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ShaderScriptSymbolsTest, SharedTablesReferToTheSameSymbolsAndOutliveEachOther)
{
    auto base = std::make_unique<ShaderScriptSymbols>();
    const float colour[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    ASSERT_EQ(base->InsertSymbol("colour", "FLOAT4", colour), 0);
    // Share hands over a new table that the caller owns; the 0.9 written through one is read
    // through the other.
    std::unique_ptr<ScriptSymbolTable> variant(base->Share());
    ASSERT_EQ(variant->Count(), 1);
    (*base->Values(0))[2] = 0.9f;
    EXPECT_EQ((*variant->Values(0))[2], 0.9f);
    // Each table is deleted on its own; the symbols live on in the other.
    base.reset();
    EXPECT_EQ((*variant->Values(0))[3], 0.4f);
    int index, component, type, width;
    ASSERT_TRUE(variant->Lookup("colour.b", index, component, type, width));
    EXPECT_EQ(index, 0);
    // Components count from 0 in the order r, g, b, a, so b is 2.
    EXPECT_EQ(component, 2);
}

TEST(ShaderScriptSymbolsTest, EveryScalarAndVectorHoldsFourFloats)
{
    ShaderScriptSymbols table;
    const float one = 2.0f;
    // A grid's initial values are its width and height, here one element of four floats.
    const float gridOfOne[2] = {1, 1};
    const int f = table.InsertSymbol("f", "FLOAT", &one);
    const int v = table.InsertSymbol("v", "VECTOR4F", gridOfOne);
    ASSERT_GE(f, 0);
    ASSERT_GE(v, 0);
    ASSERT_NE(table.Values(f), nullptr);
    EXPECT_GE(table.Values(f)->size(), 4u);
    EXPECT_EQ((*table.Values(f))[0], 2.0f);
    ASSERT_NE(table.Values(v), nullptr);
    EXPECT_GE(table.Values(v)->size(), 4u);
    // An existing name keeps its symbol.
    EXPECT_EQ(table.InsertSymbol("f", "FLOAT4", nullptr), f);
    EXPECT_EQ(table.Count(), 2);
}

TEST(ShaderScriptSymbolsTest, RefusesImagesUnknownTypesAndIndicesOutside)
{
    ShaderScriptSymbols table;
    const float values[4] = {1, 2, 3, 4};
    EXPECT_EQ(table.InsertSymbol("img", "IMAGE_RGB", values), -1);
    EXPECT_EQ(table.InsertSymbol("img", "IMAGE_RGBA", values), -1);
    // Type names are matched with their case: FLOAT is known, float is not.
    EXPECT_EQ(table.InsertSymbol("x", "float", values), -1);
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.Values(0), nullptr);
    EXPECT_EQ(table.Values(-1), nullptr);
    // A grid of no elements has no four floats to copy.
    const float empty[2] = {0, 0};
    const int g = table.InsertSymbol("g", "VECTOR4F", empty);
    ASSERT_GE(g, 0);
    EXPECT_EQ(table.Values(g), nullptr);
    int index, component, type, width;
    EXPECT_FALSE(table.Lookup("nothing", index, component, type, width));
}
