#pragma once
#include "core/String.h"
#include "core/XMLParser.h"

#include <memory>

class XMLNode;

// The recursive-descent parser of the XML dialect. Each syntax error writes
// one log line and fails the whole parse.
class ASyntacticalAnalyser {
public:
    explicit ASyntacticalAnalyser(const String& text);

    // The tree of the first element of the text, or null.
    std::unique_ptr<XMLNode> Parse();
    bool Token(XMLNode* node);
    bool AttributeList(XMLNode* node);
    bool Value(XMLNode* node);

    // Elements nested deeper than this fail the parse.
    static constexpr int MaxDepth = 256;

    // The name of the file being parsed, quoted by the messages.
    static const String& CurrentFile();
    static void SetCurrentFile(const String& fileName);

private:
    bool Peek();
    void Fail(const char* format) const;

    XMLParser m_parser;
    String m_token;
    int m_kind = XMLParser::TOKEN_END;
    int m_depth = 0;
};
