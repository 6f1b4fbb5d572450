/*
 * Checks the vector, matrix, quaternion and transform classes against results worked out by hand
 * or by a second route through the same classes. The matrices are column-major: elements 12 to 14
 * of a Matrix4 hold the translation, and a product applies its right-hand factor first. Small
 * helpers build simple matrices and compare with a tolerance, for results that pass through sines
 * and square roots; EXPECT_EQ serves values expected to come out exactly. The tests share no
 * fixture state, so they can run in any order. Several of them pin down behaviour that callers can
 * trip over, such as outputs that alias operands, a sign convention or a shared return vector.
 */
#include "core/Matrix3.h"
#include "core/Matrix4.h"
#include "core/Quaternion.h"
#include "core/Transform.h"
#include "core/Vector2.h"
#include "core/Vector3.h"
#include "core/Vector4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// As a float, kPi / 2 is not exactly a right angle, so its cosine comes out as a tiny non-zero
// number. Results of such turns therefore go through ExpectNear.
constexpr float kPi = 3.14159265358979f;
// An absolute tolerance, not one relative to the size of the value; it suits the small numbers
// used here.
constexpr float kTolerance = 1e-5f;

// A mismatch is reported at a line in this helper, not at the line of the test that called it.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares signs too: q and -q are the same rotation but fail here, so tests must expect the exact
// sign a method yields.
void ExpectNear(const Quaternion& actual, const Quaternion& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

void ExpectNear(const Matrix4& actual, const Matrix4& expected, float tolerance = kTolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

// The first three elements of column c, that is the image of axis c under the rotation part: c = 2
// reads elements 8, 9 and 10. The fourth element is left out.
Vector3 Column(const Matrix4& m, int c) { return Vector3(m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]); }

// Writes only three elements, so it relies on a default Matrix4 being the identity.
Matrix4 Translation(float x, float y, float z)
{
    Matrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

Matrix4 RotationZ(float angle)
{
    Matrix3 r;
    r.SetRotationZ(angle);
    Matrix4 m;
    m.FromMatrix3(r);
    return m;
}

// --- Vectors -----------------------------------------------------------------

TEST(Vector3Test, ArithmeticIntoOutputsThatMayBeOperands)
{
    // The output is the middle argument of Add and Sub, and Sub takes the last from the first: 1 -
    // 4 = -3, 2 - (-5) = 7, 3 - 6 = -3.
    Vector3 a(1, 2, 3), b(4, -5, 6), out;
    Vector3::Add(a, out, b);
    EXPECT_EQ(out, Vector3(5, -3, 9));
    Vector3::Sub(a, out, b);
    EXPECT_EQ(out, Vector3(-3, 7, -3));
    Vector3::Scale(a, a, 2.0f);
    EXPECT_EQ(a, Vector3(2, 4, 6));
    // Cross has to finish reading before it writes. The z result is x.x * y.y - x.y * y.x = 1; had
    // the new x component, 0, been stored in x first, it would come out as 0.
    Vector3 x(1, 0, 0), y(0, 1, 0);
    Vector3::Cross(x, x, y); // the result overwrites an operand
    EXPECT_EQ(x, Vector3(0, 0, 1));
    EXPECT_EQ(Vector3::Cross(Vector3(0, 1, 0), Vector3(1, 0, 0)), Vector3(0, 0, -1));
    EXPECT_EQ(Vector3::AddScalar(Vector3(1, 2, 3), 0.5f), Vector3(1.5f, 2.5f, 3.5f));
    // Each component is a + (b - a) * t, for example 10 + 10 * 0.25 = 12.5. The inputs are chosen
    // to be exact in binary, so no tolerance is needed.
    EXPECT_EQ(Vector3::Lerp(Vector3(0, 10, -2), Vector3(4, 20, 2), 0.25f), Vector3(1, 12.5f, -1));
    Vector3 l;
    l.SetLerp(Vector3(0, 0, 0), Vector3(2, 4, 8), 0.5f);
    EXPECT_EQ(l, Vector3(1, 2, 4));
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).Length(), 7.0f);
    EXPECT_EQ(Vector3(2, 4, 8).Divide(2.0f), Vector3(1, 2, 4));
}

