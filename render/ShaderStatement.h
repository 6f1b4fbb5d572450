#pragma once
#include <cstdint>
#include <vector>

class Shader;
class Tokenizer;

// One statement of a shader body: its keyword, what its arguments may be
// and the step that applies it to the shader being read. A step starts on
// the keyword, reads its arguments and leaves the current token on the last
// one; false fails the file (the step has logged why, where it knows).
struct ShaderStatement {
    using Step = bool (Shader::*)(const ShaderStatement& statement, Tokenizer& tokens);
    // A word a choosing argument may be, and the value it gives.
    struct Word {
        const char* word;
        int32_t value;
    };
    // The word after which a number stands instead, and the range the
    // number is held to.
    struct Number {
        const char* word = nullptr;
        int32_t least = 0;
        int32_t most = 0;
    };
    enum Ending { ReadsOn, EndsBody };

    // Compared without regard to letter case.
    const char* keyword;
    // The arguments in the order they are read.
    const char* arguments;
    Step step;
    // The words a choosing argument gives a value for (compared without
    // regard to letter case); any other word gives `otherwise`.
    std::vector<Word> words = {};
    int32_t otherwise = 0;
    Number number = {};
    Ending ending = ReadsOn;

    // The value of the first word the current token is, else `otherwise`.
    int32_t ValueOf(const Tokenizer& tokens) const;
};
