/*
 * Turns lists of coloured boxes into glTF models held in memory. BoxesGltf builds the vertex and
 * index bytes together with JSON that describes their offsets; its result then goes either to
 * PackGlb, for one binary file, or to GltfWithBuffer, for JSON that points to a separate buffer
 * file. The Example functions supply box lists for it. The offsets, counts and lengths in the JSON
 * must match the byte layout exactly, so the two have to change together.
 */
#include "tools/ModelWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace tools {
namespace {

void Put(std::string& out, const void* data, size_t size) { out.append(static_cast<const char*>(data), size); }

// Lowest byte first whatever the host's byte order, as glTF requires: 300 becomes 2C 01 00 00.
void Put32(std::string& out, uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    Put(out, b, 4);
}

// Copies the bits instead of casting the pointer, which would break the aliasing rules, so the
// float goes through the same byte order as Put32.
void PutFloat(std::string& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    Put32(out, bits);
}

}  // namespace

// Each box adds 24 vertices and 36 indices. Indices are 16-bit, so a model has room for 2730
// boxes: 65520 vertices, the highest index being 65519.
GltfParts BoxesGltf(const std::vector<ModelBox>& boxes) {
    // Each face its own four corners, so every face has its own normal: a box drawn flat.
    std::string positions, normals, colors, indices;
    // The bounds start inside out, so the first corner replaces both ends.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    uint32_t vertex = 0;
    for (const ModelBox& box : boxes) {
        for (int axis = 0; axis < 3; ++axis)
            for (int side = -1; side <= 1; side += 2) {
                // Taking the next two axes in cyclic order keeps u, v and axis right-handed: for y
                // (1) they are z (2) and x (0). The winding below depends on it.
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                // Corners counter-clockwise seen from outside, as glTF's front faces are.
                const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
                for (int k = 0; k < 4; ++k) {
                    float p[3], n[3] = {0, 0, 0};
                    p[axis] = box.at[axis] + side * box.size[axis] / 2;
                    // Multiplying by side here, and not for v, mirrors the corner order on the
                    // negative face. Without it that face would wind clockwise seen from outside
                    // and could be culled.
                    p[u] = box.at[u] + su[k] * side * box.size[u] / 2;
                    p[v] = box.at[v] + sv[k] * box.size[v] / 2;
                    n[axis] = static_cast<float>(side);
                    for (int c = 0; c < 3; ++c) {
                        PutFloat(positions, p[c]);
                        PutFloat(normals, n[c]);
                        PutFloat(colors, box.color[c]);
                        lo[c] = std::min(lo[c], p[c]);
                        hi[c] = std::max(hi[c], p[c]);
                    }
                }
                // Two triangles share the diagonal from corner 0 to corner 2. For the second face,
                // where vertex is 4, the indices are 4, 5, 6, 4, 6, 7.
                for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) {
                    const uint16_t i = static_cast<uint16_t>(vertex + corner);
                    Put(indices, &i, 2);
                }
                vertex += 4;
            }
    }
    while (indices.size() % 4) indices.push_back('\0');
    GltfParts parts;
    parts.bin = positions + normals + colors + indices;
    // These offsets follow the order of the concatenation above. One box has 288 bytes in each
    // float block, so they are 0, 288, 576 and 864, and the buffer is 936 bytes long.
    const size_t pos = 0, nrm = positions.size(), col = nrm + normals.size(), idx = col + colors.size();
    // Counts indices, not distinct vertices: six for each of six faces. At two bytes each that is
    // 72 bytes a box.
    const size_t corners = boxes.size() * 36;
    std::ostringstream j;
    j << "{\"asset\":{\"version\":\"2.0\",\"generator\":\"zombietown tools/ModelWriter\"},"
      << "\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":0}],"
      << "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0,\"NORMAL\":1,\"COLOR_0\":2},\"indices\":3,"
      << "\"mode\":4}]}],"
      << "\"accessors\":["
      << "{\"bufferView\":0,\"componentType\":5126,\"count\":" << vertex << ",\"type\":\"VEC3\",\"min\":[" << lo[0]
      << "," << lo[1] << "," << lo[2] << "],\"max\":[" << hi[0] << "," << hi[1] << "," << hi[2] << "]},"
      << "{\"bufferView\":1,\"componentType\":5126,\"count\":" << vertex << ",\"type\":\"VEC3\"},"
      << "{\"bufferView\":2,\"componentType\":5126,\"count\":" << vertex << ",\"type\":\"VEC3\"},"
      << "{\"bufferView\":3,\"componentType\":5123,\"count\":" << corners << ",\"type\":\"SCALAR\"}],"
      << "\"bufferViews\":["
      << "{\"buffer\":0,\"byteOffset\":" << pos << ",\"byteLength\":" << positions.size() << "},"
      << "{\"buffer\":0,\"byteOffset\":" << nrm << ",\"byteLength\":" << normals.size() << "},"
      << "{\"buffer\":0,\"byteOffset\":" << col << ",\"byteLength\":" << colors.size() << "},"
      << "{\"buffer\":0,\"byteOffset\":" << idx << ",\"byteLength\":" << corners * 2 << "}],"
      << "\"buffers\":[{\"byteLength\":" << parts.bin.size() << "}]}";
    parts.json = j.str();
    return parts;
}

