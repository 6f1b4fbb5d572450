#pragma once
#include <array>
#include <list>

// The visuals of one kind of entity that the playing view owns, in the
// order they were made, with the place of each in the list kept by entity
// id so that an event naming an id unlinks its visual at once instead of
// searching the list. One visual per id: a second one for the same id
// replaces the first.
template <typename Visual, int Size>
class VisualList {
public:
    using List = std::list<Visual*>;

    VisualList() { m_has.fill(false); }
    ~VisualList() { Clear(); }
    VisualList(const VisualList&) = delete;
    VisualList& operator=(const VisualList&) = delete;

    // Takes ownership. An id outside the pool's range is not kept: the
    // visual is deleted and false returned.
    bool Add(int id, Visual* visual)
    {
        if (!InRange(id)) {
            delete visual;
            return false;
        }
        Remove(id);
        m_where[size_t(id)] = m_visuals.insert(m_visuals.end(), visual);
        m_has[size_t(id)] = true;
        return true;
    }
    // Deletes the visual of the id; false when there is none.
    bool Remove(int id)
    {
        if (!InRange(id) || !m_has[size_t(id)])
            return false;
        const typename List::iterator at = m_where[size_t(id)];
        Visual* visual = *at;
        m_visuals.erase(at);
        m_has[size_t(id)] = false;
        delete visual;
        return true;
    }
    // The visual of the id, or null.
    Visual* Find(int id) const { return InRange(id) && m_has[size_t(id)] ? *m_where[size_t(id)] : nullptr; }
    void Clear()
    {
        for (Visual* visual : m_visuals)
            delete visual;
        m_visuals.clear();
        m_has.fill(false);
    }

    const List& Visuals() const { return m_visuals; }
    std::size_t Count() const { return m_visuals.size(); }

private:
    static bool InRange(int id) { return id >= 0 && id < Size; }

    List m_visuals;
    std::array<typename List::iterator, Size> m_where{};
    std::array<bool, Size> m_has{};
};
