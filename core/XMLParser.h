#pragma once
#include "core/String.h"

// The tokenizer of the XML dialect over one file's whole text. A token read
// stays pending, and is delivered again by every call, until Consume.
class XMLParser {
public:
    enum TokenKind : int {
        TOKEN_OPEN = 0,        // "<"
        TOKEN_OPEN_CLOSE = 1,  // "</"
        TOKEN_CLOSE = 2,       // ">"
        TOKEN_EMPTY_CLOSE = 3, // "/>"
        TOKEN_SLASH = 4,       // "/"
        TOKEN_EQUALS = 5,      // "="
        TOKEN_STRING = 6,
        TOKEN_NUMBER = 7,
        TOKEN_END = -1,        // the end of the text; never consumed
    };

    explicit XMLParser(const String& text);

    // The pending token, else the next one; false, with TOKEN_END and an
    // empty text, at the end of the text (every later call says the same).
    bool GetNextToken(int& kind, String& text);
    // Marks the pending token as taken.
    void Consume();

    // The name of a token kind as messages show it.
    static const char* KindName(int kind);

private:
    void ReadToken();

    bool m_pending = false;
    int m_position = 0;
    String m_text;
    int m_kind = TOKEN_END;
    String m_token;
};
