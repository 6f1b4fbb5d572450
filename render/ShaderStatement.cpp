/*
 * Maps the current token to a statement's value by first-match search.
 */
#include "render/ShaderStatement.h"

#include "core/Tokenizer.h"

int32_t ShaderStatement::ValueOf(const Tokenizer& tokens) const
{
    for (const Word& word : words)
        if (tokens.TokenIs(word.word))
            return word.value;
    return otherwise;
}
