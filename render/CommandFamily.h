#pragma once
#include "core/String.h"
#include "render/CommandRegistry.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

// What the command families share when they register and compile: word
// tables of the command language and parameter descriptions.
class CommandFamily {
public:
    struct Word {
        const char* word;
        GLint value;
    };

    // The value of the word in the table, compared exactly; false when absent.
    template <size_t N>
    static bool Find(const Word (&table)[N], const char* token, GLint& value)
    {
        for (const Word& w : table)
            if (std::strcmp(w.word, token) == 0) {
                value = w.value;
                return true;
            }
        return false;
    }

    // A number truncated toward zero; values no 32-bit integer holds
    // (and NaN) read as 0.
    static int32_t Truncated(double v)
    {
        if (!(v > -2147483649.0 && v < 2147483648.0))
            return 0;
        return static_cast<int32_t>(v);
    }

    static ParamDesc Number(const char* name) { return ParamDesc{name, 1, {}}; }
    static ParamDesc Text(const char* name, std::initializer_list<const char*> words = {})
    {
        ParamDesc p{name, 0, {}};
        for (const char* w : words)
            p.words.emplace_back(w);
        return p;
    }
    template <size_t N>
    static ParamDesc Text(const char* name, const Word (&table)[N])
    {
        ParamDesc p{name, 0, {}};
        for (const Word& w : table)
            p.words.emplace_back(w.word);
        return p;
    }
};
