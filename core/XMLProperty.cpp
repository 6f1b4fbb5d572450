/*
 * Carries values between bound members and XML attributes, one binder class per value type. A
 * constructor fills the member through its pointer at once, and Read, Write and CopyValue later go
 * through the same pointer, so the member must outlive its binder. The two integer binders read a
 * double and pass it through Saturate, which keeps the conversion defined for any number.
 */
#include "core/XMLProperty.h"

#include "core/XMLNode.h"

#include <cmath>
#include <cstdint>

namespace {

// The number truncated toward zero and held within [low, high]; a NaN is no
// number and gives the fallback.
template <typename T>
T Saturate(double number, T low, T high, T fallback)
{
    // A NaN has to be caught first: both range comparisons below are false for it, so it would
    // reach the cast, whose result is then undefined.
    if (std::isnan(number))
        return fallback;
    const double value = std::trunc(number);
    if (value <= static_cast<double>(low))
        return low;
    // The cast below is reached only strictly between the limits; 5000000000 read for an int stops
    // here and gives 2147483647.
    if (value >= static_cast<double>(high))
        return high;
    return static_cast<T>(value);
}

} // namespace

XMLFloatProperty::XMLFloatProperty(float* member, float defaultValue) : m_member(member), m_default(defaultValue)
{
    *m_member = m_default;
}

void XMLFloatProperty::Read(const String& key, const XMLNode* node)
{
    *m_member = node->GetFloat(key, m_default);
}

void XMLFloatProperty::Write(const String& key, XMLNode* node) const
{
    node->SetFloat(key, *m_member);
}

void XMLFloatProperty::CopyValue(const XMLProperty& other)
{
    // The cast gives null for a binder of another kind, and the member then keeps its value. The
    // value behind the other pointer is copied; each binder keeps its own pointer.
    if (auto same = dynamic_cast<const XMLFloatProperty*>(&other))
        *m_member = *same->m_member;
}

XMLIntProperty::XMLIntProperty(int* member, int defaultValue) : m_member(member), m_default(defaultValue)
{
    *m_member = m_default;
}

void XMLIntProperty::Read(const String& key, const XMLNode* node)
{
    // A double holds every 32-bit integer exactly, a float only up to 16777216, so large values
    // and the default arrive unchanged.
    const double number = node->GetDouble(key, m_default);
    *m_member = Saturate<int>(number, INT32_MIN, INT32_MAX, m_default);
}

void XMLIntProperty::Write(const String& key, XMLNode* node) const
{
    node->SetFloat(key, *m_member);
}

void XMLIntProperty::CopyValue(const XMLProperty& other)
{
    if (auto same = dynamic_cast<const XMLIntProperty*>(&other))
        *m_member = *same->m_member;
}

XMLUIntProperty::XMLUIntProperty(unsigned* member, unsigned defaultValue) : m_member(member), m_default(defaultValue)
{
    *m_member = m_default;
}

void XMLUIntProperty::Read(const String& key, const XMLNode* node)
{
    const double number = node->GetDouble(key, m_default);
    *m_member = Saturate<unsigned>(number, 0u, UINT32_MAX, m_default);
}

void XMLUIntProperty::Write(const String& key, XMLNode* node) const
{
    node->SetFloat(key, *m_member);
}

void XMLUIntProperty::CopyValue(const XMLProperty& other)
{
    if (auto same = dynamic_cast<const XMLUIntProperty*>(&other))
        *m_member = *same->m_member;
}

XMLBoolProperty::XMLBoolProperty(bool* member, bool defaultValue) : m_member(member), m_default(defaultValue)
{
    *m_member = m_default;
}

void XMLBoolProperty::Read(const String& key, const XMLNode* node)
{
    *m_member = node->GetDouble(key, *m_member ? 1.0 : 0.0) > 0.5;
}

void XMLBoolProperty::Write(const String& key, XMLNode* node) const
{
    node->SetFloat(key, *m_member ? 1.0 : 0.0);
}

void XMLBoolProperty::CopyValue(const XMLProperty& other)
{
    if (auto same = dynamic_cast<const XMLBoolProperty*>(&other))
        *m_member = *same->m_member;
}

XMLStringProperty::XMLStringProperty(String* member, const String& defaultValue)
    : m_member(member), m_default(defaultValue)
{
    *m_member = m_default;
}

void XMLStringProperty::Read(const String& key, const XMLNode* node)
{
    *m_member = node->GetString(key, m_default);
}

void XMLStringProperty::Write(const String& key, XMLNode* node) const
{
    node->SetString(key, *m_member);
}

void XMLStringProperty::CopyValue(const XMLProperty& other)
{
    if (auto same = dynamic_cast<const XMLStringProperty*>(&other))
        *m_member = *same->m_member;
}
