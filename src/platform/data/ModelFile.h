#pragma once
// A model a mod draws instead of a generated look: a glTF 2.0 file (.glb, or
// .gltf with its buffers) read into one list of triangles, each corner with
// its position, normal and colour, in the game's space.
//
// Contracts:
// - Only what a look needs is read: the default scene's nodes (every root
//   node when the file names no scene) with their transforms, each mesh's
//   triangle primitives (mode 4) with POSITION (3 floats), NORMAL (3 floats,
//   optional: without them each triangle is shaded flat), COLOR_0 (3 or 4
//   floats, or normalised bytes or shorts, optional) and indices (bytes,
//   shorts or ints, optional). A corner's colour is COLOR_0 times its
//   material's base colour factor (white without a material). Textures,
//   skins, animations, morph targets and cameras are not read.
// - The file's axes are glTF's: +y up, the front faces +z, its right side is
//   -x. The game's space is left-handed (+x right), so x is mirrored on the
//   way in (and each triangle's winding with it): what is the model's right
//   is drawn on the right. Units are metres.
// - Bounded: a file larger than the limit, more triangles, vertices, nodes,
//   meshes, buffers or accessors than the limits, nesting deeper than the
//   limits, sparse accessors, primitives of points, lines, strips or fans,
//   and compressed meshes are refused.
// - Confined: a buffer's URI is either embedded data ("data:...") or a
//   relative path, taken from the model file's folder, that must stay inside
//   `root` (no absolute path, no "..", no link that leads out). No file
//   outside `root` is opened.
// - Damaged input never crashes or reads out of bounds: every index, count,
//   offset and stride is checked against the data it points into before it
//   is read, and any problem gives false with one reason in `error`.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::data {

struct ModelVertex {
    float position[3];
    float normal[3];  // unit length
    float color[4];   // 0..1
};

struct ModelMesh {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle, each below vertices.size()
    float min[3] = {0, 0, 0}, max[3] = {0, 0, 0};  // the bounds of the positions
    size_t Triangles() const { return indices.size() / 3; }
};

struct ModelLimits {
    std::uintmax_t maxFileBytes = 8u << 20;  // the model file, and each external buffer file
    std::uintmax_t maxTotalBytes = 16u << 20;  // the model file and its buffer files together
    size_t maxTriangles = 65536;
    size_t maxVertices = 3 * 65536;
    size_t maxNodes = 1024;
    size_t maxMeshes = 256;
    size_t maxAccessors = 4096;
    size_t maxBuffers = 16;
    size_t maxNodeDepth = 32;  // nodes under nodes
    size_t maxJsonDepth = 64;  // arrays and objects inside each other in the JSON
};

// Reads `file` (.glb or .gltf, told apart by the binary magic) into `out`.
// The file itself must lie inside `root` too. On false, `out` is left empty
// and `error` says why in a few words ("accessor 3 reads past its buffer
// view"), without the file's name, which the caller puts before it.
bool LoadModelFile(const std::filesystem::path& file, const std::filesystem::path& root, ModelMesh& out,
                   std::string& error, const ModelLimits& limits = {});

// The same from bytes already in memory; external buffers are looked for
// from `folder` and must stay inside `root` (an empty root: none may be read).
bool ReadModel(std::string_view bytes, const std::filesystem::path& folder, const std::filesystem::path& root,
               ModelMesh& out, std::string& error, const ModelLimits& limits = {});

// Whether `relative` may name a file inside a folder: not empty, not
// absolute, '/' between its parts, no part empty, "." or "..", no backslash,
// colon or NUL. The model field and every buffer URI keep to it.
bool IsConfinedPath(std::string_view relative);

}  // namespace platform::data
