/*
 * Parses a mesh configuration file token by token, setting a flag for each known keyword and
 * giving up at the first unknown one.
 */
#include "scene/MeshConfig.h"

#include "core/Tokenizer.h"

std::unique_ptr<MeshConfig> MeshConfig::Load(const String& fileName)
{
    std::unique_ptr<Tokenizer> tokens = Tokenizer::Open(fileName.c_str());
    if (!tokens)
        return nullptr;
    tokens->NextToken();
    if (!tokens->TokenIs("MESH_CONFIG_BEGIN"))
        return nullptr;
    auto config = std::make_unique<MeshConfig>();
    for (;;) {
        tokens->NextToken();
        if (tokens->TokenIs("MESH_CONFIG_END"))
            return config;
        // The next token is taken as the name whatever it is, even a keyword; a later SHADER entry
        // replaces an earlier one.
        if (tokens->TokenIs("SHADER"))
            config->shader = tokens->NextToken();
        else if (tokens->TokenIs("COMPUTE_TRIANGLE_STRIPS"))
            config->computeTriangleStrips = true;
        else if (tokens->TokenIs("CREATE_VBO"))
            config->createVertexBuffer = true;
        else if (tokens->TokenIs("CREATE_DISPLAYLIST"))
            config->createDisplayList = true;
        else
            return nullptr; // any other token, and the end of the text
    }
}
