/*
 * Opens the file and consumes its leading keyword, so the caller's next NextToken call reads what
 * follows it.
 */
#include "scene/BlockFile.h"

#include "core/Tokenizer.h"

std::unique_ptr<Tokenizer> OpenBlockFile(const String& fileName, const char* firstToken)
{
    std::unique_ptr<Tokenizer> tokens = Tokenizer::Open(fileName.c_str());
    if (!tokens)
        return nullptr;
    tokens->NextToken();
    if (!tokens->TokenIs(firstToken))
        return nullptr;
    return tokens;
}
