#pragma once
#include "core/Matrix4.h"
#include "core/Plane.h"
#include "core/Vector3.h"
#include "game/CollisionLine.h"

#include <vector>

// The convex collision body of a brick type in the brick's own coordinates:
// its face planes, a point on each, and which faces share an edge (each edge
// listed on one side at least). Lines worked out from the planes are kept
// between silhouettes: change the planes and lists through Clear, AddPlane
// and AddAdjacency, or write the lists only right after AddPlane.
class CollisionMesh {
public:
    void Clear();
    // Appends the plane through point with that outward normal and an empty
    // adjacency list; the new plane's index is the old plane count.
    void AddPlane(const Vector3& point, const Vector3& normal);
    // Records that the two planes share an edge; an index that names no plane
    // is ignored.
    void AddAdjacency(int plane, int neighbour);
    // Clears, then makes the closed box |x| <= halfSize.x, |y| <= halfSize.y,
    // |z| <= halfSize.z: six faces and their twelve edges.
    void MakeBox(const Vector3& halfSize);
    // Whether the mesh is the box MakeBox made (no plane or list was added
    // since), and that box's half size.
    bool IsBox() const { return m_isBox; }
    const Vector3& BoxHalfSize() const { return m_boxHalfSize; }

    // The edges between a face that looks towards the eye and one that does
    // not, as lines in the mesh's own coordinates; out is emptied first.
    void BuildSilhouette(const Vector3& eye, const Matrix4& world, std::vector<CollisionLine>& out) const;
    // The same edges, each turned by the rotation part R of world but not
    // moved: point R P and direction R D, so that R P plus world's translation
    // is the world point. Whatever depends on R alone is kept from the last
    // call with the same R, so a mesh that only moves costs little.
    void BuildTurnedSilhouette(const Vector3& eye, const Matrix4& world, std::vector<CollisionLine>& out) const;

    // The next turned silhouette turns everything again.
    void ForgetTurned() { m_turnedValid = false; }

    bool Empty() const { return planes.empty(); }

    // (0, 0, 0) for boxes; the mean of the distinct vertices for model meshes.
    Vector3 centre;
    std::vector<Vector3> points;
    std::vector<Plane> planes;
    std::vector<std::vector<int>> adjacency;

private:
    // The line where each listed pair of planes meets, in adjacency order:
    // it depends on the planes alone, so it is worked out once and not at
    // every silhouette. Rebuilt when the planes or the lists change.
    const std::vector<CollisionLine>& EdgeLines() const;

    // Whether the silhouette edge between faces looking ei and ek.
    static bool IsSilhouette(float ei, float ek);
    // The points, normals and edge lines turned by world's rotation part,
    // rebuilt when that part differs from the last one.
    void Turn(const Matrix4& world) const;

    // How much each face looks towards the eye, kept between silhouettes so
    // that a brick's update does not allocate.
    mutable std::vector<float> m_facing;
    mutable std::vector<CollisionLine> m_edgeLines;
    mutable bool m_edgeLinesValid = false;
    mutable float m_turnedBy[9] = {};
    mutable std::vector<Vector3> m_turnedPoints, m_turnedNormals;
    mutable std::vector<CollisionLine> m_turnedEdges;
    mutable bool m_turnedValid = false;
    Vector3 m_boxHalfSize;
    bool m_isBox = false;
};
