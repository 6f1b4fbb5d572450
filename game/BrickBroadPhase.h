#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

class Ball;
class Brick;

// A uniform grid over the live bricks' collision areas in the play plane, so
// that a ball's contact search only tests the bricks its step can reach. It
// gives the same contacts as testing every brick: each brick's box holds
// every point at which Brick::Collide can report a contact for a ball of up
// to the build radius (the outline's half-planes pushed out by that radius,
// or the circle grown by it, stretched over the brick's displacement in the
// frame), and the candidates come back in list order, so the earliest-contact
// rule sees them in the same order as the plain scan. A brick whose area
// cannot be bounded is a candidate for every ball. Bricks go into the cells
// by a rougher box when the brick offers one without its outline; the exact
// box is worked out only when a ball's step reaches the rough one, so bricks
// no ball comes near never build their outlines. The grid is kept from frame
// to frame and follows the bricks that move, go and come, so that a field
// standing still is not listed in the cells again every frame.
class BrickBroadPhase {
public:
    // Builds afresh from the bricks in list order and serves queries. Balls
    // with a radius above maxBallRadius are not served (Query returns false
    // for them).
    void Build(const std::list<Brick*>& bricks, float maxBallRadius);
    // Serves queries for the bricks in list order, keeping the last build
    // while it can follow them: bricks whose bounds or movement changed get
    // new boxes where they stand in it, bricks gone from the list drop out
    // and bricks appended to the list join at its end. Builds afresh when
    // the bricks came in another order, a ball outgrew the radius it was
    // built for, a box moved far out of the grid, or most of it would change
    // anyway.
    void Update(const std::list<Brick*>& bricks, float maxBallRadius);
    // A brick that left the list since the build is no longer a candidate.
    void Remove(const Brick* brick);
    // No more queries until the next Build or Update (the bricks may change
    // meanwhile); the build is kept for Update.
    void Close() { m_open = false; }
    // Forget the build: the next Update builds afresh.
    void Invalidate() { m_open = m_built = false; }
    bool IsOpen() const { return m_open; }

    // Replaces out with the bricks, in list order, that the ball's last step
    // (from its previous to its new position) may touch. False, leaving out
    // empty, when the grid cannot serve the ball: the caller then tests every
    // brick.
    bool Query(const Ball& ball, std::vector<Brick*>& out);

    int CellCount() const { return m_columns * m_rows; }
    // How often the grid was built afresh, by Build or by an Update that
    // could not follow the bricks.
    uint64_t BuildCount() const { return m_builds; }

private:
    // The cells a box covers, columns and rows from first to last.
    struct CellSpan {
        int firstColumn = 0, lastColumn = -1, firstRow = 0, lastRow = -1;
        bool Holds(int column, int row) const
        {
            return column >= firstColumn && column <= lastColumn && row >= firstRow && row <= lastRow;
        }
        std::size_t Size() const
        {
            return lastColumn < firstColumn || lastRow < firstRow
                       ? 0
                       : std::size_t(lastColumn - firstColumn + 1) * std::size_t(lastRow - firstRow + 1);
        }
    };

    struct Entry {
        Brick* brick = nullptr;
        float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
        // What the box was made from, bit for bit.
        uint64_t revision = 0;
        float dx = 0.0f, dy = 0.0f;
        // The cells the entry is listed in. Cells it left may still list
        // it (stale, until the cells are compacted), and a cell may list it
        // twice: what counts is whether the span holds the cell.
        CellSpan cells;
        bool active = false;
        bool everywhere = false;
        // The box holds the exact one but is not it yet.
        bool rough = false;
        // Listed in the cells by a rough box.
        bool listedRough = false;
    };

    // The box of a brick at its last build, reused while its bounds, its
    // displacement and the ball radius are those it was made from.
    struct Kept {
        const Brick* brick = nullptr;
        uint64_t revision = 0;
        float radius = 0.0f, dx = 0.0f, dy = 0.0f;
        bool bounded = false;
        Entry entry;
    };

    struct Point2 {
        double x, y;
    };
    // Cuts the convex polygon by the half-plane n . p <= c.
    static void Clip(std::vector<Point2>& polygon, std::vector<Point2>& scratch, double nx, double ny, double c);
    bool BoundBrick(const Brick& brick, float radius, Entry& entry);
    // The exact box of a brick: the outline's half-planes clipped.
    bool ClipBrick(const Brick& brick, float radius, Entry& entry);
    // The box stretched over the brick's movement in the frame.
    static bool Stretch(const Brick& brick, Entry& entry);
    // Replaces a rough box by the exact one, here and in what is kept.
    void Refine(Entry& entry);
    // BoundBrick, or the box kept from the last build when nothing it
    // depends on changed.
    bool KeptBound(const Brick& brick, float radius, Entry& entry);
    // The cells from lo to hi along one side; whether the span lies within
    // the cells or close by (never, when there are none).
    bool CellRange(float lo, float hi, float origin, int count, int& first, int& last) const;
    // The entry of the brick standing in the build, or -1.
    int EntryOf(const Brick& brick) const;
    // Brings the build up to date with the bricks; false when it cannot.
    bool Follow(const std::list<Brick*>& bricks);
    // Drops the entries from first up to last (excluded) that are still
    // active: their bricks left the list.
    void Retire(std::size_t first, std::size_t last);
    // A new box for an entry whose brick changed.
    bool Rebound(int index);
    // A new entry at the end for a brick appended to the list.
    bool Join(Brick* brick);
    // The entry made for the brick, with what its box depends on.
    Entry MakeEntry(Brick* brick);
    // Lists the entry in the cells its box covers that are not in listed
    // already (or among the unbounded ones); false when the box lies far out
    // of the cells.
    bool List(int index, const CellSpan& listed);
    // Drops stale, repeated and retired entries from the cells.
    void Compact();

    std::vector<int> m_changed;
    std::vector<Brick*> m_joining;
    // Entries whose bricks left the list.
    std::size_t m_retired = 0;
    uint64_t m_builds = 0;
    bool m_built = false;

    std::vector<Entry> m_entries;
    // Entries of each cell, row by row; entries with unbounded areas.
    std::vector<std::vector<int>> m_cells;
    std::vector<int> m_everywhere;
    // The box holding every box listed since the build.
    float m_reachMinX = 0.0f, m_reachMinY = 0.0f, m_reachMaxX = 0.0f, m_reachMaxY = 0.0f;
    // Entries listed in the cells, and how many of them are stale.
    std::size_t m_listed = 0, m_stale = 0;
    // The last cell Compact kept each entry in, plus one.
    std::vector<int> m_keptIn;
    // Entry index by brick pool id, -1 when the brick is not in the build.
    std::vector<int> m_entryOfId;
    std::vector<Kept> m_keptOfId;
    std::vector<uint32_t> m_stamp;
    std::vector<int> m_found;
    // Room for the outline clipping, kept between builds.
    std::vector<Point2> m_polygon, m_scratch;
    uint32_t m_query = 0;
    float m_originX = 0.0f, m_originY = 0.0f, m_cell = 1.0f;
    int m_columns = 0, m_rows = 0;
    float m_maxRadius = 0.0f;
    bool m_open = false;
};
