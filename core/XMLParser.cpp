/*
 * Cuts the text into tokens on demand, holding one token and the position behind it. GetNextToken
 * scans only when no token is pending, so a caller can look at a token repeatedly and must call
 * Consume to move on. ReadToken picks the token kind from the first bytes and skips comments and
 * bytes that start nothing; entities in strings are left undecoded.
 */
#include "core/XMLParser.h"

namespace {

bool IsLetter(char c)
{
    // Counting the ampersand lets an unquoted word begin with an entity.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '&';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

XMLParser::XMLParser(const String& text) : m_text(text) {}

const char* XMLParser::KindName(int kind)
{
    switch (kind) {
    case TOKEN_OPEN: return "<";
    case TOKEN_OPEN_CLOSE: return "</";
    case TOKEN_CLOSE: return ">";
    case TOKEN_EMPTY_CLOSE: return "/>";
    case TOKEN_SLASH: return "/";
    case TOKEN_EQUALS: return "=";
    case TOKEN_STRING: return "STRING";
    case TOKEN_NUMBER: return "NUMBER";
    default: return "UNKNOWN";
    }
}

bool XMLParser::GetNextToken(int& kind, String& text)
{
    if (!m_pending)
        ReadToken();
    kind = m_kind;
    text = m_token;
    return m_kind != TOKEN_END;
}

void XMLParser::Consume()
{
    // The end stays pending: there is nothing after it to read.
    if (m_kind != TOKEN_END)
        m_pending = false;
}

void XMLParser::ReadToken()
{
    m_token.clear();
    m_pending = true;
    const int length = static_cast<int>(m_text.length());
    // Bytes past the end read as zero, which starts and continues nothing.
    auto at = [&](int i) { return i < length ? m_text[static_cast<size_t>(i)] : '\0'; };

    while (m_position < length) {
        const char c = at(m_position);
        if (c == '<') {
            if (at(m_position + 1) == '/') {
                m_kind = TOKEN_OPEN_CLOSE;
                m_token = "</";
                m_position += 2;
                return;
            }
            if (at(m_position + 1) == '!' && at(m_position + 2) == '-' && at(m_position + 3) == '-') {
                // The search starts behind the opening's own dashes, so they cannot serve as the
                // closing ones. A comment never closed swallows the rest of the text.
                const size_t end = m_text.find("-->", static_cast<size_t>(m_position) + 4);
                m_position = end == String::npos ? length : static_cast<int>(end) + 3;
                continue;
            }
            m_kind = TOKEN_OPEN;
            m_token = "<";
            m_position += 1;
            return;
        }
        if (c == '/') {
            if (at(m_position + 1) == '>') {
                m_kind = TOKEN_EMPTY_CLOSE;
                m_token = "/>";
                m_position += 2;
            } else {
                m_kind = TOKEN_SLASH;
                m_token = "/";
                m_position += 1;
            }
            return;
        }
        if (c == '>' || c == '=') {
            m_kind = c == '>' ? TOKEN_CLOSE : TOKEN_EQUALS;
            m_token = String(&c, 1);
            m_position += 1;
            return;
        }
        if (IsLetter(c)) {
            const int start = m_position;
            // A slash ends the word only when > follows, so a path like a/b.txt stays one token.
            // Digits, quotes and bytes outside ASCII may continue an unquoted word, though they
            // cannot start one.
            while (m_position < length) {
                const char d = at(m_position);
                if (d == '<' || d == '>' || IsBlank(d) || d == '=' || (d == '/' && at(m_position + 1) == '>'))
                    break;
                ++m_position;
            }
            m_kind = TOKEN_STRING;
            m_token = m_text.substr(static_cast<size_t>(start), static_cast<size_t>(m_position - start));
            return;
        }
        if (c == '"') {
            const size_t close = m_text.find('"', static_cast<size_t>(m_position) + 1);
            if (close == String::npos) {
                // An unclosed quote runs to the end of the text: no token.
                m_position = length;
                break;
            }
            // The quotes are left out, and an empty pair yields TOKEN_STRING with an empty text,
            // so the end must be told by kind.
            m_kind = TOKEN_STRING;
            m_token = m_text.substr(static_cast<size_t>(m_position) + 1, close - static_cast<size_t>(m_position) - 1);
            m_position = static_cast<int>(close) + 1;
            return;
        }
        // A minus counts only in front, and exponents are not read: 1e5 gives the number 1 and
        // then the word e5. A minus with no digits still gives TOKEN_NUMBER.
        if (IsDigit(c) || c == '-') {
            const int start = m_position++;
            while (IsDigit(at(m_position)))
                ++m_position;
            if (at(m_position) == '.') {
                ++m_position;
                while (IsDigit(at(m_position)))
                    ++m_position;
            }
            m_kind = TOKEN_NUMBER;
            m_token = m_text.substr(static_cast<size_t>(start), static_cast<size_t>(m_position - start));
            return;
        }
        // Blanks, other punctuation and bytes of no class start no token.
        ++m_position;
    }
    // m_pending was set on entry and Consume leaves it set for this kind, so later calls return
    // the end without scanning again.
    m_kind = TOKEN_END;
    m_token.clear();
}
