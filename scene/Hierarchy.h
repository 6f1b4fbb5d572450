#pragma once
#include "core/String.h"
#include "scene/NodeDesc.h"

#include <memory>

class SceneNode;
class Tokenizer;

// Reading of hierarchy files (".hi"): a tree of NODE_BEGIN ... NODE_END
// blocks parsed into NodeDesc records, then built into scene nodes.

// The root of the built tree; null when the file cannot be read or any block
// fails.
std::unique_ptr<SceneNode> LoadHierarchy(const String& fileName);
// Parses the block whose NODE_BEGIN was just read; null on failure. Blocks
// nested deeper than kMaxHierarchyDepth fail, so a hostile file cannot
// exhaust the stack.
std::unique_ptr<NodeDesc> ReadNodeDesc(Tokenizer& tokens, int depth = 0);
// Reads the key-value pairs after DATA_BEGIN; false when the text ends inside.
bool ReadDataBlock(Tokenizer& tokens, NodeDesc* desc = nullptr);
// Builds the node of one block and its subtree, attached under parent when
// there is one; null on failure (everything built for it is destroyed).
SceneNode* CreateNode(const NodeDesc& desc, SceneNode* parent);

constexpr int kMaxHierarchyDepth = 256;

// What follows the line "ModelConverter::LoadMD3Model: MD3 model support is
// broken!!!": the process ends with that code (-1), as it always has for MD3
// nodes. Tests may put an observer here; when it returns, the block fails.
using HierarchyExitFunction = void (*)(int code);
void SetHierarchyExitFunction(HierarchyExitFunction exit);
