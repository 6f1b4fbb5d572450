/*
 * Picks the shader file for a requested name by reading that name's file as a run of guarded
 * blocks. Resolve calls ReadBlock until one matches or the text ends; ReadBlock gives the guard
 * sections to two helpers that share one match flag, which starts true and is only ever cleared.
 * An unmet guard does not stop the reading, so the next block still starts at its own first token.
 */
#include "render/ShaderType.h"

#include "core/PathNames.h"
#include "core/Tokenizer.h"
#include "render/ExtensionHandler.h"
#include "render/Preferences.h"

#include <algorithm>
#include <vector>

namespace {

// A unit count from the file truncated toward zero, kept inside int's range.
int Units(double value)
{
    // Casting a double outside int's range is undefined, so such values are clamped first: 3e9
    // gives 2147483647, while 2.9 passes on and gives 2.
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

// Reads a capabilities section after "CAPABILITIES_BEGIN", up to its end
// (true) or to a word that is no capability (false: the block fails).
bool ReadCapabilities(Tokenizer& tokens, bool& match)
{
    const rnd::Capabilities& caps = rnd::ExtensionHandler::caps;
    for (;;) {
        tokens.NextToken();
        if (tokens.TokenIs("CAPABILITIES_END"))
            return true;
        if (tokens.TokenIs("MULTITEXTURE")) {
            const int units = Units(tokens.NextFloat());
            if (!caps.multitexture || caps.textureUnits < units)
                match = false;
        } else if (tokens.TokenIs("TEXTURE_DOT_3")) {
            match = match && caps.textureEnvDot3;
        } else if (tokens.TokenIs("TEXTURE_COMBINE")) {
            match = match && caps.textureEnvCombine;
        } else if (tokens.TokenIs("TEXTURE_ADD")) {
            match = match && caps.textureEnvAdd;
        } else if (tokens.TokenIs("VERTEX_BUFFER_OBJECT")) {
            match = match && caps.vertexBufferObject;
        } else if (tokens.TokenIs("GLSL")) {
            match = match && rnd::ExtensionHandler::IsGLSLSupported();
        } else {
            // The empty token at the end of the text lands here too, which keeps an unclosed
            // section from looping forever.
            return false;
        }
    }
}

// Reads a preferences section after "PREFERENCES_BEGIN"; false when the
// text ends inside it.
bool ReadPreferences(Tokenizer& tokens, const Preferences& preferences, bool& match)
{
    std::vector<String> listed;
    for (;;) {
        tokens.NextToken();
        if (*tokens.Token() == '\0')
            return false;
        if (tokens.TokenIs("PREFERENCES_END"))
            break;
        listed.emplace_back(tokens.Token());
    }
    // The enabled preferences must be a subset of the listed ones: with A and B enabled, a list of
    // A fails and a list of A, B, C matches. With none enabled, any list matches.
    for (const String& enabled : preferences.Names())
        if (std::find(listed.begin(), listed.end(), enabled) == listed.end())
            match = false;
    return true;
}

} // namespace

bool ShaderType::ReadBlock(Tokenizer& tokens, const Preferences& preferences, String& file)
{
    file.clear();
    bool match = true;
    tokens.NextToken();
    // A wrong word costs just this one token, so Resolve can step through a file until a block
    // begins.
    if (!tokens.TokenIs("SHADER_TYPE_BEGIN"))
        return false;
    for (;;) {
        tokens.NextToken();
        if (tokens.TokenIs("CAPABILITIES_BEGIN")) {
            if (!ReadCapabilities(tokens, match))
                return false;
        } else if (tokens.TokenIs("PREFERENCES_BEGIN")) {
            if (!ReadPreferences(tokens, preferences, match))
                return false;
        } else if (tokens.TokenIs("FILE")) {
            file = tokens.NextToken();
        } else if (tokens.TokenIs("SHADER_TYPE_END")) {
            return match;
        } else {
            return false;
        }
    }
}

String ShaderType::Resolve(const String& name, std::unique_ptr<Tokenizer>* read)
{
    std::unique_ptr<Tokenizer> tokens = Tokenizer::Open(name.c_str());
    if (!tokens)
        return String();
    // Moves the tokenizer away when `read` is given, so it may only be called as the last act
    // before returning.
    const auto itself = [&] {
        if (read) {
            tokens->Rewind();
            *read = std::move(tokens);
        }
        return name;
    };
    tokens->SkipSeparators();
    if (tokens->AtEnd())
        return itself();
    String file;
    for (;;) {
        if (ReadBlock(*tokens, Preferences::Instance(), file)) {
            // A type file may be a per-user copy: the shader it picks must
            // be data too.
            if (!CheckDataPath(file, "ShaderType::Resolve"))
                return String();
            return file;
        }
        // Tested after the block, so a match in the last block still counts.
        if (tokens->AtEnd())
            return itself();
    }
}
