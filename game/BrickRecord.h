#pragma once
#include "core/Matrix3.h"
#include "core/Matrix4.h"
#include "core/String.h"
#include "core/XMLSerializable.h"

class Brick;
class Game;

// The file form of one brick: position, rotation part, group, type, drop
// item and explosion flag. Element "brick".
class BrickRecord : public XMLSerializable {
public:
    BrickRecord();
    BrickRecord(const BrickRecord& other);
    BrickRecord& operator=(const BrickRecord& other);
    ~BrickRecord() override = default;

    // Identity, with elements 0-2, 4-6 and 8-10 from the rotation rows
    // r00..r22 and elements 12-14 from x, y, z.
    Matrix4 ToMatrix() const;
    // The same elements the other way.
    void FromMatrix(const Matrix4& matrix);

    // Takes a brick from the game's brick pool, made from this record; null
    // when the pool has no free brick.
    Brick* CreateBrick(Game* game) const;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Element i is the key r<i/3><i%3>: r00 r01 r02 r10 ... r22.
    Matrix3 rotation;
    int group = 0;
    int type = 0;
    String dropitem;
    bool explode = false;

private:
    void Bind();
};
