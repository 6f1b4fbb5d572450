/*
 * Binds one path string to the property "file"; a copy first makes its own binding, then takes
 * over the path's value.
 */
#include "view/visuals/E2FileName.h"

E2FileName::E2FileName() : XMLSerializable("E2FileName") { AddString("file", &file, ""); }

E2FileName::E2FileName(const String& name) : E2FileName() { file = name; }

E2FileName::E2FileName(const E2FileName& other) : E2FileName() { file = other.file; }

E2FileName& E2FileName::operator=(const E2FileName& other)
{
    XMLSerializable::operator=(other);
    file = other.file;
    return *this;
}
