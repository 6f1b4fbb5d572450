#pragma once
#include "core/String.h"
#include "scene/NodeDesc.h"

#include <memory>

class SceneNode;
class Tokenizer;

// Reading of hierarchy files (".hi"): a tree of NODE_BEGIN ... NODE_END
// blocks parsed into NodeDesc records, then built into scene nodes.

// The root of the built tree; null when the file cannot be read or any block
// fails. The emitters' warm-ups share kMaxWarmupWorkPerLoad in file order;
// past it an emitter warms up less (logged once for the file).
std::unique_ptr<SceneNode> LoadHierarchy(const String& fileName);
// Parses the block whose NODE_BEGIN was just read; null on failure. Blocks
// nested deeper than kMaxHierarchyDepth fail, so a hostile file cannot
// exhaust the stack.
std::unique_ptr<NodeDesc> ReadNodeDesc(Tokenizer& tokens, int depth = 0);
// Reads the key-value pairs after DATA_BEGIN; false when the text ends inside.
bool ReadDataBlock(Tokenizer& tokens, NodeDesc* desc = nullptr);
// Builds the root of a tree from its block and the blocks nested in it;
// null on failure (everything built for it is destroyed).
std::unique_ptr<SceneNode> CreateNode(const NodeDesc& desc);
// Builds the node of a nested block and its subtree under parent ("Beam"
// stands for the parent itself); false on failure. What was attached
// before the failure stays under parent and goes with the root.
bool CreateNode(const NodeDesc& desc, SceneNode& parent);

constexpr int kMaxHierarchyDepth = 256;
// What the warm-ups of all sprite emitters of one file may spend, in
// particle steps (warm-up steps times pool size): as much as one emitter
// template may, however many nodes name emitters.
constexpr long long kMaxWarmupWorkPerLoad = 1 << 20;

