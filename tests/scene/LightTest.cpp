/*
 * Checks how a light description becomes a record, how far the light reaches, and what it hands to
 * the render list. The file tests pass their text through the fixture's Load, which writes it and
 * gives the path to Light::Load; the range tests set the attenuation directly. A light's position
 * is read through a matrix pointer kept in its record, so the drawing test updates the root before
 * it compares positions.
 */
#include "EffectFiles.h"
#include "render/Camera.h"
#include "render/RenderList.h"
#include "scene/Light.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LightTest : public EffectFiles {
protected:
    std::unique_ptr<Light> Load(const std::string& text) { return Light::Load(Write("l.light", text).c_str()); }
};

// An attenuation and the range it should give, which is a multiple of 0.001.
struct RangeCase {
    float attenuation;
    float range;
};

class LightRangeTest : public ::testing::TestWithParam<RangeCase> {};

// The expected ranges fit a brightness of 1 / (attenuation x distance squared) tried in steps of
// 0.001. For 0.1, a distance of 14.142 gives 0.1 x 199.996, just under 20, and 14.143 gives just
// over 20, so the brightness has reached 1/20. For 5 the exact answer would be 2, and the expected
// value lies one step further.
TEST_P(LightRangeTest, RangeIsTheFirstStepWhereTheLightFallsTo5Percent)
{
    Light light;
    light.SetAttenuation(GetParam().attenuation);
    EXPECT_NEAR(light.Record().Range(), GetParam().range, 1e-4f);
    EXPECT_FLOAT_EQ(light.Record().attenuation, GetParam().attenuation);
    // SetAttenuation has to renew the node's sphere together with the range, or the node's bounds
    // would no longer match the reach of its light.
    EXPECT_FLOAT_EQ(light.GetLocalSphere().radius, light.Record().Range());
}

INSTANTIATE_TEST_SUITE_P(Attenuations, LightRangeTest,
                         ::testing::Values(RangeCase{0.1f, 14.143f}, RangeCase{20.0f, 1.0f}, RangeCase{0.2f, 10.0f},
                                           RangeCase{5.0f, 2.001f},
                                           // A negative attenuation stops at the first step.
                                           RangeCase{-1.0f, 0.001f},
                                           // No attenuation, or one too small to matter, ends at the cap.
                                           RangeCase{0.0f, Light::kMaxRangeSteps * 0.001f},
                                           RangeCase{1e-12f, Light::kMaxRangeSteps * 0.001f}));

TEST_F(LightTest, AnEmptyFileGivesABlackDirectionalLight)
{
    auto light = Load("LIGHT_BEGIN LIGHT_END");
    ASSERT_TRUE(light);
    const LightRecord& r = light->Record();
    EXPECT_EQ(r.type, LightRecord::Directional);
    // The same range as for an attenuation of 0.1 in the table above, which is therefore the
    // default.
    EXPECT_NEAR(r.Range(), 14.143f, 1e-4f);
    EXPECT_EQ(r.diffuse.x, 0.0f);
    EXPECT_EQ(r.ambient.w, 0.0f);
    EXPECT_EQ(r.ownerMatrix, &light->GetWorldMatrix());
    EXPECT_TRUE(light->IsOn());
}

