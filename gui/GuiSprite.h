#pragma once
#include "core/RefPtr.h"
#include "core/String.h"
#include "core/XMLSerializable.h"

class Shader;

// One skin image stretched as a nine-slice frame: the shader that draws it,
// the pixel size of its texture and the border widths cut from it. A copy
// shares the counted shader. Width and height of 0 or less would divide the
// frame's texture coordinates by nothing; they are read as 64 with a log line.
class GuiSprite : public XMLSerializable {
public:
    static constexpr float kDefaultSize = 64.0f;

    GuiSprite();
    GuiSprite(const GuiSprite& other);
    GuiSprite& operator=(const GuiSprite& other);
    // Releases the shader.
    ~GuiSprite() override;

    // Reads the keys and loads the named shader at once (none when empty).
    void ReadAll(const XMLNode* node) override;

    Shader* GetShader() const { return m_shader.Get(); }
    // Counted; null lets go of the one held.
    void SetShader(Shader* shader);

    String shader;
    float width = kDefaultSize;
    float height = kDefaultSize;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

private:
    void Bind();

    RefPtr<Shader> m_shader;
};
