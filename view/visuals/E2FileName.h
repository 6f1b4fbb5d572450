#pragma once
#include "core/XMLSerializable.h"

// A file path as an element of its own (the theme's music tracks).
class E2FileName : public XMLSerializable {
public:
    E2FileName();
    explicit E2FileName(const String& file);
    E2FileName(const E2FileName& other);
    E2FileName& operator=(const E2FileName& other);

    String file;
};
