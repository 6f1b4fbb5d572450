/*
 * Keeps a tree of elements, attributes and texts: parses it from a file, looks values up by name,
 * edits it and prints it back. ParseFile loads the bytes through MemoryFile and lets
 * ASyntacticalAnalyser build the tree; the typed getters go through Find and share its first-match
 * rule. Attributes and contents lie in one child vector, told apart by m_kind, so Render walks it
 * twice. ParseFile also sets the analyser's current file, which GetDouble names in its log
 * message.
 */
#include "core/XMLNode.h"

#include "core/ASyntacticalAnalyser.h"
#include "core/Decimal.h"
#include "core/Log.h"
#include "core/MemoryFile.h"

#include <cfloat>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

std::unique_ptr<XMLNode> ParseBytes(const MemoryFile& file)
{
    const String text(reinterpret_cast<const char*>(file.Data()), static_cast<size_t>(file.Size()));
    ASyntacticalAnalyser analyser(text);
    return analyser.Parse();
}

// "%.4f" in the C form whatever the locale says, and 0.0000 for a value the
// reader could not take back.
void AppendNumber(std::string& out, double number, const String& name)
{
    // The tokenizer takes only digits, a minus and a point as a number, so nan or inf would come
    // back as a word.
    if (!std::isfinite(number)) {
        Log::Printf("XMLNode::ToString : Non-finite number '%s' written as 0.0000", name.c_str());
        number = 0.0;
    }
    // The largest double takes 309 digits before the point.
    char buffer[400];
    std::snprintf(buffer, sizeof(buffer), "%.4f", number);
    // A locale's decimal comma would split the value on reading: 1,5 gives the number 1, the comma
    // is skipped, and 5 follows as a second number.
    for (char* c = buffer; *c; ++c)
        if (*c == ',')
            *c = '.';
    out += buffer;
}

// length must equal the length of text: Unescape compares that many input bytes with the whole of
// text, and a wrong count would never match.
struct Entity {
    const char* text;
    size_t length;
    char c;
};

const Entity kEntities[] = {
    {"&quot;", 6, '"'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&amp;", 5, '&'}, {"&apos;", 6, '\''},
};

} // namespace

XMLNode::XMLNode() = default;

XMLNode::~XMLNode() = default;

// Attributes, elements and texts share one set of names here, and the first match hides later
// ones. SetFloat on a name already present therefore leaves the getters reading the old value. The
// child found stays owned by this node.
XMLNode* XMLNode::Find(const String& name) const
{
    for (const auto& child : m_children)
        if (child->m_name == name)
            return child.get();
    return nullptr;
}

XMLNode::NumberStatus XMLNode::ReadNumber(const String& name, double& value) const
{
    const XMLNode* child = Find(name);
    if (!child)
        return NumberStatus::ABSENT;
    if (child->m_kind == NUMBER_ATTRIBUTE || child->m_kind == NUMBER_TEXT) {
        value = child->m_number;
        return NumberStatus::NUMBER;
    }
    if (child->m_kind != STRING_ATTRIBUTE)
        return NumberStatus::NOT_A_NUMBER;
    String text = child->m_value;
    text.Trim();
    double parsed = 0.0;
    const char* end = nullptr;
    // end must reach the terminator, so 12px is refused although it starts with a number; value is
    // still untouched at this point.
    if (text.empty() || !cmn::ParseDecimal(text.c_str(), parsed, &end) || *end != '\0')
        return NumberStatus::NOT_A_NUMBER;
    value = parsed;
    return NumberStatus::NUMBER;
}

double XMLNode::GetDouble(const String& name, double defaultValue) const
{
    // Starting from the default covers ABSENT, where ReadNumber leaves value alone. NOT_A_NUMBER
    // implies a found child, so Find in the log call cannot return null.
    double value = defaultValue;
    if (ReadNumber(name, value) == NumberStatus::NOT_A_NUMBER) {
        // Trees are read right after their file is parsed, so the file last
        // parsed is the one the value came from.
        Log::Printf("XMLNode::GetDouble : '%s' of '%s' in '%s' is no number: '%s'; the default is kept",
                    name.c_str(), m_name.c_str(), ASyntacticalAnalyser::CurrentFile().c_str(),
                    Find(name)->m_value.c_str());
        return defaultValue;
    }
    return value;
}

float XMLNode::GetFloat(const String& name, float defaultValue) const
{
    // Converting a double outside the float range is undefined in C++, so it is clamped first:
    // 1e39 becomes FLT_MAX. A NaN default fails both comparisons and comes through as NaN.
    const double value = GetDouble(name, defaultValue);
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}

String XMLNode::GetString(const String& name, const String& defaultValue) const
{
    const XMLNode* child = Find(name);
    if (!child)
        return defaultValue;
    // A name or text written without quotes reads as a number; it is still
    // the text the file holds.
    if (child->m_kind == NUMBER_ATTRIBUTE && child->m_value.empty()) {
        // Nodes made by SetFloat have a number and no text, so 12 comes back as 12.0000.
        std::string text;
        AppendNumber(text, child->m_number, child->m_name);
        return String(std::move(text));
    }
    return child->m_value;
}