TEST_F(LightTest, KeysFillTheRecord)
{
    auto light = Load("light_begin TYPE Spot AMBIENT_COLOR 51 0 255 diffuse_color 255,255,255\n"
                      "SPECULAR_COLOR 0 102 0 ATTENUATION 20 EXPONENT 3 CUTOFF 45 LIGHT_END");
    ASSERT_TRUE(light);
    const LightRecord& r = light->Record();
    EXPECT_EQ(r.type, LightRecord::Spot);
    // File colours run from 0 to 255 and are stored from 0 to 1: 51 / 255 = 0.2 and, for the
    // specular green, 102 / 255 = 0.4. The file gives three numbers; the fourth component becomes
    // 1 once the key is present, while it stays 0 in the empty file.
    EXPECT_FLOAT_EQ(r.ambient.x, 0.2f);
    EXPECT_FLOAT_EQ(r.ambient.z, 1.0f);
    EXPECT_FLOAT_EQ(r.ambient.w, 1.0f);
    EXPECT_FLOAT_EQ(r.diffuse.y, 1.0f);
    EXPECT_FLOAT_EQ(r.specular.y, 0.4f);
    EXPECT_NEAR(r.Range(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(r.exponent, 3.0f);
    EXPECT_FLOAT_EQ(r.cutoff, 45.0f);
}

struct TypeCase {
    const char* word;
    int type;
};

class LightTypeTest : public LightTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(LightTypeTest, TypeWordsAreMatchedExactly)
{
    auto light = Load(std::string("LIGHT_BEGIN TYPE ") + GetParam().word + " LIGHT_END");
    ASSERT_TRUE(light);
    EXPECT_EQ(light->Record().type, GetParam().type);
}

// A word that does not match is no error. "spot" and "POINT" load and leave the light directional,
// although keys such as light_begin are taken in lower case.
INSTANTIATE_TEST_SUITE_P(Words, LightTypeTest,
                         ::testing::Values(TypeCase{"Dir", LightRecord::Directional},
                                           TypeCase{"Point", LightRecord::Point}, TypeCase{"Spot", LightRecord::Spot},
                                           TypeCase{"spot", LightRecord::Directional},
                                           TypeCase{"POINT", LightRecord::Directional}));

class MalformedLightTest : public LightTest, public ::testing::WithParamInterface<const char*> {};

// Null is the caller's one sign of a malformed file, because the log stays empty.
TEST_P(MalformedLightTest, GivesNullWithoutALogLine)
{
    EXPECT_FALSE(Load(GetParam()));
    EXPECT_EQ(LogText(), "");
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedLightTest,
                         ::testing::Values("", "LIGHT_END", "LIGHT_BEGIN TYPE Point", "LIGHT_BEGIN BRIGHT 3 LIGHT_END",
                                           "SHADER_BEGIN LIGHT_END"));

TEST_F(LightTest, MissingFileGivesNull) { EXPECT_EQ(Light::Load((m_user / "absent.light").c_str()), nullptr); }

// Drawing happens through the render list; the camera looks down -z from the
// origin, so the light is in view.
TEST_F(LightTest, ADrawnLightSubmitsItsRecordAtItsWorldPositionWhileOn)
{
    Camera camera;
    SceneNode root;
    root.SetPosition(Vector3(0, 0, -20));
    Light* light = root.AddChild(std::make_unique<Light>());
    light->SetPosition(Vector3(1, 2, 3));
    // A child widens the light's world sphere, not the position it lights from.
    SceneNode* child = light->AddChild(std::make_unique<SceneNode>());
    child->SetPosition(Vector3(30, 0, 0));
    child->SetLocalSphere(Sphere(Vector3(), 5));
    root.Update(0);

    RenderList list;
    light->Draw(&camera, &list);
    ASSERT_EQ(list.PendingLights().size(), 1u);
    // The list holds a pointer to the light's own record, not a copy, so the light must outlive
    // the use of the list.
    EXPECT_EQ(list.PendingLights()[0], &light->Record());
    // The root's -20 plus the light's 3 gives z = -17; the child at x = 30 has no part in it.
    EXPECT_EQ(light->Record().Position(), Vector3(1, 2, -17));

    // The root moves while the light is still on, and the light is switched off afterwards. Once
    // on again it is drawn without another update, and its z is -30 + 3 = -27.
    root.SetPosition(Vector3(0, 0, -30));
    root.Update(0);
    light->SetOn(false);
    RenderList off;
    light->Draw(&camera, &off);
    EXPECT_TRUE(off.PendingLights().empty());
    light->SetOn(true);
    light->Draw(&camera, &off);
    EXPECT_EQ(light->Record().Position(), Vector3(1, 2, -27));
}

TEST_F(LightTest, ACopyLightsFromItsOwnWorldMatrix)
{
    auto light = Load("LIGHT_BEGIN TYPE Point ATTENUATION 0.2 LIGHT_END");
    ASSERT_TRUE(light);
    light->SetOn(false);
    // A plain copy of the members would leave the new record pointing at the source's matrix. The
    // switch state is carried over, so a copy of a light that is off starts off.
    Light copy(*light);
    EXPECT_EQ(copy.Record().ownerMatrix, &copy.GetWorldMatrix());
    EXPECT_EQ(copy.Record().type, LightRecord::Point);
    EXPECT_FLOAT_EQ(copy.Record().Range(), light->Record().Range());
    EXPECT_FALSE(copy.IsOn());
}

} // namespace
