/*
 * Wraps a std::string so that a null pointer counts as empty text when constructing, assigning or
 * appending, and edits the text byte by byte. Each operator+ builds a new String and leaves the
 * work to +=, so neither operand changes. ReplaceAll and Trim build the new text aside before
 * m_text takes it. Format alone goes through storage outside the object, a buffer shared by all
 * Strings.
 */
#include "core/String.h"

#include "core/Decimal.h"
#include "core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace {
constexpr size_t kFormatBufferSize = 2048;
char g_formatBuffer[kFormatBufferSize];

bool IsBlank(char c)
{
    // The cast gives the same answer whether plain char is signed or not: 0xC3 becomes -61 and
    // counts as blank.
    return static_cast<signed char>(c) <= 32;
}
} // namespace

String::String(const char* text) : m_text(text ? text : "") {}

// The length is explicit, so zero bytes inside the data are kept.
String::String(const char* data, size_type length) : m_text(data ? std::string(data, length) : std::string()) {}

String::String(const std::string& text) : m_text(text) {}

String::String(std::string&& text) : m_text(std::move(text)) {}

String& String::operator=(const char* text)
{
    m_text = text ? text : "";
    return *this;
}

String& String::operator=(const std::string& text)
{
    m_text = text;
    return *this;
}

String& String::operator+=(char c)
{
    m_text += c;
    return *this;
}

String& String::operator+=(const char* text)
{
    if (text)
        m_text += text;
    return *this;
}

String& String::operator+=(const String& other)
{
    m_text += other.m_text;
    return *this;
}

String& String::operator+=(const std::string& text)
{
    m_text += text;
    return *this;
}

String String::operator+(const char* text) const
{
    String result(*this);
    result += text;
    return result;
}

String String::operator+(char c) const
{
    String result(*this);
    result += c;
    return result;
}

String String::operator+(const String& other) const
{
    String result(*this);
    result += other;
    return result;
}

String operator+(const char* text, const String& s)
{
    String result(text);
    result += s;
    return result;
}

void String::Format(const char* format, ...)
{
    // The shared buffer holds the result before it is assigned, so an
    // argument may be this String's own text.
    va_list args;
    va_start(args, format);
    // vsnprintf returns the length the whole text would have had, not what it stored: 3000 means
    // 2047 characters and the terminator are in the buffer.
    const int written = std::vsnprintf(g_formatBuffer, kFormatBufferSize, format, args);
    va_end(args);
    // A negative result is a formatting error, and the text becomes empty instead of taking over
    // the buffer's old content.
    if (written < 0)
        g_formatBuffer[0] = '\0';
    m_text = g_formatBuffer;
    // The result is bounded; a longer one is cut, and the log says where.
    if (written >= int(kFormatBufferSize))
        Log::Printf("String::Format : A text of %i characters was cut to %i (format '%.40s')", written,
                    int(kFormatBufferSize) - 1, format);
}

void String::ToUpper()
{
    for (char& c : m_text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

void String::ToLower()
{
    for (char& c : m_text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

void String::ReplaceAll(const String& from, const String& to)
{
    // An empty `from` would be found at every position without moving pos, and the loop would not
    // end.
    if (from.empty())
        return;
    // m_text stays untouched until the swap, so `from` or `to` may be this String itself. With
    // "aaa", "aa" and "b", the hit at 0 moves pos to 2 and the tail "a" is added, giving "ba".
    std::string result;
    result.reserve(m_text.size());
    size_type pos = 0;
    for (;;) {
        const size_type hit = m_text.find(from.m_text, pos);
        if (hit == npos)
            break;
        result.append(m_text, pos, hit - pos);
        result += to.m_text;
        pos = hit + from.size();
    }
    result.append(m_text, pos, npos);
    m_text.swap(result);
}

void String::Trim()
{
    size_type first = 0;
    while (first < m_text.size() && IsBlank(m_text[first]))
        ++first;
    size_type last = m_text.size();
    // Stopping at `first` keeps the length from going below zero; a text of blanks alone becomes
    // empty.
    while (last > first && IsBlank(m_text[last - 1]))
        --last;
    m_text = m_text.substr(first, last - first);
}

std::vector<String> String::Split(const String& separators) const
{
    std::vector<String> pieces;
    const size_type n = m_text.size();
    size_type i = 0;
    while (i < n) {
        const char c = m_text[i];
        // A zero byte ends the splitting, even with more text after it.
        if (c == '\0')
            break;
        if (separators.m_text.find(c) != npos) {
            ++i;
            continue;
        }
        const size_type start = i;
        while (i < n && m_text[i] != '\0' && separators.m_text.find(m_text[i]) == npos)
            ++i;
        pieces.emplace_back(m_text.data() + start, i - start);
        if (i < n && m_text[i] == '\0')
            break;
    }
    return pieces;
}

// Looks at the beginning only: "12abc" and "-3" pass, while "+5", ".5" and " 5" do not.
bool String::IsNumber() const
{
    if (m_text.empty())
        return false;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (digit(m_text[0]))
        return true;
    return m_text[0] == '-' && m_text.size() > 1 && digit(m_text[1]);
}

double String::ToFloat() const
{
    return cmn::DecimalToFloat(m_text.c_str());
}
