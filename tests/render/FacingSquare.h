#pragma once
#include "render/ColorRGBA.h"
#include "render/Mesh.h"

#include <GL/gl.h>

#include <memory>
#include <optional>
#include <vector>

// A unit square facing the camera, as a brick's front face: as a triangle
// list or as one strip, in one colour or without colours (lit by its
// material).
inline std::unique_ptr<Mesh> FacingSquare(std::optional<ColorRGBA> colour = std::nullopt, bool strip = false)
{
    auto mesh = std::make_unique<Mesh>();
    const Vector3 corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    for (const Vector3& corner : corners) {
        mesh->positions.push_back(corner);
        mesh->normals.push_back(Vector3(0, 0, 1));
        if (colour)
            mesh->colors.push_back(*colour);
    }
    IndexGroup group;
    group.mode = strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
    group.indices = strip ? std::vector<uint16_t>{0, 1, 3, 2} : std::vector<uint16_t>{0, 1, 2, 0, 2, 3};
    mesh->groups.push_back(group);
    mesh->ComputeBoundingSphere();
    return mesh;
}
