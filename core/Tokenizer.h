#pragma once
#include "core/String.h"

#include <memory>
#include <vector>

// Reads a keyword text format token by token. The whole file is read,
// expanded by cmn::Preprocessor and stripped of "//" comments (up to the end
// of the line, even inside a token). Tokens are separated by space, tab,
// CR, LF and comma and hold at most 1023 characters (longer ones are cut,
// their rest skipped). The text ends at its first zero byte.
class Tokenizer {
public:
    static constexpr int kMaxToken = 1023;

    // The tokenizer over the file, or null when it cannot be read (nothing
    // is logged; callers log).
    static std::unique_ptr<Tokenizer> Open(const char* fileName);

    // Empty: no text, line 1.
    explicit Tokenizer(const char* fileName);
    virtual ~Tokenizer() = default;
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    // Takes `text` (already expanded) as the text to read: comments are
    // removed, the cursor goes to its start and the line to 1.
    void SetText(const String& text);
    // Back to the start of the text: cursor, line and token as SetText left
    // them, so one file read can be read twice.
    void Rewind();

    // Skips separators and makes the following bytes the current token; at
    // the end the token is empty.
    const char* NextToken();
    // NextToken read as a decimal number (0 for a word or at the end).
    double NextFloat();
    const char* Token() const { return m_token; }
    double TokenAsFloat() const;
    // The current token equals the keyword without regard to ASCII case.
    bool TokenIs(const char* keyword) const;
    // The cursor stands on the end of the text (false before any text).
    bool AtEnd() const { return m_cursor != nullptr && *m_cursor == '\0'; }
    // Advances over separators, counting line feeds.
    void SkipSeparators();

    int Line() const { return m_line; }
    const char* FileName() const { return m_fileName.c_str(); }

private:
    static bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }

    const char* m_cursor = nullptr;
    char m_token[kMaxToken + 1] = {};
    std::vector<char> m_text; // zero-terminated
    int m_size = 0;           // the text's length plus its terminator; 0 before any text
    int m_line = 1;
    String m_fileName;
};
