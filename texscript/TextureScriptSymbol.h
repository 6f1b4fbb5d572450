#pragma once
#include "core/String.h"
#include "texscript/TextureCanvas.h"
#include <memory>
#include <vector>

// One named, typed value of texture scripts: an image with its canvas, a
// scalar, vector, grid, texel selection, matrix or comparison operator.
struct TextureScriptSymbol {
    enum Type {
        IMAGE_RGB = 0,
        IMAGE_RGBA = 1,
        FLOAT = 2,
        FLOAT2 = 3,
        FLOAT3 = 4,
        FLOAT4 = 5,
        VECTOR2F = 6,
        VECTOR3F = 7,
        VECTOR4F = 8,
        SELECTION = 9,
        MATRIX3X3 = 10,
        MATRIX4X4 = 11,
        VECTOR1F = 12,
        OP_EQUAL = 511,
        OP_GREATER = 512,
        OP_LESS = 513,
        OP_GREATER_EQUAL = 514,
        OP_LESS_EQUAL = 515,
        OP_NOT_EQUAL = 516,
    };
    // Scalars, vectors and the texel register of images keep at least this
    // many floats, so any selector of four floats stays inside them.
    static constexpr int kMinFloats = 4;

    bool IsImage() const { return type == IMAGE_RGB || type == IMAGE_RGBA; }
    bool IsGrid() const { return type == VECTOR1F || (type >= VECTOR2F && type <= VECTOR4F); }
    bool IsOperator() const { return type >= OP_EQUAL && type <= OP_NOT_EQUAL; }
    // Floats per grid element; 0 for every other type.
    int ElementWidth() const;

    String name;
    int type = FLOAT;
    std::vector<float> value;
    std::vector<int> selection; // texel indices of a SELECTION
    std::unique_ptr<TextureCanvas> canvas; // images only; null until made
    String fileName;
    int height = 0; // grid dimension B
    int width = 0;  // grid dimension A
};
