/*
 * Holds one keyframe and keeps its rotation in two forms, a quaternion that is saved and a matrix
 * that is not. Bind registers the addresses of this object's own members, so both constructors
 * call it, while assignment only copies values. After a read the matrix is made again from the
 * quaternion.
 */
#include "game/AnimationKey.h"

#include <cmath>

AnimationKey::AnimationKey() : XMLSerializable("key")
{
    Bind();
    rotation.SetIdentity();
    Quaternion q;
    q.FromMatrix(rotation);
    qx = q.x;
    qy = q.y;
    qz = q.z;
    qw = q.w;
}

AnimationKey::AnimationKey(const AnimationKey& other) : XMLSerializable(other)
{
    Bind();
    CopyValues(other);
}

AnimationKey& AnimationKey::operator=(const AnimationKey& other)
{
    XMLSerializable::operator=(other);
    CopyValues(other);
    return *this;
}

void AnimationKey::Bind()
{
    AddFloat("m_time", &m_time, 0.0f);
    AddFloat("x", &x, 0.0f);
    AddFloat("y", &y, 0.0f);
    AddFloat("z", &z, 0.0f);
    AddFloat("yaw", &yaw, 0.0f);
    AddFloat("pitch", &pitch, 0.0f);
    AddFloat("roll", &roll, 0.0f);
    AddFloat("qx", &qx, 0.0f);
    AddFloat("qy", &qy, 0.0f);
    AddFloat("qz", &qz, 0.0f);
    AddFloat("qw", &qw, 0.0f);
}

// A member added to the class has to be copied here too, or copies lose it.
void AnimationKey::CopyValues(const AnimationKey& other)
{
    m_time = other.m_time;
    x = other.x;
    y = other.y;
    z = other.z;
    yaw = other.yaw;
    pitch = other.pitch;
    roll = other.roll;
    qx = other.qx;
    qy = other.qy;
    qz = other.qz;
    qw = other.qw;
    rotation = other.rotation;
}

void AnimationKey::ReadAll(const XMLNode* node)
{
    XMLSerializable::ReadAll(node);
    RotationFromQuaternion();
}

void AnimationKey::RotationFromQuaternion()
{
    // Any scale is accepted: (0, 0, 3, 4) has length 5 and becomes (0, 0, -0.6, 0.8) below.
    const float length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // The negated test also sends a NaN length to the identity.
    if (!(length > 0.0f)) {
        rotation.SetIdentity();
        return;
    }
    // FromMatrix reads a matrix as the conjugate of the quaternion whose
    // ToMatrix it is, so the matrix of q is the matrix of q's conjugate.
    const Quaternion q(-qx / length, -qy / length, -qz / length, qw / length);
    Matrix4 m;
    m.SetIdentity();
    q.ToMatrix(m);
    rotation.FromMatrix4(m);
}
