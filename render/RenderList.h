#pragma once
#include <vector>

class MeshInstance;

// The items to draw this frame. So far it only collects them; sorting,
// lights and drawing come with the render queue.
class RenderList {
public:
    // Appends the item; it must stay alive until the list has run.
    void AddItem(MeshInstance* item) { m_items.push_back(item); }
    const std::vector<MeshInstance*>& Items() const { return m_items; }

private:
    std::vector<MeshInstance*> m_items;
};
