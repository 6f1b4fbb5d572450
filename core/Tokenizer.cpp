/*
 * Loads a file, has it preprocessed, strips its comments and hands out its tokens one at a time.
 * Open chains these steps and ends in SetText, which builds the private copy that m_cursor walks.
 * NextToken leaves each token in m_token, where TokenIs and TokenAsFloat read it until the next
 * call replaces it. Until SetText has run the cursor is null, and reading yields empty tokens.
 */
#include "core/Tokenizer.h"

#include "core/Decimal.h"
#include "core/MemoryFile.h"
#include "core/Preprocessor.h"

namespace {

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

} // namespace

std::unique_ptr<Tokenizer> Tokenizer::Open(const char* fileName)
{
    if (!fileName)
        return nullptr;
    MemoryFile file;
    if (!file.Open(fileName))
        return nullptr;
    const String raw = file.Size() > 0
                           ? String(reinterpret_cast<const char*>(file.Data()), String::size_type(file.Size()))
                           : String();
    // A file whose expansion passes the preprocessor's bounds is refused
    // like one that cannot be read (the preprocessor has logged why).
    String text;
    if (!cmn::Preprocessor::Params().Process(raw, fileName, text))
        return nullptr;
    auto tokenizer = std::make_unique<Tokenizer>(fileName);
    tokenizer->SetText(text);
    return tokenizer;
}

Tokenizer::Tokenizer(const char* fileName) : m_fileName(fileName ? fileName : "") {}

void Tokenizer::SetText(const String& text)
{
    // One copying pass: from each "//" up to, not including, the next LF.
    m_text.clear();
    // Stripping can only shorten the text, so this room, with one byte for the terminator, is
    // enough for the whole pass.
    m_text.reserve(text.length() + 1);
    const char* p = text.data();
    const char* end = p + text.length();
    while (p < end) {
        // The LF stays in the text, so a stripped comment neither joins two lines nor upsets the
        // line count: "a//b", LF, "c" becomes "a", LF, "c".
        if (p[0] == '/' && p + 1 < end && p[1] == '/') {
            while (p < end && *p != '\n')
                ++p;
            continue;
        }
        m_text.push_back(*p++);
    }
    m_text.push_back('\0');
    m_size = int(m_text.size());
    // The cursor points into m_text, so it is set only after the last push_back, which could have
    // moved the storage.
    m_cursor = m_text.data();
    m_line = 1;
    m_token[0] = '\0';
}

void Tokenizer::Rewind()
{
    if (m_text.empty())
        return;
    m_cursor = m_text.data();
    m_line = 1;
    m_token[0] = '\0';
}

void Tokenizer::SkipSeparators()
{
    if (!m_cursor)
        return;
    while (*m_cursor != '\0' && IsSeparator(*m_cursor)) {
        if (*m_cursor == '\n')
            ++m_line;
        ++m_cursor;
    }
}

const char* Tokenizer::NextToken()
{
    m_token[0] = '\0';
    if (!m_cursor)
        return m_token;
    // Line feeds are counted here, before the token, so Line() gives the line of the token just
    // read and not of the one after it.
    SkipSeparators();
    int length = 0;
    while (*m_cursor != '\0' && !IsSeparator(*m_cursor)) {
        // The cursor moves on even when the token is full; otherwise the rest of a long token
        // would come back as the next one.
        if (length < kMaxToken)
            m_token[length++] = *m_cursor;
        ++m_cursor;
    }
    m_token[length] = '\0';
    return m_token;
}

double Tokenizer::NextFloat()
{
    NextToken();
    return TokenAsFloat();
}

double Tokenizer::TokenAsFloat() const
{
    return cmn::DecimalToFloat(m_token);
}

bool Tokenizer::TokenIs(const char* keyword) const
{
    if (!keyword)
        return false;
    const char* a = m_token;
    const char* b = keyword;
    while (*a && *b && AsciiLower(*a) == AsciiLower(*b)) {
        ++a;
        ++b;
    }
    // Both must have ended, so a mere prefix does not match.
    return *a == '\0' && *b == '\0';
}
