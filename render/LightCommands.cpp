/*
 * Loads and executes the fixed-function lighting commands. The loaders append a command's
 * arguments to the list; the Do functions read them from offset 1 on, change OpenGL state and
 * advance pc past the command, by two words for a single argument and by five for a colour. A
 * light number indexes the lights of the item being drawn, and EnableLight uses the OpenGL light
 * of the same number. That light stays enabled after the command, until DisableLight or other code
 * turns it off.
 */
#include "render/LightCommands.h"

#include "core/Tokenizer.h"
#include "render/Camera.h"
#include "render/CommandFamily.h"
#include "render/CommandList.h"
#include "render/LightRecord.h"
#include "render/MeshInstance.h"
#include "render/OGL.h"
#include "render/TextureCommands.h"

#include <cstring>

namespace {

// OpenGL's fixed-function lights; a light index beyond them (or beyond the
// item's lights) does nothing.
constexpr int kGlLights = 8;

// Light n of the item when OpenGL has a light of that number too.
const LightRecord* LightOf(const MeshInstance* item, int n)
{
    if (!item || n < 0 || n >= kGlLights)
        return nullptr;
    return item->variables.GetLight(n);
}

// Relies on x, y, z and w lying next to each other in Vector4, since OpenGL reads four floats from
// this pointer.
const GLfloat* Floats(const Vector4& v) { return &v.x; }

void DoEnableLight(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    const int n = list.IntArg(pc, 1);
    // Advanced before the light is looked up, so that a missing light still skips the whole
    // command.
    pc += 2;
    const LightRecord* light = LightOf(item, n);
    if (!light)
        return;
    const GLenum id = GLenum(GL_LIGHT0 + n);
    glLightfv(id, GL_AMBIENT, Floats(light->ambient));
    glLightfv(id, GL_DIFFUSE, Floats(light->diffuse));
    glLightfv(id, GL_SPECULAR, Floats(light->specular));
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    // OpenGL transforms a light's position and spot direction by the modelview matrix current at
    // the time of the call. The view matrix times the owner's matrix therefore has to be in place
    // first, which lets the code below describe the light in its owner's space.
    const Camera* camera = rnd::OGL::GetInstance().GetCamera();
    if (camera)
        glLoadMatrixf(camera->GetViewMatrix().Data());
    else
        glLoadIdentity();
    if (light->ownerMatrix)
        glMultMatrixf(light->ownerMatrix->Data());
    GLfloat position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (light->type == LightRecord::Point) {
        // With the other two factors at 0 the light fades as 1 / (attenuation * distance squared):
        // for 0.01 that is 1 at distance 10 and 0.25 at distance 20.
        glLightf(id, GL_CONSTANT_ATTENUATION, 0.0f);
        glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
        glLightf(id, GL_QUADRATIC_ATTENUATION, light->attenuation);
    } else if (light->type == LightRecord::Spot) {
        const GLfloat direction[4] = {0.0f, 0.0f, -1.0f, 1.0f};
        glLightf(id, GL_SPOT_EXPONENT, light->exponent);
        glLightf(id, GL_SPOT_CUTOFF, light->cutoff);
        glLightfv(id, GL_SPOT_DIRECTION, direction);
    } else {
        // With w = 0 OpenGL takes this as the direction towards the light. It shines along the
        // owner's -Z, as the spot does, and the owner's translation has no effect.
        position[2] = 1.0f;
        position[3] = 0.0f;
    }
    glLightfv(id, GL_POSITION, position);
    glEnable(id);
    glPopMatrix();
}
void DoDisableLight(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    const int n = list.IntArg(pc, 1);
    pc += 2;
    if (n >= 0 && n < kGlLights)
        glDisable(GLenum(GL_LIGHT0 + n));
}
void DoEnableStaticLightColor(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    const int n = list.IntArg(pc, 1);
    pc += 2;
    // The kGlLights limit does not apply here: only the current colour is set, and no OpenGL light
    // is used.
    const LightRecord* light = item && n >= 0 ? item->variables.GetLight(n) : nullptr;
    if (light)
        glColor4fv(Floats(light->diffuse));
}
template <GLenum Which>
void DoMaterial(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    const GLfloat color[4] = {list.FloatArg(pc, 1), list.FloatArg(pc, 2), list.FloatArg(pc, 3),
                              list.FloatArg(pc, 4)};
    glMaterialfv(GL_FRONT_AND_BACK, Which, color);
    pc += 5;
}
void DoMaterialShininess(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, list.IntArg(pc, 1));
    pc += 2;
}
void DoTwoSidedLighting(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, list.IntArg(pc, 1));
    pc += 2;
}

} // namespace

bool LightCommands::LoadColor(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    const float kScale = 1.0f / 255.0f;
    // 255 becomes 1.0 and 51 becomes 0.2; values outside 0 to 255 are scaled without clamping.
    for (int i = 0; i < 4; ++i)
        list.AppendFloat(static_cast<float>(tokens.NextFloat()) * kScale);
    return true;
}

bool LightCommands::LoadYesNo(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    list.AppendInt(std::strcmp(tokens.NextToken(), "yes") == 0 ? 1 : 0);
    return true;
}

void LightCommands::Register(CommandRegistry& registry)
{
    using CF = CommandFamily;
    const std::vector<ParamDesc> light = {CF::Number("Light")};
    const std::vector<ParamDesc> rgba = {CF::Number("R"), CF::Number("G"), CF::Number("B"), CF::Number("A")};
    registry.Add("EnableLight", TextureCommands::LoadInteger, DoEnableLight, light);
    registry.Add("DisableLight", TextureCommands::LoadInteger, DoDisableLight, light);
    registry.Add("EnableStaticLightColor", TextureCommands::LoadInteger, DoEnableStaticLightColor, light);
    registry.Add("MaterialAmbient", LoadColor, DoMaterial<GL_AMBIENT>, rgba);
    registry.Add("MaterialDiffuse", LoadColor, DoMaterial<GL_DIFFUSE>, rgba);
    registry.Add("MaterialSpecular", LoadColor, DoMaterial<GL_SPECULAR>, rgba);
    registry.Add("MaterialEmission", LoadColor, DoMaterial<GL_EMISSION>, rgba);
    registry.Add("MaterialShininess", TextureCommands::LoadInteger, DoMaterialShininess, {CF::Number("Factor")});
    registry.Add("TwoSidedLighting", LoadYesNo, DoTwoSidedLighting, {CF::Text("yes|no")});
}
