/*
 * Builds the vertices and triangle indices of a box, a sphere and a cylinder in plain memory, then
 * copies such data into OpenGL buffers. The builders touch no OpenGL, while Upload and Release
 * need a current context. Each vertex is six floats, position then normal, so the float count
 * divided by six is the next vertex's index.
 */
#include "frontend/Meshes.h"

#include <cmath>

namespace frontend {
namespace {

constexpr float kPi = 3.14159265358979f;

void Vertex(MeshData& m, float x, float y, float z, float nx, float ny, float nz) {
    m.vertices.insert(m.vertices.end(), {x, y, z, nx, ny, nz});
}

}  // namespace

MeshData BoxData() {
    MeshData m;
    // Each face: its normal and two axes spanning it.
    const float faces[6][9] = {
        {1, 0, 0, 0, 1, 0, 0, 0, 1},  {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 1, 0, 0, 0, 1, 1, 0, 0},
        {0, -1, 0, 0, 0, -1, 1, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, -1, 0, 0, 0, 1, 0},
    };
    // A corner shared by three faces needs three normals, so each face has its own four vertices:
    // 24 vertices and 36 indices in all. The cross product of a face's two axes is its normal, so
    // its corners run counter-clockwise seen from outside.
    for (const auto& f : faces) {
        const auto base = static_cast<unsigned>(m.vertices.size() / 6);
        for (int corner = 0; corner < 4; ++corner) {
            const float a = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
            const float b = corner >= 2 ? 0.5f : -0.5f;
            Vertex(m, f[0] * 0.5f + f[3] * a + f[6] * b, f[1] * 0.5f + f[4] * a + f[7] * b,
                   f[2] * 0.5f + f[5] * a + f[8] * b, f[0], f[1], f[2]);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

// Both counts must be at least 1, as zero rings would divide 0 by 0. Each row repeats its first
// column at the full turn: 2 rings of 4 segments give 3 * 5 = 15 vertices and 48 indices.
MeshData SphereData(int rings, int segments) {
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float x = std::sin(theta) * std::cos(phi), y = std::cos(theta), z = std::sin(theta) * std::sin(phi);
            Vertex(m, x * 0.5f, y * 0.5f, z * 0.5f, x, y, z);
        }
    }
    const auto row = static_cast<unsigned>(segments + 1);
    for (unsigned r = 0; r < static_cast<unsigned>(rings); ++r)
        for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
            // The vertex b lies straight below a, one row on. In the rows at the poles one
            // triangle of each pair has no area and draws nothing.
            const unsigned a = r * row + s, b = a + row;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

MeshData CylinderData(int segments) {
    MeshData m;
    for (int s = 0; s <= segments; ++s) {
        const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float x = std::cos(phi), z = std::sin(phi);
        Vertex(m, x * 0.5f, -0.5f, z * 0.5f, x, 0, z);
        Vertex(m, x * 0.5f, 0.5f, z * 0.5f, x, 0, z);
    }
    for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
        // Side vertices come in pairs, the bottom one even and the top one odd.
        const unsigned a = 2 * s;
        m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? 0.5f : -0.5f, ny = cap ? 1.0f : -1.0f;
        // The rim is laid down again for each cap, because its normals point along the axis and
        // not outwards as the side's do.
        const auto centre = static_cast<unsigned>(m.vertices.size() / 6);
        Vertex(m, 0, y, 0, 0, ny, 0);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vertex(m, std::cos(phi) * 0.5f, y, std::sin(phi) * 0.5f, 0, ny, 0);
        }
        for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s)
            m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
    return m;
}

// The buffers take a copy, so `data` may go afterwards. Both buffers stay bound on return.
Mesh Upload(const MeshData& data) {
    Mesh mesh;
    glGenBuffers(1, &mesh.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(unsigned)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    return mesh;
}

// Clearing the handles makes a second call do nothing, but another copy of the same Mesh would
// still name deleted buffers.
void Release(Mesh& mesh) {
    if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
    if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
    mesh = {};
}

}  // namespace frontend
