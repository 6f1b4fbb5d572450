// The shipped texture scripts (the level skies and the cloud texture the
// build paints) against the bound of one run: each finishes, as painted
// before the bound was set, with at least half of the bound to spare.
#include "ScriptTestSupport.h"
#include "texscript/TextureScriptCompiler.h"
#include "texscript/TextureScriptInterpreter.h"
#include "texscript/TextureScriptProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ShippedScripts()
{
    const std::filesystem::path root(VORLIX_SOURCE_DIR);
    std::vector<std::string> scripts{(root / "tools/clouds.texscript").string()};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "data"))
        if (entry.path().extension() == ".txs")
            scripts.push_back(entry.path().string());
    return scripts;
}

TEST(ShippedScriptBudgetTest, EveryShippedScriptSpendsHalfTheBoundAtMost)
{
    const std::vector<std::string> scripts = ShippedScripts();
    ASSERT_GE(scripts.size(), 9u);
    for (const std::string& path : scripts) {
        SCOPED_TRACE(path);
        std::unique_ptr<Tokenizer> text = Tokenizer::Open(path.c_str());
        ASSERT_NE(text, nullptr);
        TextureScriptSymbolTable symbols;
        TextureScriptProgram program;
        ASSERT_TRUE(TextureScriptCompiler(symbols, program).Compile(text.get()));
        TextureScriptInterpreter::RunBudget budget;
        EXPECT_GE(TextureScriptInterpreter(symbols, program, 0).Run(budget), 0);
        EXPECT_FALSE(budget.exhausted);
        const long long spent = TextureScriptInterpreter::kMaxStepsPerRun - budget.steps;
        EXPECT_LE(spent, TextureScriptInterpreter::kMaxStepsPerRun / 2) << "spent " << spent;
    }
}

} // namespace
