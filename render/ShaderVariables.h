#pragma once
#include "core/RefPtr.h"
#include "core/String.h"
#include "core/Vector2.h"
#include "core/Vector3.h"
#include "core/Vector4.h"
#include "render/ColorRGBA.h"

#include <vector>

class GLSLShader;
class Mesh;
class ScriptSymbolTable;
class Texture;
struct LightRecord;

// The variable groups of the command language; the numbers are part of it.
enum ShaderVariableGroup { V4f = 0, V3f = 1, V2f = 2, F = 3, V4c = 4 };

// The binding table of one render item: shader commands name variables
// ("mesh.coords", "light0.diffuse", "v2fAux1"), compiled once into a group
// and a slot; at draw time each slot points at the data the name stands for:
// the item's mesh arrays, its lights' colours, its skinned work arrays, or
// this table's own scratch (Aux) storage. It also carries the positions and
// the lists of the shader variant drawing the item.
class ShaderVariables {
public:
    static constexpr int kSlots[5] = {20, 11, 12, 2, 4};
    // Lights whose colours have slots (V4f 2 + 2k and 3 + 2k).
    static constexpr int kMaxLights = 9;
    static constexpr int kFirstLightSlot = 2;

    using Vector3Array = std::vector<Vector3>;
    using Vector2Array = std::vector<Vector2>;
    using FloatArray = std::vector<float>;
    using ColorArray = std::vector<ColorRGBA>;

    ShaderVariables();
    ~ShaderVariables() = default;
    // A copy still points at the source's Aux storage until Init.
    ShaderVariables(const ShaderVariables& other) = default;
    ShaderVariables& operator=(const ShaderVariables& other) = default;

    // Sizes the slot tables (kept entries keep their values), gives the
    // "color" array one colour (white when it had none) and points every Aux
    // slot at this table's own storage.
    void Init();
    // Unbinds lights, mesh arrays (not the world arrays), texture
    // coordinates, mesh colours and the lists, symbols and mesh.
    void Reset();
    void BindMesh(Mesh* mesh);
    // Binds the colours of the first lights of the list (at most kMaxLights);
    // the other light slots are unbound (all of them for a null list).
    void BindLights(const std::vector<LightRecord*>* lights);
    void BindSkinnedArrays(Vector3Array* positions, Vector3Array* normals);
    void SetTextures(const std::vector<RefPtr<Texture>>* textures) { m_textures = textures; }
    void SetGLSLPrograms(const std::vector<RefPtr<GLSLShader>>* programs) { m_programs = programs; }

    // Compile-time lookups of a variable name (exact case): its group and
    // its slot within the group, -1 when it is no variable name.
    static int GroupOf(const String& name);
    static int IndexOf(const String& name);

    // Draw-time access; indices come from compiled commands (unchecked for
    // slots; list positions outside the bound list give null).
    // A light slot gives the colour of the bound list's light, null past it.
    Vector4* GetVector4f(int i) const;
    Vector3Array* GetVector3fArray(int i) const { return m_v3f[i]; }
    Vector2Array* GetVector2fArray(int i) const { return m_v2f[i]; }
    FloatArray* GetFloatArray(int i) const { return m_f[i]; }
    ColorArray* GetColorArray(int i) const { return m_v4c[i]; }
    Texture* GetTexture(int i) const;
    LightRecord* GetLight(int i) const;
    GLSLShader* GetGLSLProgram(int i) const;
    // The float values of symbol i of the bound symbol table; null when no
    // table is bound or i names no symbol.
    std::vector<float>* GetSymbol(int i) const;

    Mesh* GetMesh() const { return m_mesh; }
    const std::vector<RefPtr<Texture>>* Textures() const { return m_textures; }
    const std::vector<RefPtr<GLSLShader>>* Programs() const { return m_programs; }
    const std::vector<LightRecord*>* Lights() const { return m_lights; }
    // The item's "color" (V4c slot 0) first colour, the static colour of the
    // state commands.
    ColorRGBA& StaticColor() { return (*m_v4c[0])[0]; }

    // Written by the render queue before each item.
    Vector3 objectPosition;
    Vector3 eyePosition;
    // The variant shader's symbol table, not owned; null when unbound.
    ScriptSymbolTable* symbols = nullptr;

private:
    Vector4 m_auxV4f[2];
    Vector3Array m_auxV3f[5];
    Vector2Array m_auxV2f[4];
    FloatArray m_auxF[2];
    ColorArray m_auxV4c[3];

    const std::vector<RefPtr<GLSLShader>>* m_programs = nullptr;
    Mesh* m_mesh = nullptr;
    const std::vector<RefPtr<Texture>>* m_textures = nullptr;
    const std::vector<LightRecord*>* m_lights = nullptr;

    std::vector<Vector4*> m_v4f;
    std::vector<Vector3Array*> m_v3f;
    std::vector<Vector2Array*> m_v2f;
    std::vector<FloatArray*> m_f;
    std::vector<ColorArray*> m_v4c;
};
