#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The system's own text value: UTF-8 bytes (core/Utf8.h reads them as
// characters), copied on copy, with the byte access, comparison and
// searching of the standard string it wraps.
class String {
public:
    using size_type = std::string::size_type;
    static constexpr size_type npos = std::string::npos;

    String() = default;
    String(const char* text);
    String(const char* data, size_type length);
    String(const std::string& text);
    String(std::string&& text);
    String(const String& other) = default;
    String(String&& other) noexcept = default;
    virtual ~String() = default;

    String& operator=(const String& other) = default;
    String& operator=(String&& other) noexcept = default;
    String& operator=(const char* text);
    String& operator=(const std::string& text);

    String& operator+=(char c);
    String& operator+=(const char* text);
    String& operator+=(const String& other);
    String& operator+=(const std::string& text);

    String operator+(const char* text) const;
    String operator+(char c) const;
    String operator+(const String& other) const;

    // printf-style formatting; the result is cut at 2047 characters, and a
    // cut is told in the log.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Change ASCII letters only; every other byte stays as it is.
    void ToUpper();
    void ToLower();
    // Replaces every occurrence of `from`, left to right; never rescans the
    // inserted text, and an empty `from` changes nothing.
    void ReplaceAll(const String& from, const String& to);
    // Removes leading and trailing bytes that are at most 32 as signed bytes
    // (control characters, the space, and every byte from 0x80).
    void Trim();
    // The maximal runs of bytes not among `separators`; no empty pieces.
    std::vector<String> Split(const String& separators) const;
    // A decimal digit first, or "-" and a digit.
    bool IsNumber() const;
    // The decimal number the text begins with (blanks skipped), else 0.0.
    double ToFloat() const;

    const char* c_str() const { return m_text.c_str(); }
    const char* data() const { return m_text.data(); }
    size_type length() const { return m_text.length(); }
    size_type size() const { return m_text.size(); }
    bool empty() const { return m_text.empty(); }
    void clear() { m_text.clear(); }
    void reserve(size_type n) { m_text.reserve(n); }
    void resize(size_type n, char c = '\0') { m_text.resize(n, c); }
    char& operator[](size_type i) { return m_text[i]; }
    const char& operator[](size_type i) const { return m_text[i]; }
    char back() const { return m_text.back(); }
    void push_back(char c) { m_text.push_back(c); }

    size_type find(const String& s, size_type pos = 0) const { return m_text.find(s.m_text, pos); }
    size_type find(const char* s, size_type pos = 0) const { return m_text.find(s, pos); }
    size_type find(char c, size_type pos = 0) const { return m_text.find(c, pos); }
    size_type rfind(const String& s, size_type pos = npos) const { return m_text.rfind(s.m_text, pos); }
    size_type rfind(const char* s, size_type pos = npos) const { return m_text.rfind(s, pos); }
    size_type rfind(char c, size_type pos = npos) const { return m_text.rfind(c, pos); }
    size_type find_first_of(const char* s, size_type pos = 0) const { return m_text.find_first_of(s, pos); }
    size_type find_last_of(const char* s, size_type pos = npos) const { return m_text.find_last_of(s, pos); }
    // A NUL byte cuts the text short for every C interface it reaches (file
    // names above all), so text read from files is checked for one.
    bool HoldsNul() const { return m_text.find('\0') != std::string::npos; }
    String substr(size_type pos, size_type n = npos) const { return String(m_text.substr(pos, n)); }
    String& erase(size_type pos, size_type n = npos) { m_text.erase(pos, n); return *this; }
    String& insert(size_type pos, const String& s) { m_text.insert(pos, s.m_text); return *this; }
    String& replace(size_type pos, size_type n, const String& s) { m_text.replace(pos, n, s.m_text); return *this; }
    int compare(const String& other) const { return m_text.compare(other.m_text); }
    int compare(const char* other) const { return m_text.compare(other); }

    std::string::iterator begin() { return m_text.begin(); }
    std::string::iterator end() { return m_text.end(); }
    std::string::const_iterator begin() const { return m_text.begin(); }
    std::string::const_iterator end() const { return m_text.end(); }

    const std::string& Std() const { return m_text; }

    friend bool operator==(const String& a, const String& b) { return a.m_text == b.m_text; }
    friend bool operator!=(const String& a, const String& b) { return a.m_text != b.m_text; }
    friend bool operator<(const String& a, const String& b) { return a.m_text < b.m_text; }
    friend bool operator>(const String& a, const String& b) { return a.m_text > b.m_text; }
    friend bool operator<=(const String& a, const String& b) { return a.m_text <= b.m_text; }
    friend bool operator>=(const String& a, const String& b) { return a.m_text >= b.m_text; }
    friend bool operator==(const String& a, const char* b) { return a.m_text == b; }
    friend bool operator!=(const String& a, const char* b) { return a.m_text != b; }
    friend bool operator==(const char* a, const String& b) { return b.m_text == a; }
    friend bool operator!=(const char* a, const String& b) { return b.m_text != a; }

private:
    std::string m_text;
};

String operator+(const char* text, const String& s);

namespace std {
template <>
struct hash<String> {
    size_t operator()(const String& s) const noexcept { return hash<std::string>()(s.Std()); }
};
} // namespace std
