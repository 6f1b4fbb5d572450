// Every shipped shader file loaded from the content package, in a window,
// with the texture scripts installed as the program installs them: each
// loads and writes no log line.
#include "ShippedDataFixture.h"
#include "render/Shader.h"
#include "support/DataKinds.h"

#include <string>

namespace {

class ShaderDataCheck : public ShippedDataFixture {};

TEST_F(ShaderDataCheck, EveryShippedShaderLoadsWithoutALogLine)
{
    OpenWindow(320, 240);
    const std::vector<std::string> files = testing_support::DataFilesOfKinds(VORLIX_SOURCE_DIR, {"shader"});
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        const size_t before = LogText().size();
        RefPtr<Shader> shader = Shader::Load(file.c_str());
        EXPECT_NE(shader, nullptr) << file;
        EXPECT_EQ(LogText().substr(before), "") << file;
    }
    EXPECT_EQ(Shader::Count(), 0);
}

} // namespace
