#pragma once
#include "core/String.h"

#include <functional>
#include <memory>
#include <vector>

// One node of an XML tree in the system's dialect: an element, a string or
// number attribute, or a string or number text. Attributes are children of
// their element like everything else, told apart by kind. A node owns its
// children.
class XMLNode {
public:
    enum Kind : int {
        ELEMENT = 0,
        STRING_ATTRIBUTE = 1,
        NUMBER_ATTRIBUTE = 2,
        STRING_TEXT = 3,
        NUMBER_TEXT = 4,
    };

    // How ParseFile ended; lets per-user loaders tell a missing file from a
    // damaged one.
    enum class ParseStatus { PARSED, MISSING, MALFORMED };

    XMLNode();
    ~XMLNode();
    XMLNode(const XMLNode&) = delete;
    XMLNode& operator=(const XMLNode&) = delete;

    // How a child's number was asked for.
    enum class NumberStatus { ABSENT, NUMBER, NOT_A_NUMBER };

    // The first child of any kind whose name equals `name` byte for byte.
    XMLNode* Find(const String& name) const;
    // The found child's number into `value`: a number attribute or text, or a
    // string attribute whose text (blanks around it aside) is a decimal
    // number, as a hand-edited file may quote it. NOT_A_NUMBER for any other
    // child, ABSENT when there is none; `value` is then left as it is.
    NumberStatus ReadNumber(const String& name, double& value) const;
    // The found child's number as ReadNumber reads it, else the default; a
    // child that holds no number is logged with its file and key and gives
    // the default too.
    double GetDouble(const String& name, double defaultValue) const;
    // GetDouble held within the float range.
    float GetFloat(const String& name, float defaultValue) const;
    // The found child's value (for a number attribute the number as written),
    // else the default.
    String GetString(const String& name, const String& defaultValue) const;

    // These always append, never replace a child of the same name.
    XMLNode* AddElement(const String& name);
    // A float, or any whole number of an int or unsigned, is written so that
    // it reads back exactly.
    void SetFloat(const String& name, double value);
    void SetString(const String& name, const String& value);
    // Appends an already made node and takes ownership of it.
    XMLNode* AppendChild(std::unique_ptr<XMLNode> child);
    // Deletes the child at `i`; the children after it move up one place.
    void RemoveChild(size_t i);

    // Renders the node and its subtree, `indentation` spaces deep: number
    // values with "%.4f" (a non-finite one as 0.0000, logged), string values
    // quoted and escaped.
    String ToString(int indentation) const;

    // Reads and parses a whole file (through MemoryFile). Null for an empty
    // name, a file that cannot be read (not logged) or a syntax error
    // (logged). A data name's per-user copy that does not parse is set aside
    // and the shipped file parsed in its place (MemoryFile::SetAsideUserCopy).
    static std::unique_ptr<XMLNode> ParseFile(const String& fileName, ParseStatus* status = nullptr);
    // The same for a file whose per-user copy may parse and still be of no
    // use: a copy whose root `usable` refuses is set aside as one that does
    // not parse is (logged with `refusal`, "lists no level") and the shipped
    // file parsed in its place, unchecked. `fromUserCopy` tells whether the
    // root answered holds the per-user copy's bytes.
    static std::unique_ptr<XMLNode> ParseFile(const String& fileName,
                                              const std::function<bool(const XMLNode&)>& usable,
                                              const char* refusal, bool& fromUserCopy);

    // Writes `"`, `<`, `>` and `&` as &quot; &lt; &gt; &amp;.
    static String Escape(const String& text);
    // Reads &quot; &lt; &gt; &amp; and &apos; back; any other "&" stays.
    static String Unescape(const String& text);

    size_t GetChildCount() const { return m_children.size(); }
    XMLNode* GetChild(size_t i) const { return m_children[i].get(); }

    const String& GetName() const { return m_name; }
    void SetName(const String& name) { m_name = name; }
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    const String& GetValue() const { return m_value; }
    void SetValue(const String& value) { m_value = value; }
    double GetNumber() const { return m_number; }
    void SetNumber(double number) { m_number = number; }

private:
    static std::unique_ptr<XMLNode> ParseFile(const String& fileName,
                                              const std::function<bool(const XMLNode&)>& usable,
                                              const char* refusal, bool& fromUserCopy, ParseStatus* status);
    void Render(int indentation, std::string& out) const;

    std::vector<std::unique_ptr<XMLNode>> m_children;
    String m_name;
    int m_kind = ELEMENT;
    String m_value;
    // A double holds every int and unsigned exactly, which a float does not
    // beyond 2^24.
    double m_number = 0.0;
};
