/*
 * Turns XML text into a tree of XMLNode by recursive descent, looking one token ahead. Parse makes
 * the root and hands it to Token, which reads one element: AttributeList takes its attributes and
 * Value its content, and Value calls Token again for a child element. Peek loads the next token
 * into m_kind and m_token, and m_parser.Consume moves past it, so a step peeks, checks, copies
 * what it needs and then consumes. A mismatch is logged and passed up as false, so the caller gets
 * a whole tree or null. The file name in the messages is shared by the whole process.
 */
#include "core/ASyntacticalAnalyser.h"

#include "core/Decimal.h"
#include "core/Log.h"
#include "core/XMLNode.h"

#include <cfloat>
#include <memory>

namespace {

// Built at first use, so the program can build it in its place among the
// process-wide objects.
String& CurrentFileName()
{
    static String name;
    return name;
}

// A number token as the value it stands for; magnitudes beyond a double
// become the largest double instead of an infinity.
double ToNumber(const String& text)
{
    // A token that parses is returned as it is. One that fails and has no digit gives 0, and one
    // that fails with digits is clamped, with its first character choosing the sign.
    double value = 0.0;
    if (!cmn::ParseDecimal(text.c_str(), value)) {
        // A token with digits that still reads as no number is too long for
        // even a double: as large as it gets, not 0.
        if (text.find_first_of("0123456789") == String::npos)
            return 0.0;
        return !text.empty() && text[0] == '-' ? -DBL_MAX : DBL_MAX;
    }
    return value;
}

} // namespace

ASyntacticalAnalyser::ASyntacticalAnalyser(const String& text) : m_parser(text) {}

// The reference follows later SetCurrentFile calls, so a caller that wants to put the old name
// back must copy it first.
const String& ASyntacticalAnalyser::CurrentFile()
{
    return CurrentFileName();
}

void ASyntacticalAnalyser::SetCurrentFile(const String& fileName)
{
    CurrentFileName() = fileName;
}

// Overwrites m_token, so text from the last token must be copied before the next Peek. Callers
// here ignore the result and test m_kind, where the end of the text shows as TOKEN_END.
bool ASyntacticalAnalyser::Peek()
{
    return m_parser.GetNextToken(m_kind, m_token);
}

// The format needs exactly three %s, filled in the order token kind, token text, file name.
void ASyntacticalAnalyser::Fail(const char* format) const
{
    Log::Printf(format, XMLParser::KindName(m_kind), m_token.c_str(), CurrentFileName().c_str());
}

// Reads a single element and doesn't look at what follows it. On failure the half-built tree is
// freed with root.
std::unique_ptr<XMLNode> ASyntacticalAnalyser::Parse()
{
    auto root = std::make_unique<XMLNode>();
    m_depth = 0;
    if (!Token(root.get()))
        return nullptr;
    return root;
}

// Fills a node that its caller already owns. After false the node may be partly filled and is of
// use only for being thrown away.
bool ASyntacticalAnalyser::Token(XMLNode* node)
{
    Peek();
    if (m_kind != XMLParser::TOKEN_OPEN) {
        Fail("\nASyntacticalAnalyser::Token : WRONG TYPE SHOULD BE \"<\" BUT IS : %s %s, in file:%s");
        return false;
    }
    m_parser.Consume();
    // Each nested element costs a Token and a Value call on the stack, so the limit keeps deep
    // input from exhausting it. m_depth counts the enclosing elements: the root is checked at 0,
    // and a limit of 2 would allow a root and its children but no grandchildren.
    if (m_depth >= MaxDepth) {
        Log::Printf("\nASyntacticalAnalyser::Token : ELEMENTS NESTED DEEPER THAN %i, in file:%s", MaxDepth,
                    CurrentFileName().c_str());
        return false;
    }
    node->SetKind(XMLNode::ELEMENT);

    Peek();
    if (m_kind != XMLParser::TOKEN_STRING) {
        Fail("\nASyntacticalAnalyser::Token : WRONG TYPE SHOULD BE \"STRING\" BUT IS : %s %s in file %s");
        return false;
    }
    node->SetName(m_token);
    m_parser.Consume();

    if (!AttributeList(node))
        return false;

    // AttributeList stops at the closing token without consuming it, so that the choice between an
    // empty element and one with content is made here.
    Peek();
    if (m_kind == XMLParser::TOKEN_EMPTY_CLOSE) {
        m_parser.Consume();
        return true;
    }
    if (m_kind != XMLParser::TOKEN_CLOSE) {
        Fail("\nASyntacticalAnalyser::Token : WRONG TYPE SHOULD BE \">\" || \"/>\" BUT IS : %s %s, in file:%s");
        return false;
    }
    m_parser.Consume();

    ++m_depth;
    // The result is kept until m_depth is back, so the count is right on failure too.
    const bool content = Value(node);
    --m_depth;
    if (!content)
        return false;

    Peek();
    if (m_kind != XMLParser::TOKEN_OPEN_CLOSE) {
        Fail("\nASyntacticalAnalyser::Token : WRONG TYPE SHOULD BE \"</\" BUT IS : %s %s, in file:%s");
        return false;
    }
    m_parser.Consume();
    Peek();
    if (m_kind != XMLParser::TOKEN_STRING) {
        Fail("\nASyntacticalAnalyser::Token : WRONG TYPE SHOULD BE \"STRING\" BUT IS : %s %s, in file:%s");
        return false;
    }
    m_parser.Consume();
    Peek();
    if (m_kind != XMLParser::TOKEN_CLOSE) {
        Fail("\nASyntacticalAnalyser::Token : WRONG TYPE SHOULD BE \">\" BUT IS : %s %s, in file:%s");
        return false;
    }
    m_parser.Consume();
    return true;
}

