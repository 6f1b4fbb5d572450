#pragma once
#include "core/String.h"

#include <memory>

class Preferences;
class Tokenizer;

// Shader-type files: blocks "SHADER_TYPE_BEGIN" ... "SHADER_TYPE_END" that
// each name a shader file ("FILE") guarded by hardware capabilities
// ("CAPABILITIES_BEGIN" ... "CAPABILITIES_END") and by the preferences it
// may be used under ("PREFERENCES_BEGIN" ... "PREFERENCES_END").
class ShaderType {
public:
    // The file to read for a requested shader name: the file of the first
    // matching block of a shader-type file, the name itself for any other
    // file (a plain shader file, or a type file where no block matches), and
    // empty when the file cannot be read. When the answer is the name
    // itself and `read` is given, `read` gets the file's tokenizer back at
    // its start, so the caller need not open the file again.
    static String Resolve(const String& name, std::unique_ptr<Tokenizer>* read = nullptr);

    // Reads the next block; true when it matches the capabilities of
    // rnd::ExtensionHandler and the enabled preferences. `file` is the
    // block's last "FILE" (empty without one).
    static bool ReadBlock(Tokenizer& tokens, const Preferences& preferences, String& file);
};
