#pragma once
#include <array>
#include <list>
#include <memory>

// The visuals of one kind of entity that the playing view owns, in the
// order they were made, with the place of each in the list kept by entity
// id so that an event naming an id unlinks its visual at once instead of
// searching the list. One visual per id: a second one for the same id
// replaces the first.
template <typename Visual, int Size>
class VisualList {
public:
    using List = std::list<std::unique_ptr<Visual>>;

    VisualList() { m_has.fill(false); }
    ~VisualList() { Clear(); }
    VisualList(const VisualList&) = delete;
    VisualList& operator=(const VisualList&) = delete;

    // Holds the visual from now on and answers it. An id outside the pool's
    // range is not kept: the visual is deleted and null returned.
    Visual* Add(int id, std::unique_ptr<Visual> visual)
    {
        if (!InRange(id))
            return nullptr;
        Remove(id);
        m_where[size_t(id)] = m_visuals.insert(m_visuals.end(), std::move(visual));
        m_has[size_t(id)] = true;
        return m_where[size_t(id)]->get();
    }
    // Deletes the visual of the id; false when there is none.
    bool Remove(int id)
    {
        if (!InRange(id) || !m_has[size_t(id)])
            return false;
        // Unlinked first, deleted last.
        const typename List::iterator at = m_where[size_t(id)];
        std::unique_ptr<Visual> visual = std::move(*at);
        m_visuals.erase(at);
        m_has[size_t(id)] = false;
        return true;
    }
    // The visual of the id, or null.
    Visual* Find(int id) const { return InRange(id) && m_has[size_t(id)] ? m_where[size_t(id)]->get() : nullptr; }
    // Deletes every visual, first to last, once all are unlinked.
    void Clear()
    {
        List visuals;
        visuals.swap(m_visuals);
        m_has.fill(false);
        while (!visuals.empty())
            visuals.pop_front();
    }

    const List& Visuals() const { return m_visuals; }
    std::size_t Count() const { return m_visuals.size(); }

private:
    static bool InRange(int id) { return id >= 0 && id < Size; }

    List m_visuals;
    std::array<typename List::iterator, Size> m_where{};
    std::array<bool, Size> m_has{};
};
