/*
 * Expands directive text by recursive descent: Process notes the file name and calls Run, Run
 * resets the counters and calls Expand, and Expand hands each include to Include, which calls
 * Expand again on the file's content. All levels share the parameter map, the chain of open files
 * and the size and include totals, so limits apply to the whole run and not to one file.
 * Parameters outlive the run, so the order in which texts are processed affects their results.
 */
#include "core/Preprocessor.h"

#include "core/Log.h"
#include "core/MemoryFile.h"
#include "core/PathNames.h"

#include <algorithm>
#include <cstring>

namespace cmn {

namespace {

bool StartsWith(const String& piece, const char* word)
{
    return piece.Std().compare(0, std::strlen(word), word) == 0;
}

String Trimmed(const String& word)
{
    String result = word;
    result.Trim();
    return result;
}

// How two include names are compared: separators unified, letter case
// ignored, as the file lookups do.
String IncludeKey(const String& name)
{
    String key = NormalizeSeparators(Trimmed(name));
    key.ToLower();
    return key;
}

// Leaves the including chain when the expansion of one file ends.
class IncludeScope {
public:
    IncludeScope(std::vector<String>& chain, const String& key) : m_chain(chain) { m_chain.push_back(key); }
    ~IncludeScope() { m_chain.pop_back(); }
    IncludeScope(const IncludeScope&) = delete;
    IncludeScope& operator=(const IncludeScope&) = delete;

private:
    std::vector<String>& m_chain;
};

} // namespace

Preprocessor& Preprocessor::Params()
{
    static Preprocessor instance;
    return instance;
}

String Preprocessor::Process(const String& text)
{
    String out;
    Run(text, String(), out);
    return out;
}

String Preprocessor::Process(const String& text, const String& fileName)
{
    String out;
    Process(text, fileName, out);
    return out;
}

bool Preprocessor::Process(const String& text, const String& fileName, String& out)
{
    IncludeScope scope(m_including, IncludeKey(fileName));
    return Run(text, fileName, out);
}

// Only the outermost level resets the totals and turns a passed bound into an empty result.
// Include calls Expand directly, so nested files keep adding to the same totals.
bool Preprocessor::Run(const String& text, const String& name, String& out)
{
    if (m_level == 0) {
        m_runName = name;
        m_outerSize = 0;
        m_includes = 0;
        m_failed = false;
    }
    ++m_level;
    out = Expand(text);
    --m_level;
    if (m_level == 0 && m_failed) {
        out.clear();
        return false;
    }
    return true;
}

bool Preprocessor::WithinBounds(size_t size)
{
    // A failed run stays failed, so the enclosing levels stop at their next piece without logging
    // again.
    if (m_failed)
        return false;
    // Exactly kMaxExpandedSize bytes still pass, as do exactly kMaxIncludes includes; the 4097th
    // include fails the run.
    if (m_outerSize + size > kMaxExpandedSize) {
        Log::Printf("cmn::Preprocessor::Process : Expansion of '%s' passes %u bytes", m_runName.c_str(),
                    static_cast<unsigned>(kMaxExpandedSize));
        m_failed = true;
    } else if (m_includes > kMaxIncludes) {
        Log::Printf("cmn::Preprocessor::Process : Expansion of '%s' passes %i includes", m_runName.c_str(),
                    kMaxIncludes);
        m_failed = true;
    }
    return !m_failed;
}

// Leaves `value` untouched when the name is not defined.
bool Preprocessor::Get(const String& name, String& value) const
{
    auto it = m_params.find(name);
    if (it == m_params.end())
        return false;
    value = it->second;
    return true;
}

String Preprocessor::Expand(const String& text)
{
    String out;
    out.reserve(text.length());
    for (const String& piece : text.Split("#")) {
        // Past a bound the rest is not expanded; the run fails.
        if (!WithinBounds(out.length()))
            break;
        const bool set = StartsWith(piece, "SetParam");
        const bool get = StartsWith(piece, "GetParam");
        const bool include = StartsWith(piece, "Include");
        if (!set && !get && !include) {
            out += piece;
            continue;
        }
        const std::vector<String> words = piece.Split(" \t");
        // SetParam needs a name and a value, the others one argument. A piece with too few words
        // goes back as text with its leading "#", which the split had removed.
        if (words.size() < (set ? 3u : 2u)) {
            out += '#';
            out += piece;
            continue;
        }
        const String name = Trimmed(words[1]);
        if (set) {
            String value;
            // Each word gets a tab in front, so "SetParam SIZE 4 5" stores "\t4\t5". The tab keeps
            // the value apart from text directly before the place where GetParam inserts it.
            for (size_t i = 2; i < words.size(); ++i) {
                value += '\t';
                value += words[i];
            }
            // Takes effect in reading order: a later value replaces an earlier one, and one set
            // inside an included file holds for the text after the include.
            m_params[name] = value;
        } else if (get) {
            auto it = m_params.find(name);
            if (it == m_params.end()) {
                Log::Printf("cmn::Preprocessor::Process : Variable '%s' not defined", name.c_str());
                out += '#';
                out += piece;
                continue;
            }
            out += it->second;
            // Words after the name in the same piece are ordinary text and are kept, each followed
            // by a tab.
            for (size_t i = 2; i < words.size(); ++i) {
                out += words[i];
                out += '\t';
            }
        } else {
            Include(words, piece, out);
        }
    }
    // The loop tests the size before each piece, so what the last piece added is tested here.
    WithinBounds(out.length());
    return out;
}

void Preprocessor::Include(const std::vector<String>& words, const String& piece, String& out)
{
    const String name = Trimmed(words[1]);
    const String key = IncludeKey(name);
    // A file that includes itself, directly or through others, or a chain
    // of includes too deep, is left in the text unexpanded.
    if (std::find(m_including.begin(), m_including.end(), key) != m_including.end()) {
        Log::Printf("cmn::Preprocessor::Process : File '%s' includes itself", name.c_str());
        out += '#';
        out += piece;
        return;
    }
    // The chain counts the outermost file when Process was given its name, so 15 includes can nest
    // below a named text and 16 below an unnamed one.
    if (int(m_including.size()) >= kMaxIncludeDepth) {
        Log::Printf("cmn::Preprocessor::Process : Includes nested too deep at file '%s'", name.c_str());
        out += '#';
        out += piece;
        return;
    }
    // A per-user copy of a data file could else pull in any file of the
    // user's, and a parse error quote its lines into the log.
    if (!CheckDataPath(name, "cmn::Preprocessor::Process")) {
        out += '#';
        out += piece;
        return;
    }
    MemoryFile file;
    if (!file.Open(name)) {
        Log::Printf("cmn::Preprocessor::Process : Could not open file '%s'", name.c_str());
        out += '#';
        out += piece;
        return;
    }
    const String content = file.Size() > 0 ? String(reinterpret_cast<const char*>(file.Data()),
                                                    String::size_type(file.Size()))
                                           : String();
    // Covers just this expansion, so the same file may be included again later, side by side,
    // without counting as including itself.
    IncludeScope scope(m_including, key);
    ++m_includes;
    out += '\t';
    // What this level holds counts toward the size of the nested expansion.
    m_outerSize += out.length();
    const String expanded = Expand(content);
    m_outerSize -= out.length();
    out += expanded;
    out += '\t';
}

} // namespace cmn