TEST(Vector3Test, DegenerateLengthsAndDivisorsGiveNoNaN)
{
    Vector3 v(3, 4, 0);
    ExpectNear(v.Normalize(), Vector3(0.6f, 0.8f, 0));
    // A default Vector3 is zero; normalising it must leave it zero, not divide by its length.
    Vector3 zero;
    zero.Normalize();
    EXPECT_EQ(zero, Vector3(0, 0, 0));
    Vector3 tiny(1e-38f, 0, 0); // its squared length underflows to 0
    tiny.Normalize();
    EXPECT_TRUE(std::isfinite(tiny.x));
    // Dividing by zero is defined to give the zero vector, not infinities.
    EXPECT_EQ(Vector3(1, 2, 3).Divide(0.0f), Vector3(0, 0, 0));
    EXPECT_EQ(Vector4::Divide(Vector4(1, 2, 3, 4), 0.0f), Vector4(0, 0, 0, 0));
}

TEST(Vector3Test, MatrixOperationsOnPointsAndDirections)
{
    // 90 degrees about Z, then moved by (1, 2, 3).
    Matrix4 m = RotationZ(kPi / 2);
    m.m[12] = 1;
    m.m[13] = 2;
    m.m[14] = 3;

    Vector3 point(1, 0, 0);
    // The turn takes (1, 0, 0) to (0, 1, 0), then the translation adds (1, 2, 3).
    point.TransformPoint(m);
    ExpectNear(point, Vector3(1, 3, 3));

    Vector3 direction(1, 0, 0);
    // A direction takes the rotation only; with the translation it would end at (1, 3, 3) like the
    // point.
    direction.TransformDirection(m);
    ExpectNear(direction, Vector3(0, 1, 0));

    direction.RotateByMatrix4(m); // the inverse rotation
    ExpectNear(direction, Vector3(1, 0, 0));

    // Undoes TransformPoint in reverse order: taking off the translation gives (0, 1, 0), and
    // turning back gives (1, 0, 0).
    point.InverseTransform(m);
    ExpectNear(point, Vector3(1, 0, 0));

    Matrix3 r;
    r.SetRotationZ(kPi / 2);
    Vector3 rotated(2, 1, 5);
    rotated.Rotate(r);
    ExpectNear(rotated, Vector3(-1, 2, 5));
}

TEST(Vector2And4Test, ComponentWiseOperations)
{
    EXPECT_EQ(Vector2::Subtract(Vector2(0.75f, 0.5f), Vector2(0.5f, 0.5f)), Vector2(0.25f, 0.0f));
    Vector2 v(1.5f, -0.5f);
    // Each component is limited on its own: 1.5 drops to 1 and -0.5 rises to 0.
    v.Clamp(0.0f, 1.0f);
    EXPECT_EQ(v, Vector2(1.0f, 0.0f));
    Vector2 inside(0.25f, 0.75f);
    EXPECT_EQ(inside.Clamp(0.0f, 1.0f), Vector2(0.25f, 0.75f));

    Vector4 a(1, 2, 3, 4), b(0.5f, 0.5f, 0.5f, 0.5f), out;
    Vector4::Add(a, out, b);
    EXPECT_EQ(out, Vector4(1.5f, 2.5f, 3.5f, 4.5f));
    Vector4::Sub(a, out, b);
    EXPECT_EQ(out, Vector4(0.5f, 1.5f, 2.5f, 3.5f));
    Vector4::Divide(a, out, 4.0f);
    EXPECT_EQ(out, Vector4(0.25f, 0.5f, 0.75f, 1.0f));
}

// --- Matrices ----------------------------------------------------------------

