/*
 * Converts one brick between the named values of its XML element and a 4x4 matrix, and makes a
 * live brick from them. Bind ties the keys to the fields, ToMatrix and FromMatrix share one index
 * table so that both directions stay in step, and CreateBrick goes through ToMatrix.
 */
#include "game/BrickRecord.h"

#include "game/Brick.h"
#include "game/Game.h"

namespace {
// The record's rotation element i sits at this element of the brick's matrix.
const int kMatrixElement[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
const char* const kRotationKeys[9] = {"r00", "r01", "r02", "r10", "r11", "r12", "r20", "r21", "r22"};
} // namespace

BrickRecord::BrickRecord() : XMLSerializable("brick")
{
    Bind();
}

BrickRecord::BrickRecord(const BrickRecord& other) : XMLSerializable(other)
{
    // Binds this object's own fields first. The values then come through operator=, which names
    // each field, so a new field needs a line there as well as in Bind.
    Bind();
    *this = other;
}

BrickRecord& BrickRecord::operator=(const BrickRecord& other)
{
    XMLSerializable::operator=(other);
    x = other.x;
    y = other.y;
    z = other.z;
    rotation = other.rotation;
    group = other.group;
    type = other.type;
    dropitem = other.dropitem;
    explode = other.explode;
    return *this;
}

void BrickRecord::Bind()
{
    AddFloat("x", &x, 0.0f);
    AddFloat("y", &y, 0.0f);
    AddFloat("z", &z, 0.0f);
    // Missing rotation keys read 0 as the file format has always had it;
    // every file the editor writes carries all nine.
    for (int i = 0; i < 9; ++i)
        AddFloat(kRotationKeys[i], &rotation.m[i], 0.0f);
    AddInt("group", &group, 0);
    AddInt("type", &type, 0);
    AddString("dropitem", &dropitem, "");
    AddBool("explode", &explode, false);
}

Matrix4 BrickRecord::ToMatrix() const
{
    Matrix4 matrix;
    // Elements 3, 7, 11 and 15 are not written below and keep the identity's values.
    matrix.SetIdentity();
    for (int i = 0; i < 9; ++i)
        matrix.m[kMatrixElement[i]] = rotation.m[i];
    matrix.m[12] = x;
    matrix.m[13] = y;
    matrix.m[14] = z;
    return matrix;
}

void BrickRecord::FromMatrix(const Matrix4& matrix)
{
    for (int i = 0; i < 9; ++i)
        rotation.m[i] = matrix.m[kMatrixElement[i]];
    x = matrix.m[12];
    y = matrix.m[13];
    z = matrix.m[14];
}

Brick* BrickRecord::CreateBrick(Game* game) const
{
    if (!game)
        return nullptr;
    return Brick::Create(&game->description, ToMatrix(), type, dropitem, group);
}
