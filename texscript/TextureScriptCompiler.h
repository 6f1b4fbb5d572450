#pragma once
#include "core/String.h"
#include "texscript/TextureScriptOp.h"
#include "texscript/TextureScriptProgram.h"
#include "texscript/TextureScriptSymbolTable.h"
#include <vector>

class Tokenizer;

// Reads texture-script text into a program of cells, declaring the symbols
// it names in the table; neither the table nor the program is owned.
class TextureScriptCompiler {
public:
    // Octave counts of CREATE_NOISE; more are clamped.
    static constexpr int kMaxOctaves = 16;

    TextureScriptCompiler(TextureScriptSymbolTable& symbols, TextureScriptProgram& program);
    TextureScriptCompiler(const TextureScriptCompiler&) = delete;
    TextureScriptCompiler& operator=(const TextureScriptCompiler&) = delete;

    // Appends the commands of the whole text; false (logged) when a
    // LOAD_IMAGE finds no image, a texel block is rejected or a command's
    // arguments are out of range. The rest of the text is then not read; a
    // rejected block leaves no cells.
    bool Compile(Tokenizer* text);

private:
    // One script command, its word already read: false stops the text.
    bool ReadCreateImage();
    bool ReadLoadImage();
    bool ReadCreateFluid();
    bool ReadVar();
    bool ReadLoadScript();
    bool ReadReturn();
    bool ReadBeginTexel();
    bool ReadCreateNoise();
    bool ReadCreateSelfShadow();
    bool ReadSaveImage();
    bool ReadTwirl();
    bool ReadProcessFluid();

    String NextWord();
    int NextInt();
    // The image symbol `name`, made as `type` when new; null, logged, when
    // the name holds no image.
    TextureScriptSymbol* ImageSymbol(const String& name, const char* type);
    // Appends a header of `code` and one cell per name; nothing when a name
    // is absent (logged).
    bool AddCommand(TextureScriptOp::Code code, std::initializer_list<String> names);
    // Appends a command cell naming `name`; false, logged, when absent.
    bool AddNamedCell(TextureScriptOp::Code code, const String& name);

    bool ReadTexelBlock();
    // Reads one texel statement named `word` into `cells`; false rejects
    // the block. `known` tells whether the word names a statement at all.
    bool ReadStatement(const String& word, std::vector<TextureScriptCell>& cells, bool& known);
    bool ReadTypedStatement(const String& word, std::vector<TextureScriptCell>& cells, bool& known);
    bool ReadIf(std::vector<TextureScriptCell>& cells);
    bool TokenizeVariables(TextureScriptOp::Code code, int count, std::vector<TextureScriptCell>& cells);
    static bool CheckSignature(TextureScriptOp::Code code, std::vector<TextureScriptCell>& cells, const int* expected,
                               int count);
    bool ReadLabel(TextureScriptOp::Code code, std::vector<TextureScriptCell>& cells);
    bool CheckOperands(TextureScriptOp::Code code, const std::vector<TextureScriptCell>& cells) const;
    // Points every JUMP and IF of the block at its MARK; false, logged, for
    // a label without one.
    bool LinkLabels(int blockStart);
    // The first MARK of `label` in the block, or -1.
    int FindMark(int blockStart, int label) const;

    TextureScriptSymbolTable& m_symbols;
    TextureScriptProgram& m_program;
    Tokenizer* m_text = nullptr; // set while Compile reads
};