std::string PackGlb(const std::string& json, const std::string& bin) {
    std::string text = json, data = bin;
    while (text.size() % 4) text.push_back(' ');
    while (data.size() % 4) data.push_back('\0');
    std::string out;
    Put(out, "glTF", 4);
    Put32(out, 2);
    // The total covers the 12-byte header, an 8-byte header per chunk and the padded contents. A
    // 10-byte JSON padded to 12 with 936 bytes of data gives 12 + 8 + 12 + 8 + 936 = 976.
    Put32(out, static_cast<uint32_t>(12 + 8 + text.size() + (data.empty() ? 0 : 8 + data.size())));
    Put32(out, static_cast<uint32_t>(text.size()));
    Put(out, "JSON", 4);
    out += text;
    // An empty buffer leaves the whole chunk out, header included, and the total above allows for
    // that.
    if (!data.empty()) {
        Put32(out, static_cast<uint32_t>(data.size()));
        Put(out, "BIN\0", 4);
        out += data;
    }
    return out;
}

std::string GltfWithBuffer(const GltfParts& parts, const std::string& binName) {
    std::string json = parts.json;
    const std::string buffer = "\"buffers\":[{";
    // The search needs this exact text, without spaces, as BoxesGltf writes it. The name goes in
    // unescaped, so it must hold no quotes or backslashes.
    json.insert(json.find(buffer) + buffer.size(), "\"uri\":\"" + binName + "\",");
    return json;
}

namespace {

// Each list may hold at most three values, since the arrays have no room for more; values left out
// stay zero. The colour pointer must reach three floats.
ModelBox Box(std::initializer_list<float> at, std::initializer_list<float> size, const float* color) {
    ModelBox b{};
    std::copy(at.begin(), at.end(), b.at);
    std::copy(size.begin(), size.end(), b.size);
    std::copy(color, color + 3, b.color);
    return b;
}

}  // namespace

// Neighbouring boxes overlap a little so no gap shows: the slide's underside is at y 0.012, the
// frame's top at 0.015.
std::vector<ModelBox> ExamplePistol() {
    const float steel[3] = {0.18f, 0.19f, 0.21f}, dark[3] = {0.08f, 0.08f, 0.09f};
    const float* mark = kExampleMark;
    return {
        Box({0, 0.032f, 0.055f}, {0.034f, 0.04f, 0.2f}, steel),   // slide
        Box({0, 0.004f, 0.045f}, {0.032f, 0.022f, 0.16f}, mark),  // frame
        Box({0, -0.048f, -0.012f}, {0.032f, 0.105f, 0.048f}, mark),  // grip
        Box({0, -0.012f, 0.03f}, {0.008f, 0.022f, 0.03f}, dark),  // trigger guard
        Box({0, 0.058f, -0.035f}, {0.022f, 0.012f, 0.008f}, dark),  // rear sight
        Box({0, 0.058f, 0.14f}, {0.006f, 0.014f, 0.006f}, dark),    // front sight
    };
}

// Along z the barrel runs from 0.42 to 0.78, starting inside the handguard (to 0.43) and ending
// inside the muzzle brake (from 0.775).
std::vector<ModelBox> ExampleRifle() {
    const float steel[3] = {0.18f, 0.19f, 0.21f}, dark[3] = {0.08f, 0.08f, 0.09f};
    const float* mark = kExampleMark;
    return {
        Box({0, 0.02f, 0.07f}, {0.05f, 0.07f, 0.36f}, steel),     // receiver
        Box({0, 0.02f, 0.33f}, {0.06f, 0.06f, 0.2f}, mark),       // handguard
        Box({0, 0.03f, 0.6f}, {0.022f, 0.022f, 0.36f}, dark),     // barrel
        Box({0, 0.03f, 0.8f}, {0.034f, 0.034f, 0.05f}, dark),     // muzzle brake
        Box({0, -0.05f, -0.03f}, {0.036f, 0.1f, 0.05f}, mark),    // grip
        Box({0, -0.1f, 0.12f}, {0.032f, 0.16f, 0.07f}, dark),     // magazine
        Box({0, 0.0f, -0.25f}, {0.045f, 0.1f, 0.26f}, mark),      // stock
        Box({0, 0.075f, 0.06f}, {0.024f, 0.03f, 0.18f}, steel),   // rail
        Box({0, 0.1f, 0.33f}, {0.006f, 0.03f, 0.008f}, dark),     // front sight
    };
}

// The shoes' soles lie at y 0 and the head's top at 1.86. The eyes reach z 0.16, just beyond the
// face at 0.15, so they stay visible.
std::vector<ModelBox> ExampleFigure() {
    const float skin[3] = {0.45f, 0.55f, 0.38f}, trousers[3] = {0.2f, 0.22f, 0.3f}, shoes[3] = {0.1f, 0.08f, 0.06f};
    const float* mark = kExampleMark;
    return {
        Box({0.11f, 0.45f, 0}, {0.16f, 0.8f, 0.18f}, trousers),     // legs
        Box({-0.11f, 0.45f, 0}, {0.16f, 0.8f, 0.18f}, trousers),
        Box({0.11f, 0.04f, 0.04f}, {0.15f, 0.08f, 0.28f}, shoes),
        Box({-0.11f, 0.04f, 0.04f}, {0.15f, 0.08f, 0.28f}, shoes),
        Box({0, 1.2f, 0}, {0.5f, 0.62f, 0.28f}, mark),               // shirt
        Box({0.32f, 1.28f, 0.22f}, {0.12f, 0.12f, 0.55f}, skin),     // arms held out ahead
        Box({-0.32f, 1.28f, 0.22f}, {0.12f, 0.12f, 0.55f}, skin),
        Box({0, 1.56f, 0}, {0.12f, 0.1f, 0.12f}, skin),              // neck
        Box({0, 1.72f, 0.02f}, {0.26f, 0.28f, 0.26f}, skin),         // head
        Box({0.06f, 1.76f, 0.15f}, {0.05f, 0.03f, 0.02f}, shoes),    // eyes
        Box({-0.06f, 1.76f, 0.15f}, {0.05f, 0.03f, 0.02f}, shoes),
    };
}

}  // namespace tools
