#pragma once
// Unit meshes the shapes are drawn from: a box and a plane slab of side 1, a
// sphere of diameter 1, a cylinder of diameter and height 1 (a capsule is a
// cylinder with a sphere at each end), each with normals, on the origin.
#include <vector>

#include "frontend/Gl.h"

namespace frontend {

struct Mesh {
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
};

struct MeshData {
    std::vector<float> vertices;  // position xyz, normal xyz
    std::vector<unsigned> indices;
};

MeshData BoxData();
MeshData SphereData(int rings, int segments);
MeshData CylinderData(int segments);
Mesh Upload(const MeshData& data);
void Release(Mesh& mesh);

}  // namespace frontend
