// Bytes as a mod's model file (.glb or .gltf): reading it never crashes or
// reads outside the bytes, and what it gives keeps the mesh's contract
// (whole triangles, every index below the vertex count, every number
// finite); a refusal gives a reason and an empty mesh. No folder is open to
// it: a buffer it names by path is refused.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data/ModelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::data::ModelMesh mesh;
    std::string error;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!platform::data::ReadModel(bytes, {}, {}, mesh, error)) {
        if (error.empty() || !mesh.vertices.empty() || !mesh.indices.empty()) __builtin_trap();
        return 0;
    }
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) __builtin_trap();
    for (uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) __builtin_trap();
    for (const platform::data::ModelVertex& v : mesh.vertices)
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(v.position[k]) || !std::isfinite(v.normal[k])) __builtin_trap();
    return 0;
}