// child must not be null, since Find and Render dereference every entry they visit. The returned
// pointer survives later appends, because the vector moves the owning pointers and not the nodes;
// it dies with the child or this node.
XMLNode* XMLNode::AppendChild(std::unique_ptr<XMLNode> child)
{
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

// An index past the end is ignored. Pointers into the removed subtree dangle afterwards, and a
// loop counting up must visit i again after a removal.
void XMLNode::RemoveChild(size_t i)
{
    if (i < m_children.size())
        m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
}

XMLNode* XMLNode::AddElement(const String& name)
{
    std::unique_ptr<XMLNode> child(new XMLNode());
    child->m_name = name;
    return AppendChild(std::move(child));
}

void XMLNode::SetFloat(const String& name, double value)
{
    std::unique_ptr<XMLNode> child(new XMLNode());
    child->m_name = name;
    child->m_kind = NUMBER_ATTRIBUTE;
    child->m_number = value;
    AppendChild(std::move(child));
}

void XMLNode::SetString(const String& name, const String& value)
{
    std::unique_ptr<XMLNode> child(new XMLNode());
    child->m_name = name;
    child->m_kind = STRING_ATTRIBUTE;
    child->m_value = value;
    AppendChild(std::move(child));
}

String XMLNode::Escape(const String& text)
{
    if (text.find_first_of("\"<>&") == String::npos)
        return text;
    std::string out;
    out.reserve(text.length() + 16);
    for (char c : text) {
        switch (c) {
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out += c; break;
        }
    }
    return String(std::move(out));
}

// Decoded text is not scanned again: &amp;lt; becomes &lt; and not a less-than sign, so this
// undoes Escape exactly.
String XMLNode::Unescape(const String& text)
{
    if (text.find('&') == String::npos)
        return text;
    const std::string& in = text.Std();
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size();) {
        bool decoded = false;
        if (in[i] == '&') {
            for (const Entity& entity : kEntities) {
                if (in.compare(i, entity.length, entity.text) == 0) {
                    out += entity.c;
                    i += entity.length;
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded)
            out += in[i++];
    }
    return String(std::move(out));
}

String XMLNode::ToString(int indentation) const
{
    std::string out;
    Render(indentation, out);
    return String(std::move(out));
}

void XMLNode::Render(int indentation, std::string& out) const
{
    const size_t indent = indentation > 0 ? static_cast<size_t>(indentation) : 0;
    out.append(indent, ' ');
    out += '<';
    out += m_name.Std();
    bool hasContent = false;
    // First pass: attributes must stand inside the opening tag, wherever they lie among the
    // children; anything else only marks that a body follows.
    for (const auto& child : m_children) {
        switch (child->m_kind) {
        case STRING_ATTRIBUTE:
            out += ' ';
            out += child->m_name.Std();
            out += "=\"";
            out += Escape(child->m_value).Std();
            out += "\" ";
            break;
        case NUMBER_ATTRIBUTE:
            out += ' ';
            out += child->m_name.Std();
            out += '=';
            AppendNumber(out, child->m_number, child->m_name);
            out += ' ';
            break;
        default:
            hasContent = true;
            break;
        }
    }
    if (!hasContent) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    for (const auto& child : m_children) {
        switch (child->m_kind) {
        case ELEMENT:
            child->Render(indentation + 3, out);
            break;
        case STRING_TEXT:
            out += ' ';
            out += Escape(child->m_value).Std();
            break;
        case NUMBER_TEXT:
            out += ' ';
            AppendNumber(out, child->m_number, m_name);
            break;
        default:
            break;
        }
    }
    out.append(indent, ' ');
    out += "</";
    out += m_name.Std();
    out += ">\n";
}

std::unique_ptr<XMLNode> XMLNode::ParseFile(const String& fileName, ParseStatus* status)
{
    bool fromUserCopy = false;
    return ParseFile(fileName, nullptr, nullptr, fromUserCopy, status);
}

std::unique_ptr<XMLNode> XMLNode::ParseFile(const String& fileName, const std::function<bool(const XMLNode&)>& usable,
                                            const char* refusal, bool& fromUserCopy)
{
    return ParseFile(fileName, usable, refusal, fromUserCopy, nullptr);
}

std::unique_ptr<XMLNode> XMLNode::ParseFile(const String& fileName, const std::function<bool(const XMLNode&)>& usable,
                                            const char* refusal, bool& fromUserCopy, ParseStatus* status)
{
    fromUserCopy = false;
    // Set before the early returns, so an empty name and a failed open both report MISSING.
    if (status)
        *status = ParseStatus::MISSING;
    if (fileName.empty())
        return nullptr;
    ASyntacticalAnalyser::SetCurrentFile(fileName);
    MemoryFile file;
    if (!file.Open(fileName))
        return nullptr;
    std::unique_ptr<XMLNode> root = ParseBytes(file);
    // A damaged per-user copy would hide the shipped file for good, and the
    // next save of the name would replace the damaged bytes.
    if (file.IsFromUserCopy()) {
        const bool refused = root && usable && !usable(*root);
        if (!root || refused) {
            // Dropped first, so that a failed set-aside answers null and MALFORMED, even for a
            // copy that parsed but was refused.
            root.reset();
            if (file.SetAsideUserCopy(refused ? refusal : "does not parse"))
                root = ParseBytes(file);
        }
    }
    // Asked again because the set-aside may have changed which bytes the file holds.
    fromUserCopy = root && file.IsFromUserCopy();
    if (status)
        *status = root ? ParseStatus::PARSED : ParseStatus::MALFORMED;
    return root;
}
