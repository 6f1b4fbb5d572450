#include "game/BrickBroadPhase.h"

#include "game/Ball.h"
#include "game/Brick.h"
#include "game/BrickType.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Slack around every box: covers the near-parallel lines the sweep skips
// (they may be off by 1e-4) and rounding in the contact tests.
constexpr float kSlack = 0.05f;
// An area reaching this far from the brick is taken as unbounded.
constexpr float kFar = 1.0e4f;
constexpr int kMaxCellsPerSide = 128;
// A box that moved further than this many cells out of the grid has the
// grid built afresh, lest the edge cells fill up.
constexpr float kNearCells = 2.0f;

bool Finite(float v)
{
    return std::isfinite(v);
}

} // namespace

// Sutherland-Hodgman against one half-plane.
void BrickBroadPhase::Clip(std::vector<Point2>& polygon, std::vector<Point2>& scratch, double nx, double ny, double c)
{
    scratch.clear();
    const size_t count = polygon.size();
    for (size_t i = 0; i < count; ++i) {
        const Point2& a = polygon[i];
        const Point2& b = polygon[(i + 1) % count];
        const double da = nx * a.x + ny * a.y - c;
        const double db = nx * b.x + ny * b.y - c;
        if (da <= 0.0)
            scratch.push_back(a);
        if ((da < 0.0 && db > 0.0) || (da > 0.0 && db < 0.0)) {
            const double t = da / (da - db);
            scratch.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    polygon.swap(scratch);
}

// False when the brick's area is unbounded (or not a number): it is then a
// candidate for every ball. An empty area gives an entry that never
// overlaps anything (min above max).
bool BrickBroadPhase::BoundBrick(const Brick& brick, float radius, Entry& entry)
{
    const float cx = brick.centre.x, cy = brick.centre.y;
    if (!Finite(cx) || !Finite(cy))
        return false;

    entry.rough = false;
    if (brick.GetType()->isRound) {
        const float reach = brick.radius + radius + kSlack;
        if (!Finite(reach))
            return false;
        entry.minX = cx - std::fabs(reach);
        entry.maxX = cx + std::fabs(reach);
        entry.minY = cy - std::fabs(reach);
        entry.maxY = cy + std::fabs(reach);
    } else if (brick.OutlineBounds(radius + kSlack, entry.minX, entry.minY, entry.maxX, entry.maxY)) {
        entry.rough = true;
    } else {
        return ClipBrick(brick, radius, entry);
    }
    return Stretch(brick, entry);
}

bool BrickBroadPhase::ClipBrick(const Brick& brick, float radius, Entry& entry)
{
    const float cx = brick.centre.x, cy = brick.centre.y;
    if (!Finite(cx) || !Finite(cy))
        return false;
    entry.rough = false;
    const std::vector<CollisionLine>& outline = brick.Outline();
    if (outline.empty()) {
        // No outline, no contact.
        entry.minX = entry.minY = 1.0f;
        entry.maxX = entry.maxY = -1.0f;
        return true;
    }
    // Clipped in coordinates about the centre, so that the far start
    // box costs no precision near the brick.
    const double far = 2.0 * kFar;
    std::vector<Point2>& polygon = m_polygon;
    polygon.clear();
    polygon.push_back({-far, -far});
    polygon.push_back({far, -far});
    polygon.push_back({far, far});
    polygon.push_back({-far, far});
    std::vector<Point2>& scratch = m_scratch;
    for (const CollisionLine& line : outline) {
        const Vector3 n = line.Normal();
        // The line pushed out by the ball's radius, as the sweep uses it.
        const double qx = double(line.point.x) - cx + double(n.x) * (radius + kSlack);
        const double qy = double(line.point.y) - cy + double(n.y) * (radius + kSlack);
        const double c = double(n.x) * qx + double(n.y) * qy;
        if (!std::isfinite(c) || !Finite(n.x) || !Finite(n.y))
            return false;
        Clip(polygon, scratch, n.x, n.y, c);
        if (polygon.empty())
            break;
    }
    if (polygon.empty()) {
        entry.minX = entry.minY = 1.0f;
        entry.maxX = entry.maxY = -1.0f;
        return true;
    }
    double x0 = polygon[0].x, x1 = x0, y0 = polygon[0].y, y1 = y0;
    for (const Point2& p : polygon) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    if (x0 < -kFar || x1 > kFar || y0 < -kFar || y1 > kFar)
        return false;
    entry.minX = float(cx + x0);
    entry.maxX = float(cx + x1);
    entry.minY = float(cy + y0);
    entry.maxY = float(cy + y1);
    return Stretch(brick, entry);
}

bool BrickBroadPhase::Stretch(const Brick& brick, Entry& entry)
{
    // The ball's step is tested relative to the brick's movement in this
    // frame: stretch the box over that displacement.
    const float dx = brick.displacement.x, dy = brick.displacement.y;
    if (!Finite(dx) || !Finite(dy))
        return false;
    entry.minX = std::min(entry.minX, entry.minX + dx) - kSlack;
    entry.maxX = std::max(entry.maxX, entry.maxX + dx) + kSlack;
    entry.minY = std::min(entry.minY, entry.minY + dy) - kSlack;
    entry.maxY = std::max(entry.maxY, entry.maxY + dy) + kSlack;
    return true;
}

void BrickBroadPhase::Refine(Entry& entry)
{
    entry.rough = false;
    Entry exact = entry;
    // An exact box that cannot be made leaves the rough one, which holds
    // the area all the same.
    if (!ClipBrick(*entry.brick, m_maxRadius, exact))
        return;
    entry.minX = exact.minX;
    entry.minY = exact.minY;
    entry.maxX = exact.maxX;
    entry.maxY = exact.maxY;
    const Brick& brick = *entry.brick;
    if (brick.id >= 0 && size_t(brick.id) < m_keptOfId.size()) {
        Kept& kept = m_keptOfId[size_t(brick.id)];
        if (kept.brick == &brick && kept.revision == brick.BoundsRevision())
            kept.entry = entry;
    }
}

bool BrickBroadPhase::KeptBound(const Brick& brick, float radius, Entry& entry)
{
    if (brick.id < 0)
        return BoundBrick(brick, radius, entry);
    if (size_t(brick.id) >= m_keptOfId.size())
        m_keptOfId.resize(size_t(brick.id) + 1);
    Kept& kept = m_keptOfId[size_t(brick.id)];
    // Bit for bit, as the box is computed from them.
    const bool same = kept.brick == &brick && kept.revision == brick.BoundsRevision() &&
                      std::memcmp(&kept.radius, &radius, sizeof(float)) == 0 &&
                      std::memcmp(&kept.dx, &brick.displacement.x, sizeof(float)) == 0 &&
                      std::memcmp(&kept.dy, &brick.displacement.y, sizeof(float)) == 0;
    if (same) {
        // A brick that stood still since the last build is likely to stand
        // on: its exact box, made once, then serves every build.
        if (kept.entry.rough) {
            kept.entry.brick = entry.brick;
            Entry exact = kept.entry;
            if (ClipBrick(brick, radius, exact))
                kept.entry = exact;
            kept.entry.rough = false;
        }
        entry.minX = kept.entry.minX;
        entry.minY = kept.entry.minY;
        entry.maxX = kept.entry.maxX;
        entry.maxY = kept.entry.maxY;
        entry.rough = kept.entry.rough;
        return kept.bounded;
    }
    kept.brick = &brick;
    kept.revision = brick.BoundsRevision();
    kept.radius = radius;
    kept.dx = brick.displacement.x;
    kept.dy = brick.displacement.y;
    kept.bounded = BoundBrick(brick, radius, entry);
    kept.entry = entry;
    return kept.bounded;
}

bool BrickBroadPhase::CellRange(float lo, float hi, float origin, int count, int& first, int& last) const
{
    if (count <= 0) {
        first = 0;
        last = -1;
        return false;
    }
    // Clamped to the cells at the edges, which so stand for everything
    // beyond them: a box that reaches out of the cells is still found by
    // every step out there.
    const float a = std::floor((lo - origin) / m_cell);
    const float b = std::floor((hi - origin) / m_cell);
    first = !(a > 0.0f) ? 0 : (a >= float(count) ? count - 1 : int(a));
    last = !(b > 0.0f) ? 0 : (b >= float(count) ? count - 1 : int(b));
    return a >= -kNearCells && b < float(count) + kNearCells;
}

BrickBroadPhase::Entry BrickBroadPhase::MakeEntry(Brick* brick)
{
    Entry entry;
    entry.brick = brick;
    entry.active = true;
    entry.revision = brick->BoundsRevision();
    entry.dx = brick->displacement.x;
    entry.dy = brick->displacement.y;
    entry.everywhere = !KeptBound(*brick, m_maxRadius, entry);
    return entry;
}

bool BrickBroadPhase::List(int index, const CellSpan& listed)
{
    Entry& entry = m_entries[size_t(index)];
    entry.listedRough = entry.rough;
    entry.cells = CellSpan();
    if (entry.everywhere) {
        m_everywhere.push_back(index);
        m_stale += listed.Size();
        return true;
    }
    // An empty area touches no cell.
    if (!(entry.minX <= entry.maxX)) {
        m_stale += listed.Size();
        return true;
    }
    m_reachMinX = std::min(m_reachMinX, entry.minX);
    m_reachMaxX = std::max(m_reachMaxX, entry.maxX);
    m_reachMinY = std::min(m_reachMinY, entry.minY);
    m_reachMaxY = std::max(m_reachMaxY, entry.maxY);
    CellSpan& span = entry.cells;
    // A grid built without cells has none to list a box in.
    const bool nearX = CellRange(entry.minX, entry.maxX, m_originX, m_columns, span.firstColumn, span.lastColumn);
    const bool nearY = CellRange(entry.minY, entry.maxY, m_originY, m_rows, span.firstRow, span.lastRow);
    const bool near = nearX && nearY;
    // A brick that moved a little stays listed in most of its cells.
    const CellSpan before = listed, now = span;
    std::size_t kept = 0;
    for (int row = now.firstRow; row <= now.lastRow; ++row) {
        std::vector<int>* cell = &m_cells[size_t(row * m_columns + now.firstColumn)];
        const bool rowListed = row >= before.firstRow && row <= before.lastRow;
        for (int column = now.firstColumn; column <= now.lastColumn; ++column, ++cell) {
            if (rowListed && column >= before.firstColumn && column <= before.lastColumn)
                ++kept;
            else
                cell->push_back(index);
        }
    }
    m_listed += now.Size() - kept;
    m_stale += before.Size() - kept;
    return near;
}

void BrickBroadPhase::Compact()
{
    m_keptIn.assign(m_entries.size(), 0);
    m_listed = 0;
    for (int at = 0; at < m_columns * m_rows; ++at) {
        const int column = at % m_columns, row = at / m_columns;
        std::vector<int>& cell = m_cells[size_t(at)];
        cell.erase(std::remove_if(cell.begin(), cell.end(),
                                  [&](int index) {
                                      const Entry& entry = m_entries[size_t(index)];
                                      int& keptIn = m_keptIn[size_t(index)];
                                      if (!entry.active || !entry.cells.Holds(column, row) || keptIn == at + 1)
                                          return true;
                                      keptIn = at + 1;
                                      return false;
                                  }),
                   cell.end());
        m_listed += cell.size();
    }
    m_stale = 0;
}

void BrickBroadPhase::Build(const std::list<Brick*>& bricks, float maxBallRadius)
{
    m_open = m_built = false;
    ++m_builds;
    m_maxRadius = maxBallRadius;
    m_entries.clear();
    m_everywhere.clear();
    m_retired = 0;
    for (std::vector<int>& cell : m_cells)
        cell.clear();
    m_listed = m_stale = 0;
    std::fill(m_entryOfId.begin(), m_entryOfId.end(), -1);
    if (!Finite(maxBallRadius) || maxBallRadius < 0.0f)
        return;

    m_entries.reserve(bricks.size());
    bool any = false;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    for (Brick* brick : bricks) {
        const int index = int(m_entries.size());
        m_entries.push_back(MakeEntry(brick));
        const Entry& entry = m_entries.back();
        if (!entry.everywhere && entry.minX <= entry.maxX) {
            if (!any) {
                minX = entry.minX;
                maxX = entry.maxX;
                minY = entry.minY;
                maxY = entry.maxY;
                any = true;
            } else {
                minX = std::min(minX, entry.minX);
                maxX = std::max(maxX, entry.maxX);
                minY = std::min(minY, entry.minY);
                maxY = std::max(maxY, entry.maxY);
            }
        }
        if (brick->id >= 0) {
            if (size_t(brick->id) >= m_entryOfId.size())
                m_entryOfId.resize(size_t(brick->id) + 1, -1);
            m_entryOfId[size_t(brick->id)] = index;
        }
    }

    // Cells about the size of one brick's box, at most 128 on a side.
    m_originX = minX;
    m_originY = minY;
    const float spanX = std::max(maxX - minX, 1.0f);
    const float spanY = std::max(maxY - minY, 1.0f);
    const float perBrick = std::sqrt(spanX * spanY / float(std::max<size_t>(m_entries.size(), 1)));
    m_cell = std::max({perBrick, spanX / kMaxCellsPerSide, spanY / kMaxCellsPerSide, 0.5f});
    m_columns = any ? std::min(kMaxCellsPerSide, int(spanX / m_cell) + 1) : 0;
    m_rows = any ? std::min(kMaxCellsPerSide, int(spanY / m_cell) + 1) : 0;
    if (m_cells.size() < size_t(m_columns * m_rows))
        m_cells.resize(size_t(m_columns * m_rows));
    // None yet: the boxes grow it as they are listed.
    m_reachMinX = m_reachMinY = std::numeric_limits<float>::max();
    m_reachMaxX = m_reachMaxY = -std::numeric_limits<float>::max();

    for (int index = 0; index < int(m_entries.size()); ++index)
        List(index, CellSpan());

    m_stamp.assign(m_entries.size(), 0u);
    m_query = 0;
    m_built = m_open = true;
}

void BrickBroadPhase::Update(const std::list<Brick*>& bricks, float maxBallRadius)
{
    // Boxes made for a larger ball hold those for a smaller one.
    if (m_built && maxBallRadius <= m_maxRadius && Follow(bricks)) {
        m_open = true;
        return;
    }
    Build(bricks, maxBallRadius);
}

int BrickBroadPhase::EntryOf(const Brick& brick) const
{
    if (brick.id < 0 || size_t(brick.id) >= m_entryOfId.size())
        return -1;
    const int index = m_entryOfId[size_t(brick.id)];
    if (index < 0)
        return -1;
    // Compared, never followed: the entry's brick may have gone back to the
    // pool (and the same brick may serve again, then as another life with
    // other bounds).
    const Entry& entry = m_entries[size_t(index)];
    return entry.active && entry.brick == &brick ? index : -1;
}

bool BrickBroadPhase::Follow(const std::list<Brick*>& bricks)
{
    m_changed.clear();
    m_joining.clear();
    size_t next = 0, walked = 0;
    for (Brick* brick : bricks) {
        const int index = EntryOf(*brick);
        if (index < 0) {
            if (brick->id < 0)
                return false;
            m_joining.push_back(brick);
            continue;
        }
        // The candidates come in entry order, which must stay list order: a
        // brick standing in the build after a new one, or twice in the list,
        // needs a fresh build. (Bricks that came before it in the build and
        // were passed by are retired, so they join anew if they come later.)
        if (!m_joining.empty() || size_t(index) < next)
            return false;
        Retire(next, size_t(index));
        next = size_t(index) + 1;
        const Entry& entry = m_entries[size_t(index)];
        const bool same = entry.revision == brick->BoundsRevision() &&
                          std::memcmp(&entry.dx, &brick->displacement.x, sizeof(float)) == 0 &&
                          std::memcmp(&entry.dy, &brick->displacement.y, sizeof(float)) == 0;
        // A brick that stood still is listed again by its exact box, which
        // holds fewer cells than the rough one.
        ++walked;
        if (!same || entry.listedRough) {
            m_changed.push_back(index);
            // Most of it changes (every group moves): no need to look
            // further.
            if (2 * m_changed.size() > m_entries.size() ||
                (8 * walked >= m_entries.size() && 4 * m_changed.size() > 3 * walked))
                return false;
        }
    }
    Retire(next, m_entries.size());
    // With most of it new, a fresh build costs no more and fits the cells
    // to the bricks as they stand.
    const size_t live = m_entries.size() - m_retired + m_joining.size();
    if (2 * (m_changed.size() + m_joining.size()) > live || 2 * m_retired > m_entries.size())
        return false;
    for (int index : m_changed)
        if (!Rebound(index))
            return false;
    for (Brick* brick : m_joining)
        if (!Join(brick))
            return false;
    // Boxes that change every frame (moving groups) leave stale items
    // behind; cleared once they are as many as the live ones.
    if (2 * m_stale > m_listed)
        Compact();
    return true;
}

void BrickBroadPhase::Retire(size_t first, size_t last)
{
    for (size_t index = first; index < last; ++index) {
        Entry& entry = m_entries[index];
        if (entry.active) {
            entry.active = false;
            ++m_retired;
        }
    }
}

bool BrickBroadPhase::Rebound(int index)
{
    Entry& entry = m_entries[size_t(index)];
    const CellSpan listed = entry.cells;
    if (entry.everywhere)
        m_everywhere.erase(std::find(m_everywhere.begin(), m_everywhere.end(), index));
    entry = MakeEntry(entry.brick);
    return List(index, listed);
}

bool BrickBroadPhase::Join(Brick* brick)
{
    const int index = int(m_entries.size());
    m_entries.push_back(MakeEntry(brick));
    m_stamp.push_back(0u);
    if (size_t(brick->id) >= m_entryOfId.size())
        m_entryOfId.resize(size_t(brick->id) + 1, -1);
    m_entryOfId[size_t(brick->id)] = index;
    return List(index, CellSpan());
}

void BrickBroadPhase::Remove(const Brick* brick)
{
    if (!brick || brick->id < 0 || size_t(brick->id) >= m_entryOfId.size())
        return;
    const int index = m_entryOfId[size_t(brick->id)];
    if (index >= 0 && m_entries[size_t(index)].brick == brick)
        Retire(size_t(index), size_t(index) + 1);
}

bool BrickBroadPhase::Query(const Ball& ball, std::vector<Brick*>& out)
{
    out.clear();
    if (!m_open || !(ball.GetRadius() <= m_maxRadius))
        return false;
    const Vector3& a = ball.previousPosition;
    const Vector3& b = ball.position;
    if (!Finite(a.x) || !Finite(a.y) || !Finite(b.x) || !Finite(b.y))
        return false;
    const float minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    const float minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);

    if (++m_query == 0) {
        std::fill(m_stamp.begin(), m_stamp.end(), 0u);
        m_query = 1;
    }
    m_found.clear();
    auto consider = [&](int index) {
        if (m_stamp[size_t(index)] == m_query)
            return;
        m_stamp[size_t(index)] = m_query;
        const Entry& entry = m_entries[size_t(index)];
        if (entry.active)
            m_found.push_back(index);
    };
    auto missesStep = [&](const Entry& entry) {
        return entry.maxX < minX || entry.minX > maxX || entry.maxY < minY || entry.minY > maxY;
    };
    for (int index : m_everywhere)
        consider(index);
    // Without stale entries every entry a cell lists holds the cell.
    const bool clean = m_stale == 0;
    // A step that no listed box reaches finds nothing in the cells.
    const bool reached = !(maxX < m_reachMinX || minX > m_reachMaxX || maxY < m_reachMinY || minY > m_reachMaxY);
    int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
    if (reached) {
        CellRange(minX, maxX, m_originX, m_columns, c0, c1);
        CellRange(minY, maxY, m_originY, m_rows, r0, r1);
    }
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column)
            for (int index : m_cells[size_t(row * m_columns + column)]) {
                if (m_stamp[size_t(index)] == m_query)
                    continue;
                Entry& entry = m_entries[size_t(index)];
                // Listed here before the entry's box moved away.
                if (!clean && !entry.cells.Holds(column, row))
                    continue;
                if (missesStep(entry))
                    continue;
                // A removed brick may already serve again from the pool.
                if (!entry.active)
                    continue;
                if (entry.rough) {
                    Refine(entry);
                    if (missesStep(entry))
                        continue;
                }
                consider(index);
            }

    // Entries were made in list order.
    std::sort(m_found.begin(), m_found.end());
    out.reserve(m_found.size());
    for (int index : m_found)
        out.push_back(m_entries[size_t(index)].brick);
    return true;
}
