#pragma once
#include "core/Matrix3.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "core/XMLSerializable.h"

// One keyframe of an animation: where the animated group stands at the end
// of a segment and how long that segment takes.
class AnimationKey : public XMLSerializable {
public:
    // Every value 0, the identity matrix and its quaternion (0, 0, 0, 1).
    AnimationKey();
    AnimationKey(const AnimationKey& other);
    AnimationKey& operator=(const AnimationKey& other);
    ~AnimationKey() override = default;

    Vector3 GetPosition() const { return Vector3(x, y, z); }
    // (yaw, pitch, roll).
    Vector3 GetAngles() const { return Vector3(yaw, pitch, roll); }
    Quaternion GetRotation() const { return Quaternion(qx, qy, qz, qw); }

    // Reads the values, then gives the matrix the rotation the quaternion
    // read holds, so that a loaded key is turned further from where it
    // stands and not from no rotation.
    void ReadAll(const XMLNode* node) override;
    // The matrix whose quaternion (Quaternion::FromMatrix) is qx to qw; the
    // identity for a zero quaternion.
    void RotationFromQuaternion();

    // Seconds to travel from the previous key to this one; the first key's
    // time closes the loop from the last key back to the first.
    float m_time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Extra turns in radians, applied after the quaternion.
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    float qx = 0.0f;
    float qy = 0.0f;
    float qz = 0.0f;
    // A key read without "qw" gets 0 here, like every other key: the editor
    // always writes all four components, and a key with none of them still
    // turns by nothing (a zero quaternion gives the identity rotation).
    float qw = 0.0f;
    // The editor's matrix form of the rotation; kept and copied, never
    // saved, and made again from the quaternion when the key is read.
    Matrix3 rotation;

private:
    void Bind();
    void CopyValues(const AnimationKey& other);
};
