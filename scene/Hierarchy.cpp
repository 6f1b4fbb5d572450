#include "scene/Hierarchy.h"

#include "core/Log.h"
#include "core/MemoryFile.h"
#include "core/PathNames.h"
#include "core/Tokenizer.h"
#include "scene/AnimatedModelInstance.h"
#include "scene/Billboard.h"
#include "scene/Light.h"
#include "scene/ModelInstance.h"
#include "scene/SceneNode.h"
#include "scene/SpriteEmitter.h"

#include <cstdlib>
#include <cstring>

namespace {

void ExitProcess(int code)
{
    std::exit(code);
}
HierarchyExitFunction g_exit = &ExitProcess;

void MD3Unsupported()
{
    Log::Write("ModelConverter::LoadMD3Model: MD3 model support is broken!!!");
    g_exit(-1);
}

float NextNumber(Tokenizer& tokens) { return static_cast<float>(tokens.NextFloat()); }

// The effect kinds; each loader logs its own failures.
SceneNode* MakeEffectNode(const String& type, const String& file)
{
    if (type == "SpriteEmitter")
        return SpriteEmitter::Create(file).release();
    if (type == "Light")
        return Light::Load(file).release();
    return Billboard::Create(file).release();
}

// The node kinds this build can make. Kinds whose loaders are not part of
// it fail their block as a kind whose loader returns null would.
SceneNode* MakeNode(const NodeDesc& desc, SceneNode* parent, bool& failed)
{
    failed = false;
    const String& type = desc.type;
    if (type == "MD3Model") {
        MD3Unsupported();
        failed = true;
        return nullptr;
    }
    if (type == "MD3Character") {
        // Without its "animation.cfg" only the file fails.
        const String config = desc.file + "animation.cfg";
        MemoryFile configFile;
        if (configFile.Open(config))
            MD3Unsupported();
        failed = true;
        return nullptr;
    }
    if (type == "Dummy")
        return new SceneNode;
    if (type == "Beam") {
        if (parent == nullptr)
            failed = true;
        return parent;
    }
    if (type == "Model") {
        SceneNode* node = ModelInstance::Load(desc.file, desc.shader).release();
        failed = node == nullptr;
        return node;
    }
    if (type == "Animation") {
        SceneNode* node = AnimatedModelInstance::Load(desc.file, desc.shader).release();
        failed = node == nullptr;
        return node;
    }
    if (type == "SpriteEmitter" || type == "Light" || type == "Billboard") {
        SceneNode* node = MakeEffectNode(type, desc.file);
        failed = node == nullptr;
        return node;
    }
    failed = true;
    return nullptr;
}

} // namespace

void SetHierarchyExitFunction(HierarchyExitFunction exit)
{
    g_exit = exit ? exit : &ExitProcess;
}

bool ReadDataBlock(Tokenizer& tokens, NodeDesc* desc)
{
    for (;;) {
        const String key = tokens.NextToken();
        if (key.length() == 0)
            return false;
        if (tokens.TokenIs("DATA_END"))
            return true;
        const String value = tokens.NextToken();
        if (value.length() == 0)
            return false;
        if (desc != nullptr)
            desc->data.emplace_back(key, value);
    }
}

std::unique_ptr<NodeDesc> ReadNodeDesc(Tokenizer& tokens, int depth)
{
    if (depth >= kMaxHierarchyDepth)
        return nullptr;
    auto desc = std::make_unique<NodeDesc>();
    for (;;) {
        tokens.NextToken();
        if (tokens.TokenIs("NODE_END"))
            return desc;
        if (tokens.TokenIs("NAME")) {
            desc->name = tokens.NextToken();
        } else if (tokens.TokenIs("TYPE")) {
            desc->type = tokens.NextToken();
        } else if (tokens.TokenIs("FILE")) {
            desc->file = tokens.NextToken();
            if (!CheckDataPath(desc->file, "LoadHierarchy"))
                return nullptr;
        } else if (tokens.TokenIs("SHADER")) {
            desc->shader = tokens.NextToken();
            if (!CheckDataPathList(desc->shader, ':', "LoadHierarchy"))
                return nullptr;
        } else if (tokens.TokenIs("POSITION")) {
            for (float& v : desc->position)
                v = NextNumber(tokens);
        } else if (tokens.TokenIs("ROTATION")) {
            for (float& v : desc->rotation)
                v = NextNumber(tokens);
        } else if (tokens.TokenIs("SCALE")) {
            desc->scale = NextNumber(tokens);
        } else if (tokens.TokenIs("DETAIL_THRESHOLD")) {
            desc->detailThreshold = NextNumber(tokens);
        } else if (tokens.TokenIs("MIN_DISTANCE")) {
            desc->minDistance = NextNumber(tokens);
            desc->rangeOn = true;
        } else if (tokens.TokenIs("MAX_DISTANCE")) {
            desc->maxDistance = NextNumber(tokens);
            desc->rangeOn = true;
        } else if (tokens.TokenIs("DATA_BEGIN")) {
            if (!ReadDataBlock(tokens, desc.get()))
                return nullptr;
        } else if (tokens.TokenIs("NODE_BEGIN")) {
            std::unique_ptr<NodeDesc> child = ReadNodeDesc(tokens, depth + 1);
            if (!child)
                return nullptr;
            desc->children.push_back(std::move(child));
        } else {
            // Any other token, and the end of the text, fail the block.
            return nullptr;
        }
    }
}

SceneNode* CreateNode(const NodeDesc& desc, SceneNode* parent)
{
    bool failed = false;
    SceneNode* node = MakeNode(desc, parent, failed);
    if (failed || node == nullptr)
        return nullptr;
    const bool own = node != parent;
    if (own && parent != nullptr && !parent->AddChild(node)) {
        delete node;
        return nullptr;
    }
    if (desc.name.length() > 0)
        node->SetName(desc.name);
    node->RotateY(desc.rotation[1]);
    node->RotateX(desc.rotation[0]);
    node->RotateZ(desc.rotation[2]);
    node->SetPosition(Vector3(desc.position[0], desc.position[1], desc.position[2]));
    node->SetDetailThreshold(desc.detailThreshold);
    node->SetScale(desc.scale);
    node->SetDistanceRange(desc.rangeOn, desc.minDistance, desc.maxDistance);
    for (const auto& child : desc.children) {
        if (CreateNode(*child, node) == nullptr) {
            // An attached node goes with its root; a root made here is ours to free.
            if (own && parent == nullptr)
                delete node;
            return nullptr;
        }
    }
    return node;
}

std::unique_ptr<SceneNode> LoadHierarchy(const String& fileName)
{
    std::unique_ptr<Tokenizer> tokens = Tokenizer::Open(fileName.c_str());
    if (!tokens)
        return nullptr;
    tokens->NextToken();
    if (!tokens->TokenIs("NODE_BEGIN"))
        return nullptr;
    std::unique_ptr<NodeDesc> desc = ReadNodeDesc(*tokens);
    if (!desc)
        return nullptr;
    return std::unique_ptr<SceneNode>(CreateNode(*desc, nullptr));
}
