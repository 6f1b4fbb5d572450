#pragma once
#include "core/String.h"
#include "core/XMLNode.h"
#include "core/XMLProperty.h"

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

// The binder of a container of XMLSerializable elements (a std::vector or
// std::list of T) to a child element that holds one element per item, all
// named by the element tag. T needs a default constructor and a copy
// constructor that binds before it copies.
template <typename T, typename Container = std::vector<T>>
class XMLObjectList : public XMLProperty {
public:
    XMLObjectList(Container* container, const String& elementTag) : m_container(container), m_tag(elementTag) {}

    // Empties the container, then appends one item per child of the element
    // `key` whose name is the element tag, in document order; other
    // children are skipped. Each item is read where it lies in the
    // container, so loading copies no item.
    void Read(const String& key, const XMLNode* node) override
    {
        m_container->clear();
        const XMLNode* list = node->Find(key);
        if (!list)
            return;
        Reserve(*m_container, CountItems(list));
        for (size_t i = 0; i < list->GetChildCount(); ++i) {
            const XMLNode* child = list->GetChild(i);
            if (child->GetName() != m_tag)
                continue;
            m_container->emplace_back();
            m_container->back().ReadAll(child);
        }
    }

    // Appends the element `key`, empty for an empty container, and saves
    // every item into it under the element tag.
    void Write(const String& key, XMLNode* node) const override
    {
        XMLNode* list = node->AddElement(key);
        for (const T& item : *m_container)
            item.Save(m_tag, list);
    }

    void CopyValue(const XMLProperty& other) override
    {
        if (auto same = dynamic_cast<const XMLObjectList*>(&other))
            if (same->m_container != m_container)
                *m_container = *same->m_container;
    }

private:
    size_t CountItems(const XMLNode* list) const
    {
        size_t count = 0;
        for (size_t i = 0; i < list->GetChildCount(); ++i)
            if (list->GetChild(i)->GetName() == m_tag)
                ++count;
        return count;
    }

    // Room for every item first, so that a vector never moves the items it
    // already holds while it is filled.
    template <typename C>
    static auto Reserve(C& container, size_t count) -> decltype(container.reserve(count), void())
    {
        container.reserve(count);
    }
    template <typename C, typename... Ignored>
    static void Reserve(C&, Ignored...)
    {
    }

    Container* m_container;
    String m_tag;
};
