#pragma once
#include "core/String.h"

#include <memory>

class Tokenizer;

// Opens a keyword text file whose first token must be `firstToken` (any
// letter case), positioned after it; null when the file cannot be read or
// begins otherwise. Nothing is logged: each format's loader decides.
std::unique_ptr<Tokenizer> OpenBlockFile(const String& fileName, const char* firstToken);
