#pragma once
#include "render/CommandList.h"

#include <memory>

class MeshInstance;
class Shader;
class Tokenizer;

// One drawing pass of a shader: four command lists, run by the render queue
// for each batch of items: set-up once with the batch's first item, per mesh
// whenever the mesh changes, per item for every item, clean-up once with the
// first item. Owned by the shader that parsed it.
class CommandBlock {
public:
    enum ListIndex { Setup = 0, PerMesh = 1, PerItem = 2, Cleanup = 3, ListCount = 4 };

    CommandBlock() = default;
    CommandBlock(const CommandBlock&) = delete;
    CommandBlock& operator=(const CommandBlock&) = delete;

    // Parses "{" {set-up} {per mesh} {per item} {clean-up} "}" starting at
    // the current token. The block is returned with its
    // closing "}" still current; null when the current token is no "{"
    // (nothing consumed) or any list fails (the token where compiling
    // stopped is then current).
    static std::unique_ptr<CommandBlock> Parse(Tokenizer& tokens, Shader* shader);

    void ExecuteSetup(MeshInstance* item) { m_lists[Setup].Execute(item); }
    void ExecutePerMesh(MeshInstance* item) { m_lists[PerMesh].Execute(item); }
    void ExecutePerItem(MeshInstance* item) { m_lists[PerItem].Execute(item); }
    void ExecuteCleanup(MeshInstance* item) { m_lists[Cleanup].Execute(item); }

    CommandList& List(int i) { return m_lists[i]; }
    const CommandList& List(int i) const { return m_lists[i]; }

private:
    CommandList m_lists[ListCount];
};