bool ASyntacticalAnalyser::AttributeList(XMLNode* node)
{
    // Having no attributes is fine and returns at once. The end of the text is not a STRING token,
    // so a tag cut off here fails instead of looping.
    for (;;) {
        Peek();
        if (m_kind == XMLParser::TOKEN_CLOSE || m_kind == XMLParser::TOKEN_EMPTY_CLOSE)
            return true;
        if (m_kind != XMLParser::TOKEN_STRING) {
            Fail("\nASyntacticalAnalyser::AttributeList : WRONG TYPE SHOULD BE \"STRING\" BUT IS : %s %s in file:%s");
            return false;
        }
        // Held here until it is complete: the early returns free it, and the element never
        // receives half an attribute.
        std::unique_ptr<XMLNode> attribute(new XMLNode());
        attribute->SetName(m_token);
        m_parser.Consume();

        Peek();
        if (m_kind != XMLParser::TOKEN_EQUALS) {
            Fail("\nASyntacticalAnalyser::AttributeList : WRONG TYPE SHOULD BE \"=\" BUT IS : %s %s, in file:%s");
            return false;
        }
        m_parser.Consume();

        Peek();
        if (m_kind == XMLParser::TOKEN_STRING) {
            attribute->SetKind(XMLNode::STRING_ATTRIBUTE);
            attribute->SetValue(XMLNode::Unescape(m_token));
        } else if (m_kind == XMLParser::TOKEN_NUMBER) {
            // An unquoted size=3 gets the number 3 and also the text "3". The text is the raw
            // token, as only string values are unescaped.
            attribute->SetKind(XMLNode::NUMBER_ATTRIBUTE);
            attribute->SetNumber(ToNumber(m_token));
            // Kept for a key that holds text but was written without quotes.
            attribute->SetValue(m_token);
        } else {
            Fail("\nASyntacticalAnalyser::AttributeList : WRONG TYPE SHOULD BE \"STRING\" BUT IS : %s %s, in file:%s");
            return false;
        }
        m_parser.Consume();
        node->AppendChild(std::move(attribute));
    }
}

bool ASyntacticalAnalyser::Value(XMLNode* node)
{
    for (;;) {
        Peek();
        if (m_kind == XMLParser::TOKEN_OPEN_CLOSE)
            return true;
        // Tested here so that the message can name the unclosed element; Token would only report
        // that "<" was expected.
        if (m_kind == XMLParser::TOKEN_END) {
            // A file cut off inside an element's content.
            Log::Printf("\nASyntacticalAnalyser::Value : UNEXPECTED END OF FILE IN ELEMENT %s, in file:%s",
                        node->GetName().c_str(), CurrentFileName().c_str());
            return false;
        }
        if (m_kind == XMLParser::TOKEN_STRING || m_kind == XMLParser::TOKEN_NUMBER) {
            std::unique_ptr<XMLNode> text(new XMLNode());
            if (m_kind == XMLParser::TOKEN_STRING) {
                // A string text node carries the unescaped text as both name and value, while a
                // number node has the raw token as its name and the parsed number beside it.
                const String value = XMLNode::Unescape(m_token);
                text->SetKind(XMLNode::STRING_TEXT);
                text->SetName(value);
                text->SetValue(value);
            } else {
                text->SetKind(XMLNode::NUMBER_TEXT);
                text->SetName(m_token);
                text->SetNumber(ToNumber(m_token));
            }
            m_parser.Consume();
            node->AppendChild(std::move(text));
            continue;
        }
        // The child joins the tree before it is read, so it is freed with the tree if reading
        // fails. Any token kind not handled above also comes here, and Token rejects all but "<".
        XMLNode* child = node->AppendChild(std::unique_ptr<XMLNode>(new XMLNode()));
        if (!Token(child)) {
            // Each enclosing level logs as the failure passes up, so the first message in the log
            // is the one that tells the cause.
            Fail("\nASyntacticalAnalyser::Value : Unknown error : %s %s in file:%s");
            return false;
        }
    }
}
