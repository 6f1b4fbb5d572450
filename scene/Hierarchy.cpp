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
#include "scene/SpriteEmitterTemplate.h"

#include <cstdlib>
#include <cstring>

namespace {

// This build reads no MD3 models: the block, and so the file, fails.
void MD3Unsupported()
{
    Log::Write("ModelConverter::LoadMD3Model: MD3 model support is broken!!!");
}

float NextNumber(Tokenizer& tokens) { return static_cast<float>(tokens.NextFloat()); }

// The effect kinds; each loader logs its own failures.
std::unique_ptr<SceneNode> MakeEffectNode(const String& type, const String& file)
{
    if (type == "SpriteEmitter")
        return SpriteEmitter::Create(file);
    if (type == "Light")
        return Light::Load(file);
    return Billboard::Create(file);
}

// The node of a block, for the kinds this build can make. Kinds whose
// loaders are not part of it fail their block as a kind whose loader
// returns null would. A "Beam" block makes no node: it stands for its
// parent (null, not failed), and fails at the top of a file.
std::unique_ptr<SceneNode> MakeNode(const NodeDesc& desc, bool hasParent, bool& failed)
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
        return std::make_unique<SceneNode>();
    if (type == "Beam") {
        failed = !hasParent;
        return nullptr;
    }
    std::unique_ptr<SceneNode> node;
    if (type == "Model")
        node = ModelInstance::Load(desc.file, desc.shader);
    else if (type == "Animation")
        node = AnimatedModelInstance::Load(desc.file, desc.shader);
    else if (type == "SpriteEmitter" || type == "Light" || type == "Billboard")
        node = MakeEffectNode(type, desc.file);
    failed = node == nullptr;
    return node;
}

// Name, placement and culling of the block, applied to its node, then the
// nested blocks under it; false when one of them fails.
bool ApplyBlock(const NodeDesc& desc, SceneNode& node)
{
    if (desc.name.length() > 0)
        node.SetName(desc.name);
    node.RotateY(desc.rotation[1]);
    node.RotateX(desc.rotation[0]);
    node.RotateZ(desc.rotation[2]);
    node.SetPosition(Vector3(desc.position[0], desc.position[1], desc.position[2]));
    node.SetDetailThreshold(desc.detailThreshold);
    node.SetScale(desc.scale);
    node.SetDistanceRange(desc.rangeOn, desc.minDistance, desc.maxDistance);
    for (const auto& child : desc.children)
        if (!CreateNode(*child, node))
            return false;
    return true;
}

static_assert(kMaxWarmupWorkPerLoad == SpriteEmitterTemplate::kMaxWarmupWork, "one file spends what one template may");

// The warm-up work of the emitters below and at `node`, in file order,
// against what one load may spend: each warm-up step may move the whole
// pool, and every emitter node pays its template's warm-up again. An
// emitter past the budget warms up for what is left of it.
void ShareWarmup(SceneNode& node, long long& budget, bool& cut)
{
    if (auto* emitter = dynamic_cast<SpriteEmitter*>(&node)) {
        const long long particles = emitter->GetTemplate()->Settings().maxParticles;
        if (particles > 0 && (long long)emitter->WarmupSteps() * particles > budget) {
            // Half a step short of the steps left, so that the float
            // countdown of the warm-up runs exactly that many.
            const long long allowed = budget / particles;
            emitter->LimitWarmup(allowed > 0 ? (float(allowed) - 0.5f) * SpriteEmitterTemplate::kWarmupStep : 0.0f);
            cut = true;
        }
        budget -= (long long)emitter->WarmupSteps() * particles;
    }
    for (const std::unique_ptr<SceneNode>& child : node.GetChildren())
        ShareWarmup(*child, budget, cut);
}

} // namespace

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

std::unique_ptr<SceneNode> CreateNode(const NodeDesc& desc)
{
    bool failed = false;
    std::unique_ptr<SceneNode> node = MakeNode(desc, false, failed);
    if (failed || node == nullptr || !ApplyBlock(desc, *node))
        return nullptr;
    return node;
}

bool CreateNode(const NodeDesc& desc, SceneNode& parent)
{
    bool failed = false;
    std::unique_ptr<SceneNode> made = MakeNode(desc, true, failed);
    if (failed)
        return false;
    // Attached first: what follows may fail, and the node then goes with
    // the root like everything else built for it.
    SceneNode* node = made != nullptr ? parent.AddChild(std::move(made)) : &parent;
    return node != nullptr && ApplyBlock(desc, *node);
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
    std::unique_ptr<SceneNode> root = CreateNode(*desc);
    if (!root)
        return nullptr;
    long long budget = kMaxWarmupWorkPerLoad;
    bool cut = false;
    ShareWarmup(*root, budget, cut);
    if (cut)
        Log::Printf("LoadHierarchy : The sprite emitters of '%s' warm up for more than %lld particle steps; the "
                    "later ones warm up less",
                    fileName.c_str(), kMaxWarmupWorkPerLoad);
    return root;
}
