/*
 * Ties the sprite's keys to its fields and turns the values read into a usable size and a loaded
 * shader. Each object binds its own fields once, in its constructor, so copying and assigning move
 * only values and share the shader. ReadAll replaces bad sizes first, then drops the old shader
 * before it tries the new one.
 */
#include "gui/GuiSprite.h"

#include "core/Log.h"
#include "core/PathNames.h"
#include "render/Shader.h"

#include <cmath>

GuiSprite::GuiSprite() : XMLSerializable("sprite")
{
    Bind();
}

GuiSprite::GuiSprite(const GuiSprite& other) : XMLSerializable(other)
{
    // Binding writes the defaults, so the values come after.
    Bind();
    CopyBoundValues(other);
    m_shader = other.m_shader;
}

GuiSprite& GuiSprite::operator=(const GuiSprite& other)
{
    if (this != &other) {
        XMLSerializable::operator=(other);
        CopyBoundValues(other);
        m_shader = other.m_shader;
    }
    return *this;
}

GuiSprite::~GuiSprite() = default;

void GuiSprite::Bind()
{
    AddString("shader", &shader, "");
    AddFloat("width", &width, kDefaultSize);
    AddFloat("height", &height, kDefaultSize);
    AddInt("left", &left, 0);
    AddInt("top", &top, 0);
    AddInt("right", &right, 0);
    AddInt("bottom", &bottom, 0);
}

void GuiSprite::SetShader(Shader* loaded)
{
    m_shader.Reset(loaded);
}

void GuiSprite::ReadAll(const XMLNode* node)
{
    XMLSerializable::ReadAll(node);
    // Not finite counts as no size as well: it would poison every vertex.
    if (!(width > 0.0f) || !std::isfinite(width)) {
        Log::Printf("QalGuiDrawerBase::Sprite::Load : width %f of '%s' is not above 0, 64 is used", width,
                    shader.c_str());
        width = kDefaultSize;
    }
    // The negated comparison also catches NaN, and isfinite catches infinity: 0, -5 and both of
    // those become 64.
    if (!(height > 0.0f) || !std::isfinite(height)) {
        Log::Printf("QalGuiDrawerBase::Sprite::Load : height %f of '%s' is not above 0, 64 is used", height,
                    shader.c_str());
        height = kDefaultSize;
    }
    // Cleared first, so an empty name, a rejected path or a failed load leaves no shader from an
    // earlier read.
    SetShader(nullptr);
    if (shader.empty() || !CheckDataPath(shader, "QalGuiDrawerBase::Sprite::Load"))
        return;
    const RefPtr<Shader> loaded = Shader::Load(shader);
    if (!loaded) {
        Log::Printf("QalGuiDrawerBase::Sprite::Load : Could not load shader:%s", shader.c_str());
        return;
    }
    SetShader(loaded.Get());
}