TEST(Matrix3Test, AxisRotationsAndEulerOrder)
{
    Matrix3 r;
    r.SetRotationX(kPi / 2);
    Vector3 v(0, 1, 0);
    v.Rotate(r);
    ExpectNear(v, Vector3(0, 0, 1)); // counter-clockwise about X: Y goes to Z
    // r still holds the X rotation here, so the setter must replace the old elements rather than
    // add a turn to them.
    r.SetRotationY(kPi / 2);
    v.Set(0, 0, 1);
    v.Rotate(r);
    ExpectNear(v, Vector3(1, 0, 0)); // Z goes to X

    Matrix3 euler, z;
    euler.SetEuler(0, 0, 0.7f);
    z.SetRotationZ(0.7f);
    EXPECT_EQ(euler, z);

    // X acts first: (0, 1, 0) -> (0, 0, 1) by X, then -> (1, 0, 0) by Y.
    euler.SetEuler(kPi / 2, kPi / 2, 0);
    v.Set(0, 1, 0);
    v.Rotate(euler);
    ExpectNear(v, Vector3(1, 0, 0));

    // In A B, B acts first; the product may overwrite an operand.
    Matrix3 a, b;
    // b stretches X by 3 and the other axes by 2, which makes the order visible: scaling first
    // gives (3, 0, 0) and then (0, 3, 0), whereas turning first would end at (0, 2, 0).
    a.SetRotationZ(kPi / 2);
    b.SetScale(2.0f);
    b.m[0] = 3.0f;
    a.Multiply(a, b);
    v.Set(1, 0, 0);
    v.Rotate(a);
    ExpectNear(v, Vector3(0, 3, 0));

    // The columns are four elements apart in a Matrix4 and three in a Matrix3, so element 5 must
    // land in element 4. Copying the first nine elements straight across would put a 0 there.
    Matrix4 big = Translation(7, 8, 9);
    big.m[1] = 5.0f;
    Matrix3 part;
    part.FromMatrix4(big);
    EXPECT_EQ(part.m[1], 5.0f);
    EXPECT_EQ(part.m[4], 1.0f);
}

TEST(Matrix4Test, ProductOrderTransposeAndRotationPart)
{
    const Matrix4 move = Translation(1, 0, 0);
    const Matrix4 turn = RotationZ(kPi / 2);
    Vector3 p(1, 0, 0);
    p.TransformPoint(move * turn); // turn first, then move
    ExpectNear(p, Vector3(1, 1, 0));
    p.Set(1, 0, 0);
    // Now the move acts first: (2, 0, 0), which the turn takes to (0, 2, 0).
    p.TransformPoint(turn * move);
    ExpectNear(p, Vector3(0, 2, 0));

    Matrix4 aliased = move;
    // The argument becomes the right-hand factor, so it acts before what the matrix already held.
    aliased.MultiplyInPlace(turn);
    ExpectNear(aliased, move * turn);

    // Each element holds its own index, so the value found after the transpose names the place it
    // came from: 14 is column 3, row 2, and gets the 11 of column 2, row 3.
    Matrix4 t;
    for (int i = 0; i < 16; ++i)
        t.m[i] = float(i);
    t.Transpose();
    EXPECT_EQ(t.m[1], 4.0f);
    EXPECT_EQ(t.m[4], 1.0f);
    EXPECT_EQ(t.m[14], 11.0f);
    EXPECT_EQ(t.m[15], 15.0f);

    Matrix3 r;
    r.SetRotationX(0.5f);
    // SetRotation keeps the translation, while FromMatrix3 rebuilds the whole matrix and clears
    // it.
    Matrix4 kept = Translation(4, 5, 6);
    kept.SetRotation(r);
    EXPECT_EQ(kept.m[12], 4.0f);
    EXPECT_EQ(kept.m[15], 1.0f);
    EXPECT_FLOAT_EQ(kept.m[5], std::cos(0.5f));
    kept.FromMatrix3(r);
    EXPECT_EQ(kept.m[12], 0.0f);
}

