#include "game/BrickBroadPhase.h"

#include "game/Ball.h"
#include "game/Brick.h"
#include "game/BrickType.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Slack around every box: covers the near-parallel lines the sweep skips
// (they may be off by 1e-4) and rounding in the contact tests.
constexpr float kSlack = 0.05f;
// An area reaching this far from the brick is taken as unbounded.
constexpr float kFar = 1.0e4f;
constexpr int kMaxCellsPerSide = 128;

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

void BrickBroadPhase::CellRange(float lo, float hi, float origin, int count, int& first, int& last) const
{
    const float a = std::floor((lo - origin) / m_cell);
    const float b = std::floor((hi - origin) / m_cell);
    first = a < 0.0f ? 0 : (a >= float(count) ? count : int(a));
    last = b < 0.0f ? -1 : (b >= float(count) ? count - 1 : int(b));
}

void BrickBroadPhase::Build(const std::list<Brick*>& bricks, float maxBallRadius)
{
    m_valid = false;
    m_maxRadius = maxBallRadius;
    m_entries.clear();
    m_everywhere.clear();
    for (std::vector<int>& cell : m_cells)
        cell.clear();
    std::fill(m_entryOfId.begin(), m_entryOfId.end(), -1);
    if (!Finite(maxBallRadius) || maxBallRadius < 0.0f)
        return;

    m_entries.reserve(bricks.size());
    bool any = false;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    for (Brick* brick : bricks) {
        Entry entry;
        entry.brick = brick;
        entry.active = true;
        const int index = int(m_entries.size());
        if (!KeptBound(*brick, maxBallRadius, entry)) {
            entry.everywhere = true;
            m_everywhere.push_back(index);
        } else if (entry.minX <= entry.maxX) {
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
        m_entries.push_back(entry);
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

    for (int index = 0; index < int(m_entries.size()); ++index) {
        const Entry& entry = m_entries[size_t(index)];
        if (!(entry.minX <= entry.maxX))
            continue;
        if (entry.everywhere)
            continue;
        int c0, c1, r0, r1;
        CellRange(entry.minX, entry.maxX, m_originX, m_columns, c0, c1);
        CellRange(entry.minY, entry.maxY, m_originY, m_rows, r0, r1);
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column)
                m_cells[size_t(row * m_columns + column)].push_back(index);
    }

    m_stamp.assign(m_entries.size(), 0u);
    m_query = 0;
    m_valid = true;
}

void BrickBroadPhase::Remove(const Brick* brick)
{
    if (!brick || brick->id < 0 || size_t(brick->id) >= m_entryOfId.size())
        return;
    const int index = m_entryOfId[size_t(brick->id)];
    if (index >= 0 && m_entries[size_t(index)].brick == brick)
        m_entries[size_t(index)].active = false;
}

bool BrickBroadPhase::Query(const Ball& ball, std::vector<Brick*>& out)
{
    out.clear();
    if (!m_valid || !(ball.GetRadius() <= m_maxRadius))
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
    int c0, c1, r0, r1;
    CellRange(minX, maxX, m_originX, m_columns, c0, c1);
    CellRange(minY, maxY, m_originY, m_rows, r0, r1);
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column)
            for (int index : m_cells[size_t(row * m_columns + column)]) {
                if (m_stamp[size_t(index)] == m_query)
                    continue;
                Entry& entry = m_entries[size_t(index)];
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
