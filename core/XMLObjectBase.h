#pragma once
#include "core/String.h"

class XMLNode;

// What both member binders and bound objects are: something that reads
// itself from the child named `key` of a node and writes itself under `key`.
class XMLObjectBase {
public:
    virtual ~XMLObjectBase() = default;
    virtual void Read(const String& key, const XMLNode* node) = 0;
    virtual void Write(const String& key, XMLNode* node) const = 0;
};