TEST(Matrix4Test, InvertAffine)
{
    Matrix4 translation = Translation(1, 2, 3);
    translation.InvertAffine();
    ExpectNear(translation, Translation(-1, -2, -3));

    // Rotation, uneven scale and translation: M times its inverse is I.
    Matrix3 r, s;
    // With the columns scaled by 2, 2 and 0.5, the transpose of the 3x3 part is no longer its
    // inverse, so a shortcut meant for pure rotations would fail here.
    r.SetEuler(0.3f, -1.1f, 2.0f);
    s.SetScale(2.0f);
    s.m[8] = 0.5f;
    r.MultiplyInPlace(s);
    Matrix4 m;
    m.FromMatrix3(r);
    m.m[12] = 5;
    m.m[13] = -6;
    m.m[14] = 7;
    Matrix4 inverse = m;
    inverse.InvertAffine();
    ExpectNear(m * inverse, Matrix4());

    Matrix4 singular = Translation(1, 2, 3);
    // The zero column makes the determinant 0. There is no inverse, and the matrix must stay as it
    // was.
    singular.m[4] = singular.m[5] = singular.m[6] = 0.0f; // a zero column
    const Matrix4 before = singular;
    singular.InvertAffine();
    EXPECT_EQ(singular, before);
}

// --- Quaternions -------------------------------------------------------------

TEST(QuaternionTest, ToMatrixWritesOnlyTheRotationPart)
{
    Matrix4 m = Translation(4, 5, 6);
    // A wrong diagonal element shows that ToMatrix overwrites the rotation part, while the
    // translation around it survives.
    m.m[0] = 9.0f;
    Quaternion().ToMatrix(m);
    EXPECT_EQ(m, Translation(4, 5, 6));

    // FromEuler and ToMatrix agree with SetEuler.
    Quaternion q;
    q.FromEuler(Vector3(0.3f, -0.4f, 1.2f));
    q.ToMatrix(m);
    Matrix3 r;
    r.SetEuler(0.3f, -0.4f, 1.2f);
    Matrix4 expected = Translation(4, 5, 6);
    expected.SetRotation(r);
    ExpectNear(m, expected);
}

TEST(QuaternionTest, FromEulerAboutZ)
{
    Quaternion q;
    // A quaternion holds the sine and cosine of half the angle: 90 degrees gives sin 45 = cos 45 =
    // 0.7071068, and 0.8 radians below uses 0.4.
    q.FromEuler(Vector3(0, 0, kPi / 2));
    ExpectNear(q, Quaternion(0, 0, 0.7071068f, 0.7071068f));
    q.FromEuler(Vector3(0.8f, 0, 0));
    ExpectNear(q, Quaternion(std::sin(0.4f), 0, 0, std::cos(0.4f)));
}

TEST(QuaternionTest, FromMatrixKeepsItsConvention)
{
    Matrix3 m;
    m.SetRotationZ(kPi / 2);
    Quaternion q;
    // FromMatrix gives the conjugate of what FromEuler gives for the same turn: z is negative here
    // and positive there. Code that mixes the two must allow for it.
    q.FromMatrix(m);
    ExpectNear(q, Quaternion(0, 0, -0.7071068f, 0.7071068f));

    // 180 degrees about X: the trace branch is not taken.
    Matrix3 flip;
    flip.SetScale(1.0f);
    // The diagonal 1, -1, -1 has trace -1, which means w = 0. A formula that divides by w cannot
    // be used, so x has to be found from the diagonal.
    flip.m[4] = flip.m[8] = -1.0f;
    q.FromMatrix(flip);
    ExpectNear(q, Quaternion(1, 0, 0, 0));

    // Round trip: reading back the matrix of q gives q's conjugate.
    Quaternion original;
    original.FromEuler(Vector3(0.3f, 0.2f, -0.9f));
    Matrix4 full;
    original.ToMatrix(full);
    Matrix3 part;
    part.FromMatrix4(full);
    q.FromMatrix(part);
    ExpectNear(q, Quaternion(-original.x, -original.y, -original.z, original.w));

    q.FromMatrix(Matrix3());
    ExpectNear(q, Quaternion(0, 0, 0, 1));
}

