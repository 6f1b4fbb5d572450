/*
 * Loads a texture script from a string, gives access to its parser and symbols, and catches the
 * global log in a file. A test makes a ScriptLog before the action whose messages it wants, calls
 * Load, runs the parser and then looks at Symbol or Lines.
 */
#pragma once
#include "core/Log.h"
#include "core/Tokenizer.h"
#include "support/TempFolder.h"
#include "texscript/TextureScriptParser.h"

#include <memory>
#include <string>
#include <vector>

// The global log pointed at a temporary file for one test, read back by line.
class ScriptLog {
public:
    ScriptLog() : m_path(m_folder / "Vorlix.log")
    {
        Log::Create(m_path.c_str());
        Log::Clear();
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        const std::string text = testing_support::ReadWholeFile(m_path);
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            // Text after the last line end still counts as a line; start then passes the size and
            // the loop ends.
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
    bool Has(const std::string& line) const
    {
        for (const std::string& l : Lines())
            if (l == line)
                return true;
        return false;
    }

private:
    // Declared before m_path, whose initialiser uses it.
    testing_support::TempFolder m_folder;
    std::string m_path;
};

// A script read from text into a fresh table.
struct ScriptUnderTest {
    explicit ScriptUnderTest(size_t byteLimit = TextureScriptSymbolTable::kMaxBytes) : table(byteLimit) {}
    // Stands before the parser, which is given its address.
    TextureScriptSymbolTable table;
    TextureScriptParser parser{&table};

    bool Load(const std::string& text)
    {
        Tokenizer tokens("test.txs");
        tokens.SetText(String(text.c_str()));
        return parser.LoadScript(&tokens);
    }
    TextureScriptSymbol* Symbol(const char* name)
    {
        int index, component, valueType, width;
        return table.Lookup(name, index, component, valueType, width) ? table.At(index) : nullptr;
    }
};
