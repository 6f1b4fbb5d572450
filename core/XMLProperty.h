#pragma once
#include "core/String.h"
#include "core/XMLObjectBase.h"

// The binder of one member of an XMLSerializable to one key. It holds the
// member's address, never owns it, and writes its default into the member
// when it is made.
class XMLProperty : public XMLObjectBase {
public:
    // Copies the member value of `other` when it is a binder of the same
    // kind; how a copy of an object takes over the values of its original
    // once it has bound its own members.
    virtual void CopyValue(const XMLProperty& other) = 0;
};

// Every number binder reads a number written in quotes as the number, and
// keeps the default, with a log line naming the file and key, for a value
// that is no number (XMLNode::GetDouble).

// A float as a number attribute.
class XMLFloatProperty : public XMLProperty {
public:
    XMLFloatProperty(float* member, float defaultValue);
    void Read(const String& key, const XMLNode* node) override;
    void Write(const String& key, XMLNode* node) const override;
    void CopyValue(const XMLProperty& other) override;

private:
    float* m_member;
    float m_default;
};

// A signed int as a number attribute, written exactly; read truncated toward
// zero and saturated at the int range.
class XMLIntProperty : public XMLProperty {
public:
    XMLIntProperty(int* member, int defaultValue);
    void Read(const String& key, const XMLNode* node) override;
    void Write(const String& key, XMLNode* node) const override;
    void CopyValue(const XMLProperty& other) override;

private:
    int* m_member;
    int m_default;
};

// An unsigned int as a number attribute, written exactly; read truncated
// toward zero and saturated at 0 and 4294967295.
class XMLUIntProperty : public XMLProperty {
public:
    XMLUIntProperty(unsigned* member, unsigned defaultValue);
    void Read(const String& key, const XMLNode* node) override;
    void Write(const String& key, XMLNode* node) const override;
    void CopyValue(const XMLProperty& other) override;

private:
    unsigned* m_member;
    unsigned m_default;
};

// A bool as the number 1.0 or 0.0; true when the number read is above 0.5.
// An absent key keeps the member's current value.
class XMLBoolProperty : public XMLProperty {
public:
    XMLBoolProperty(bool* member, bool defaultValue);
    void Read(const String& key, const XMLNode* node) override;
    void Write(const String& key, XMLNode* node) const override;
    void CopyValue(const XMLProperty& other) override;

private:
    bool* m_member;
    bool m_default;
};

// A String as a quoted string attribute; one written as a number reads as
// the number's text.
class XMLStringProperty : public XMLProperty {
public:
    XMLStringProperty(String* member, const String& defaultValue);
    void Read(const String& key, const XMLNode* node) override;
    void Write(const String& key, XMLNode* node) const override;
    void CopyValue(const XMLProperty& other) override;

private:
    String* m_member;
    String m_default;
};