TEST(QuaternionTest, SlerpEndsMidpointAndShortWay)
{
    const Quaternion identity;
    // The dot product with the identity is 0.707, low enough for the spherical branch. A plain
    // average would give z = 0.354 instead of the 0.383 expected at the midpoint.
    const Quaternion quarterZ(0, 0, 0.7071068f, 0.7071068f); // 90 degrees about Z
    ExpectNear(Quaternion::Slerp(identity, quarterZ, 0.0f), identity);
    ExpectNear(Quaternion::Slerp(identity, quarterZ, 1.0f), quarterZ);
    const Quaternion eighthZ(0, 0, 0.3826834f, 0.9238795f);
    ExpectNear(Quaternion::Slerp(identity, quarterZ, 0.5f), eighthZ);
    // -b is the same rotation; the short way gives the same midpoint.
    ExpectNear(Quaternion::Slerp(identity, Quaternion::Scale(quarterZ, -1.0f), 0.5f), eighthZ);

    // A unit quaternion, as 0.01 + 0.49 + 0.01 + 0.49 = 1. Blending it with itself makes the angle
    // 0, where the spherical formula would divide by sin 0. Against its negation the result must
    // be q even at t = 1, because the second operand is flipped.
    const Quaternion q(0.1f, 0.7f, -0.1f, 0.7f);
    for (float t : {0.0f, 0.3f, 1.0f}) {
        ExpectNear(Quaternion::Slerp(q, q, t), q);
        ExpectNear(Quaternion::Slerp(q, Quaternion(-q.x, -q.y, -q.z, -q.w), t), q);
    }
}

TEST(QuaternionTest, SlerpBlendsCloseRotationsLinearlyWithoutNormalising)
{
    // 20 degrees apart: dot = cos(10 degrees) > 0.9, so the linear branch.
    const Quaternion a;
    const Quaternion b(0, 0, std::sin(10.0f * kPi / 180), std::cos(10.0f * kPi / 180));
    // The average of the two: z = 0.1736482 / 2 and w = (1 + 0.9848078) / 2. Its length is cos(5
    // degrees) = 0.9961947, so a caller that needs a unit quaternion must normalise the result.
    const Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
    ExpectNear(mid, Quaternion(0, 0, 0.0868241f, 0.9924039f));
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(mid, mid)), 0.9961947f, 1e-5f);
}

// --- Transform ---------------------------------------------------------------

struct RotationCase {
    const char* name;
    int axis; // 0 X, 1 Y, 2 Z
    bool global;
};

class TransformRotationTest : public ::testing::TestWithParam<RotationCase> {};

// Each rotation on an already turned transform equals the matching product:
// R x R_axis for the own axis, R_axis x R for the parent's.
TEST_P(TransformRotationTest, MatchesTheProductAndKeepsThePosition)
{
    const RotationCase& c = GetParam();
    Transform t;
    // GetMatrix gives access to the transform's own matrix, so this sets its rotation in place.
    t.GetMatrix().SetRotation([] {
        Matrix3 r;
        r.SetEuler(0.4f, -0.3f, 1.1f);
        return r;
    }());
    t.SetPosition(Vector3(1, 2, 3));
    // Taken before the rotation under test, since that changes the matrix the expected product
    // starts from.
    Matrix3 start;
    start.FromMatrix4(t.GetMatrix());

    const float angle = 0.6f;
    Matrix3 axis;
    if (c.axis == 0)
        axis.SetRotationX(angle);
    else if (c.axis == 1)
        axis.SetRotationY(angle);
    else
        axis.SetRotationZ(angle);
    const Matrix3 expected = c.global ? axis * start : start * axis;

    if (c.global) {
        if (c.axis == 0) t.GlobalRotateX(angle);
        if (c.axis == 1) t.GlobalRotateY(angle);
        if (c.axis == 2) t.GlobalRotateZ(angle);
    } else {
        if (c.axis == 0) t.RotateX(angle);
        if (c.axis == 1) t.RotateY(angle);
        if (c.axis == 2) t.RotateZ(angle);
    }
    Matrix3 result;
    result.FromMatrix4(t.GetMatrix());
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(result.m[i], expected.m[i], kTolerance) << "element " << i;
    // Global rotations use the parent's axes but turn the object on the spot. Multiplying the
    // whole matrix from the left would also swing the position around the parent's origin.
    EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(t.GetMatrix().m[15], 1.0f);
}

INSTANTIATE_TEST_SUITE_P(AllAxes, TransformRotationTest,
                         ::testing::Values(RotationCase{"OwnX", 0, false}, RotationCase{"OwnY", 1, false},
                                           RotationCase{"OwnZ", 2, false}, RotationCase{"GlobalX", 0, true},
                                           RotationCase{"GlobalY", 1, true}, RotationCase{"GlobalZ", 2, true}),
                         [](const ::testing::TestParamInfo<RotationCase>& info) { return info.param.name; });

TEST(TransformTest, OwnAxisAgainstParentAxis)
{
    // Turned 90 degrees about X, the object's Z axis is the parent's -Y.
    Transform own;
    own.RotateX(kPi / 2);
    ExpectNear(Column(own.GetMatrix(), 2), Vector3(0, -1, 0));
    // Copied before the second turn, so both objects start from the same orientation and differ
    // only in whose Z axis they use.
    Transform global = own;

    own.RotateZ(kPi / 2); // about the object's Z (the parent's -Y)
    ExpectNear(Column(own.GetMatrix(), 0), Vector3(0, 0, 1));
    ExpectNear(Column(own.GetMatrix(), 1), Vector3(-1, 0, 0));
    ExpectNear(Column(own.GetMatrix(), 2), Vector3(0, -1, 0));

    global.GlobalRotateZ(kPi / 2); // about the parent's Z
    ExpectNear(Column(global.GetMatrix(), 0), Vector3(0, 1, 0));
    ExpectNear(Column(global.GetMatrix(), 1), Vector3(0, 0, 1));
    ExpectNear(Column(global.GetMatrix(), 2), Vector3(1, 0, 0));
}

TEST(TransformTest, TranslationFollowsTheOwnAxes)
{
    Transform t;
    t.SetPosition(Vector3(1, 1, 1));
    t.RotateZ(kPi / 2);
    t.TranslateX(2.0f); // own X is the parent's Y
    ExpectNear(t.GetPosition(), Vector3(1, 3, 1));
    t.TranslateY(1.0f); // own Y is the parent's -X
    ExpectNear(t.GetPosition(), Vector3(0, 3, 1));
    t.TranslateZ(-1.0f);
    ExpectNear(t.GetPosition(), Vector3(0, 3, 0));

    Matrix3 doubled;
    doubled.SetScale(2.0f);
    // Replaces the 90 degree turn by a scale of 2, so own X is the parent's X again and a step of
    // 1 moves the position by 2.
    t.GetMatrix().SetRotation(doubled);
    t.TranslateX(1.0f); // scaled with the rotation part
    ExpectNear(t.GetPosition(), Vector3(2, 3, 0));
}

TEST(TransformTest, StaticPositionIsOneSharedVector)
{
    Transform a, b;
    a.SetPosition(Vector3(1, 2, 3));
    b.SetPosition(Vector3(4, 5, 6));
    // The call fills a vector common to all transforms and returns its address. After the second
    // call the first pointer reads b's position, so a caller must copy the value before the next
    // call.
    Vector3* first = a.GetPositionStatic();
    Vector3* second = b.GetPositionStatic();
    EXPECT_EQ(first, second);
    EXPECT_EQ(*first, Vector3(4, 5, 6));
    Vector3 out;
    a.GetPosition(out);
    EXPECT_EQ(out, Vector3(1, 2, 3));
}

} // namespace
