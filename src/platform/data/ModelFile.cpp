/*
 * Turns the bytes of a glTF 2 model, text or .glb, into one flat triangle mesh with placed
 * positions, unit normals, colours and a bounding box, or gives false and a short reason.
 * LoadModelFile checks where the file lies and reads it; ReadModel then checks the container, the
 * nesting and the counts before tinygltf parses anything. While tinygltf runs, its file callbacks
 * share one Confinement, which limits where buffers may come from and how many bytes they may use.
 * Build then walks the scene with a Builder, which appends each placed primitive to the mesh. The
 * order matters: later steps index and allocate on the strength of the earlier checks, and a mesh
 * left half built by a failure is emptied in ReadModel.
 */
#include "platform/data/ModelFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

// tinygltf's code is compiled here and nowhere else. No image decoder and no
// file access of its own: the model's buffers reach it only through the
// confined callbacks below, and its images are never decoded (a look takes
// its colours from the materials' factors).
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

namespace platform::data {

namespace fs = std::filesystem;

namespace {

// Compared with what Le32 returns, so the file's first byte is the lowest: 0x67 is the 'g' that
// opens the file.
constexpr uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534A;
constexpr uint32_t kBinChunk = 0x004E4942;
// Primitive applies this to each axis by itself, after the node transforms; a coordinate of
// exactly 10000 still passes.
constexpr double kFarthest = 10000;  // metres: no look reaches further from its origin

// MiB is used just for exact multiples, so a limit is never rounded in a message: 8388608 gives "8
// MiB", 1048577 gives "1048577 bytes".
std::string Bytes(std::uintmax_t n) {
    return n >= (1u << 20) && n % (1u << 20) == 0 ? std::to_string(n >> 20) + " MiB" : std::to_string(n) + " bytes";
}

// Built byte by byte, so neither alignment nor the host's byte order matters: 67 6C 54 46 gives
// 0x46546C67. The widening to uint32_t comes before the shift, as a byte of 0x80 or more shifted
// by 24 would overflow an int. The caller must have made sure that four bytes are there.
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Reads a whole file of at most `maxBytes`.
bool ReadBounded(const fs::path& path, std::uintmax_t maxBytes, std::string& out, std::string& error) {
    // The error_code overloads report a failure here instead of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = fs::exists(path, ec) ? "is not a file" : "is missing";
        return false;
    }
    // On failure file_size returns the largest value of its type, so ec has to be looked at before
    // the size, or an unreadable file would be reported as too large.
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        error = "cannot be read";
        return false;
    }
    // Tested before the buffer is allocated, so the limit bounds memory as well; a file of exactly
    // maxBytes is accepted.
    if (size > maxBytes) {
        error = "is larger than " + Bytes(maxBytes);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    // The measured size fixes how much is read. If the file shrinks in between, the read comes up
    // short and fails; if it grows, the extra bytes are left out.
    out.assign(static_cast<size_t>(size), '\0');
    if (!in || !in.read(out.data(), static_cast<std::streamsize>(out.size()))) {
        error = "cannot be read";
        return false;
    }
    return true;
}

// Whether `path` (which need not exist) lies inside `root`, links followed.
bool Inside(const fs::path& path, const fs::path& root) {
    // An empty root contains nothing. ReadModel relies on this: without a root, no external buffer
    // can be opened.
    if (root.empty()) return false;
    std::error_code ec;
    // weakly_canonical resolves the links of the part that exists and tidies the rest as text, so
    // a link inside the root that points elsewhere is judged by its target.
    const fs::path where = fs::weakly_canonical(path, ec);
    if (ec) return false;
    const fs::path base = fs::weakly_canonical(root, ec);
    if (ec) return false;
    auto w = where.begin();
    // Compared name by name, not as text: /mods/ab is not inside /mods/a, though the string begins
    // the same. The root itself counts as inside.
    for (auto b = base.begin(); b != base.end(); ++b, ++w) {
        if (b->empty() && std::next(b) == base.end()) break;  // a trailing separator
        if (w == where.end() || *w != *b) return false;
    }
    return true;
}

// What tinygltf may open: files under the model's folder by a confined
// relative path, inside the root, within the byte budget.
struct Confinement {
    std::string folder;  // absolute, no trailing separator
    fs::path root;
    // The cap for one file; ReadConfined applies the smaller of this and the remaining budget.
    std::uintmax_t maxFile = 0;
    std::uintmax_t budget = 0;  // bytes left to read
    std::string refused;        // why the last path was refused
};

// Three tests in turn: the path must begin with the folder, the remainder must be a plain relative
// path, and the resolved target must lie in the root. With the folder /m/a, "/m/a/b.bin" leaves
// "b.bin" for the second test, while "/m/ab/b.bin" already fails the first because of the added
// slash. The last test catches links, which the text alone cannot show.
bool Allowed(const std::string& path, Confinement& c) {
    const std::string prefix = c.folder + "/";
    if (path.compare(0, prefix.size(), prefix) != 0 || !IsConfinedPath(std::string_view(path).substr(prefix.size())) ||
        !Inside(path, c.root)) {
        c.refused = "leaves the mod's folder";
        return false;
    }
    return true;
}

// `user` is the Confinement that ReadModel registers with the callbacks. A path outside the limits
// is answered as if there were no such file.
bool FileExistsConfined(const std::string& path, void* user) {
    auto& c = *static_cast<Confinement*>(user);
    std::error_code ec;
    return Allowed(path, c) && fs::is_regular_file(path, ec);
}

// tinygltf offers this hook for expanding a path. Handing the path back unchanged means the
// callbacks judge the path as it was built, with no variable or home folder put in.
std::string ExpandNothing(const std::string& path, void*) { return path; }

// The budget is shared by the buffers of one model and shrinks with each file read. With 10 bytes
// left and a file cap of 8, a file of 8 passes and leaves 2; a following file of 3 is refused.
bool ReadConfined(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    auto& c = *static_cast<Confinement*>(user);
    if (!Allowed(path, c)) {
        if (err) *err += c.refused;
        return false;
    }
    std::string bytes, why;
    if (!ReadBounded(path, std::min(c.maxFile, c.budget), bytes, why)) {
        if (err) *err += why;
        return false;
    }
    // Cannot wrap below zero: ReadBounded has just held the size to at most the budget.
    c.budget -= bytes.size();
    out->assign(bytes.begin(), bytes.end());
    return true;
}

// False tells tinygltf that the write failed; nothing reaches the disk.
bool WriteNothing(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// A look needs no pictures: images are taken as they are and never decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // True reports the image as loaded; false would make tinygltf fail the whole model over a
    // picture that is not used.
    return true;
}

// How deep arrays and objects nest, strings skipped: tinygltf copies extras
// recursively, so a deep nest must be refused before it sees the text.
size_t JsonDepth(std::string_view text) {
    // A plain loop with counters, so the depth of the text costs no stack here. {"a":[1,"]"]}
    // gives 2: the bracket inside the string is not counted.
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and brackets after it are still taken as text.
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((ch == ']' || ch == '}') && depth > 0) {
            // The guard above keeps a stray closing bracket from wrapping the unsigned depth; such
            // text is left for the JSON parser to refuse.
            --depth;
        }
    }
    return deepest;
}

// Decodes in one pass: "%2e%2e/x" becomes "../x", while "%252e" becomes "%2e" and is not decoded
// again. A '%' without two hex digits after it stays as written, so "a%2" comes back unchanged.
std::string PercentDecoded(const std::string& uri) {
    std::string out;
    for (size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size() && std::isxdigit(static_cast<unsigned char>(uri[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(uri[i + 2]))) {
            // stoi cannot throw here, as both characters were found to be hex digits.
            out += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += uri[i];
        }
    }
    return out;
}

// The counts and references a look may have, read before tinygltf builds
// anything: a list too long, a buffer URI that leaves the folder, or an
// extension the file cannot be read without.
bool Precheck(std::string_view jsonText, bool binary, const ModelLimits& limits, std::string& error) {
    // Comes before the first parse of the text. A depth equal to the limit passes.
    if (JsonDepth(jsonText) > limits.maxJsonDepth) {
        error = "nests deeper than " + std::to_string(limits.maxJsonDepth) + " levels";
        return false;
    }
    // The last argument turns exceptions off; damaged text then gives a discarded value, tested
    // next.
    const nlohmann::json doc = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "is not glTF: its JSON is damaged";
        return false;
    }
    const std::pair<const char*, size_t> lists[] = {{"nodes", limits.maxNodes},         {"meshes", limits.maxMeshes},
                                                    {"accessors", limits.maxAccessors}, {"bufferViews", limits.maxAccessors},
                                                    {"buffers", limits.maxBuffers},     {"materials", limits.maxMeshes},
                                                    {"scenes", limits.maxNodes}};
    for (const auto& [name, most] : lists) {
        const auto it = doc.find(name);
        // A list that is absent or not an array passes here, as this step just bounds sizes; its
        // shape is left to the loader.
        if (it != doc.end() && it->is_array() && it->size() > most) {
            error = "has more than " + std::to_string(most) + " " + name;
            return false;
        }
    }
    // One required extension is enough to refuse the file, and the message names the first.
    // Extensions that are merely listed as used do not stop it.
    if (const auto req = doc.find("extensionsRequired"); req != doc.end() && req->is_array() && !req->empty()) {
        error = "needs the extension " + (req->front().is_string() ? req->front().get<std::string>() : std::string("?")) +
                ", which is not supported";
        return false;
    }
    if (const auto buffers = doc.find("buffers"); buffers != doc.end() && buffers->is_array()) {
        // Counts buffers that bring no uri. In a .glb one such buffer stands for the binary chunk;
        // in a .gltf there is nothing it could refer to.
        int embedded = 0;
        for (size_t i = 0; i < buffers->size(); ++i) {
            const nlohmann::json& b = (*buffers)[i];
            const auto uri = b.is_object() ? b.find("uri") : b.end();
            if (!b.is_object() || uri == b.end() || !uri->is_string()) {
                ++embedded;
                continue;
            }
            const std::string text = uri->get<std::string>();
            // rfind with position 0 tests the beginning alone. A data uri carries its bytes in the
            // text, so no file is opened for it.
            if (text.rfind("data:", 0) == 0) continue;
            // Both forms must pass, because a file name may be written escaped: "%2e%2e/x" looks
            // like two harmless names until it is decoded to "../x".
            if (!IsConfinedPath(text) || !IsConfinedPath(PercentDecoded(text))) {
                // The quoted uri is cut to 80 bytes to keep the message short.
                error = "buffer " + std::to_string(i) + "'s uri \"" + text.substr(0, 80) +
                        "\" is not a relative path inside the mod's folder";
                return false;
            }
        }
        if (embedded > (binary ? 1 : 0)) {
            error = binary ? "has more than one buffer in its binary chunk" : "has a buffer without a uri";
            return false;
        }
    }
    return true;
}

// The container of a .glb: the header, the JSON chunk and an optional binary
// chunk, every length inside the file. Checked here before tinygltf sees it:
// its own check leaves out the binary chunk's 8-byte header, so a chunk whose
// length runs to the file's end would be read 8 bytes past it.
bool CheckGlb(std::string_view bytes, std::string_view& json, std::string& error) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // 12 bytes of file header and 8 of the JSON chunk's header. Past this test the fixed reads
    // below, the last of which covers bytes 16 to 19, stay inside the data.
    if (bytes.size() < 20) {
        error = "is cut short: a .glb has a 20-byte header";
        return false;
    }
    if (Le32(p + 4) != 2) {
        error = "is glTF version " + std::to_string(Le32(p + 4)) + ", not 2";
        return false;
    }
    // Held in 64 bits so that the sums below cannot wrap when a 32-bit length is close to its
    // maximum. The stated length must match exactly; both missing and surplus bytes are refused.
    const uint64_t length = Le32(p + 8);
    if (length != bytes.size()) {
        error = length > bytes.size() ? "is cut short: its header says " + std::to_string(length) + " bytes, the file has " +
                                            std::to_string(bytes.size())
                                      : "has " + std::to_string(bytes.size() - length) + " bytes past its end";
        return false;
    }
    const uint64_t jsonLength = Le32(p + 12);
    if (Le32(p + 16) != kJsonChunk || jsonLength == 0 || 20 + jsonLength > length) {
        error = "has no whole JSON chunk";
        return false;
    }
    json = bytes.substr(20, static_cast<size_t>(jsonLength));
    // The offset just after the JSON text. If it equals the file's length there is no binary
    // chunk, which is allowed.
    const uint64_t bin = 20 + jsonLength;
    if (bin < length) {
        // The tests must keep this order: the first proves that the 8-byte chunk header is there
        // before the others read it. In a file of 60 bytes with 20 of JSON, bin is 40, so the
        // chunk may hold 12 bytes; a stated 20 gives 68 and is refused.
        if (bin + 8 > length || bin + 8 + Le32(p + bin) > length || Le32(p + bin + 4) != kBinChunk) {
            error = "has a binary chunk that runs past the end of the file";
            return false;
        }
    }
    return true;
}

using Matrix = std::array<double, 16>;  // column-major

Matrix Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// The result applies b first and then a, which is why Node passes the parent first. Element (row,
// col) is at col * 4 + row, so the translation sits at 12 to 14. A parent moved by 5 along x and a
// child moved by 2 give r[12] = 1 * 2 + 5 * 1 = 7.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k) r[col * 4 + row] += a[k * 4 + row] * b[col * 4 + k];
    return r;
}

// Also limits the size to 1e6 either way. An empty list passes, so a transform part the file
// leaves out is accepted; callers check the count themselves.
bool Finite(const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x) && std::fabs(x) <= 1e6; });
}

// Fills m from the node's matrix if it has one, and otherwise from translation, rotation and
// scale, each of which falls back to no change when absent. On failure m must not be used, as it
// may never have been set.
bool NodeMatrix(const tinygltf::Node& n, Matrix& m, std::string& error) {
    if (!Finite(n.matrix) || !Finite(n.translation) || !Finite(n.rotation) || !Finite(n.scale)) {
        error = "a transform holds a number that is not finite or too large";
        return false;
    }
    if (!n.matrix.empty()) {
        if (n.matrix.size() != 16) {
            error = "a node's matrix has " + std::to_string(n.matrix.size()) + " numbers, not 16";
            return false;
        }
        std::copy(n.matrix.begin(), n.matrix.end(), m.begin());
        return true;
    }
    if ((!n.translation.empty() && n.translation.size() != 3) || (!n.rotation.empty() && n.rotation.size() != 4) ||
        (!n.scale.empty() && n.scale.size() != 3)) {
        error = "a node's translation, rotation or scale has the wrong count of numbers";
        return false;
    }
    double x = 0, y = 0, z = 0, w = 1;
    if (!n.rotation.empty()) {
        x = n.rotation[0], y = n.rotation[1], z = n.rotation[2], w = n.rotation[3];
        // The formula below needs a quaternion of length 1; any other length would scale the node
        // as well. (0, 0, 0, 2) becomes (0, 0, 0, 1), and one too close to zero is refused rather
        // than divided by.
        const double len = std::sqrt(x * x + y * y + z * z + w * w);
        if (len < 1e-9) {
            error = "a node's rotation is no rotation (all zero)";
            return false;
        }
        x /= len, y /= len, z /= len, w /= len;
    }
    const double sx = n.scale.empty() ? 1 : n.scale[0], sy = n.scale.empty() ? 1 : n.scale[1],
                 sz = n.scale.empty() ? 1 : n.scale[2];
    // Written column by column: each rotated axis times its scale, then the translation, so a
    // point is scaled, turned and moved in that order. A quarter turn about z (z = w = 0.7071)
    // with sx = 2 gives the first column (0, 2, 0): x now points along y, twice as long.
    m = {(1 - 2 * (y * y + z * z)) * sx, (2 * (x * y + z * w)) * sx, (2 * (x * z - y * w)) * sx, 0,
         (2 * (x * y - z * w)) * sy, (1 - 2 * (x * x + z * z)) * sy, (2 * (y * z + x * w)) * sy, 0,
         (2 * (x * z + y * w)) * sz, (2 * (y * z - x * w)) * sz, (1 - 2 * (x * x + y * y)) * sz, 0,
         n.translation.empty() ? 0 : n.translation[0], n.translation.empty() ? 0 : n.translation[1],
         n.translation.empty() ? 0 : n.translation[2], 1};
    return true;
}

// One accessor's elements, checked to lie inside its buffer view and buffer.
struct Elements {
    // Points into the model's own buffer and owns nothing, so the tinygltf model must outlive it.
    // At does not check i; it must be below count.
    const unsigned char* base = nullptr;
    size_t stride = 0, count = 0;
    int componentType = 0, components = 0;
    const unsigned char* At(size_t i) const { return base + i * stride; }
};

// Resolves accessor, buffer view and buffer, and proves that every element lies inside before
// `out` is filled. After it returns true, the readers below need no bounds checks of their own. It
// does not judge whether the type suits the purpose; Primitive does that.
bool Access(const tinygltf::Model& model, int index, const std::string& what, size_t maxCount, Elements& out,
            std::string& error) {
    const std::string name = what + " (accessor " + std::to_string(index) + ")";
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) {
        error = what + " names accessor " + std::to_string(index) + ", which the file does not have";
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
    if (a.sparse.isSparse) {
        error = name + " is sparse, which is not supported";
        return false;
    }
    // Refusing zero also keeps a.count - 1 further down from wrapping.
    if (a.count == 0 || a.count > maxCount) {
        error = name + " has " + std::to_string(a.count) + " elements; from 1 to " + std::to_string(maxCount) +
                " may be read";
        return false;
    }
    // Both helpers give a negative number for a type they do not know, so the sign is tested
    // before the values become size_t.
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (size <= 0 || components <= 0) {
        error = name + " has an unknown component or element type";
        return false;
    }
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= model.bufferViews.size()) {
        error = name + " names no buffer view the file has";
        return false;
    }
    const tinygltf::BufferView& v = model.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= model.buffers.size()) {
        error = name + "'s buffer view names no buffer the file has";
        return false;
    }
    const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(v.buffer)].data;
    // Written as a subtraction because offset plus length could overflow; the first half of the
    // test keeps the subtraction from going below zero.
    if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset) {
        error = name + "'s buffer view runs past the end of its buffer";
        return false;
    }
    const size_t element = static_cast<size_t>(size) * static_cast<size_t>(components);
    // A stride of 0 means the elements are packed: 12 bytes apart for 3 floats.
    const size_t stride = v.byteStride == 0 ? element : v.byteStride;
    if (stride < element || stride > v.byteLength) {
        error = name + "'s buffer view has a stride of " + std::to_string(v.byteStride) + " bytes for elements of " +
                std::to_string(element);
        return false;
    }
    // stride <= byteLength <= the buffer's size and count <= maxCount: the product cannot overflow.
    if (a.byteOffset > v.byteLength || element > v.byteLength - a.byteOffset ||
        (a.count - 1) > (v.byteLength - a.byteOffset - element) / stride) {
        // The last element needs just its own bytes, not a full stride. With a view of 40 bytes,
        // an offset of 4 and packed 12-byte elements, (40 - 4 - 12) / 12 is 2, so up to 3 elements
        // fit, ending at byte 40.
        error = name + " reads past the end of its buffer view";
        return false;
    }
    out.base = data.data() + v.byteOffset + a.byteOffset;
    out.stride = stride;
    out.count = a.count;
    out.componentType = a.componentType;
    out.components = components;
    return true;
}

// Copied instead of cast, because the file's offsets need not be aligned for a float. The bytes
// are taken in the host's order, which has to match glTF's little-endian data.
float FloatAt(const unsigned char* p) {
    float f;
    std::memcpy(&f, p, sizeof f);
    return f;
}

// A component of a colour: floats as they are, normalised integers from 0 to their largest value.
bool ColorComponent(const Elements& e, size_t i, int k, float& out) {
    // k must be below e.components, as the stride alone does not guarantee a further component.
    const unsigned char* p = e.At(i);
    switch (e.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: out = FloatAt(p + 4 * k); break;
        // 255 gives 1 and 51 gives 0.2.
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out = p[k] / 255.0f; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t s;
            std::memcpy(&s, p + 2 * k, 2);
            out = s / 65535.0f;
            break;
        }
        default: return false;
    }
    // Has to come before the clamp, which would turn infinity into 1 and let a NaN through.
    if (!std::isfinite(out)) return false;
    out = std::clamp(out, 0.0f, 1.0f);
    return true;
}

// Widens the three unsigned index types to 32 bits and gives false for others, such as signed or
// float. The result is not yet compared with the vertex count; Primitive does that.
bool IndexAt(const Elements& e, size_t i, uint32_t& out) {
    const unsigned char* p = e.At(i);
    switch (e.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out = p[0]; return true;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t s;
            std::memcpy(&s, p, 2);
            out = s;
            return true;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&out, p, 4); return true;
        default: return false;
    }
}

// Walks the node tree depth first and appends what it finds to one mesh. It holds references, so
// the model, the limits and the mesh must outlive it, and one Builder must serve all the roots of
// a scene, since the count of visits runs across them. After a failure the mesh may hold earlier
// primitives; ReadModel empties it.
class Builder {
public:
    Builder(const tinygltf::Model& model, const ModelLimits& limits, ModelMesh& out)
        : model_(model), limits_(limits), out_(out) {}

    // Places one node and then its children, passing its own world matrix down as their parent. A
    // node reached from two parents is drawn twice and counted twice.
    bool Node(int index, const Matrix& parent, size_t depth, std::string& error) {
        if (index < 0 || static_cast<size_t>(index) >= model_.nodes.size()) {
            error = "a scene or node names node " + std::to_string(index) + ", which the file does not have";
            return false;
        }
        // This is what ends a cycle: a node that is its own child runs into the depth limit. The
        // count of visits bounds the other case, shared children whose placements multiply at each
        // level while staying shallow.
        if (depth > limits_.maxNodeDepth || ++visits_ > limits_.maxNodes) {
            error = "has nodes nested deeper than " + std::to_string(limits_.maxNodeDepth) + " or more than " +
                    std::to_string(limits_.maxNodes) + " placed in all (a node may be its own child)";
            return false;
        }
        const tinygltf::Node& n = model_.nodes[static_cast<size_t>(index)];
        Matrix local;
        if (!NodeMatrix(n, local, error)) return false;
        const Matrix world = Multiply(parent, local);
        // -1 is tinygltf's value for no mesh; anything lower was written in the file as a bad
        // index.
        if (n.mesh < -1) {
            error = "node " + std::to_string(index) + " names a mesh the file does not have";
            return false;
        }
        if (n.mesh >= 0 && !Mesh(n.mesh, world, error)) return false;
        for (int child : n.children)
            if (!Node(child, world, depth + 1, error)) return false;
        return true;
    }

private:
    // The caller has ruled out a negative index, so the cast is sound and just the upper bound is
    // left to test.
    bool Mesh(int index, const Matrix& m, std::string& error) {
        if (static_cast<size_t>(index) >= model_.meshes.size()) {
            error = "a node names mesh " + std::to_string(index) + ", which the file does not have";
            return false;
        }
        const tinygltf::Mesh& mesh = model_.meshes[static_cast<size_t>(index)];
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
            const std::string where = "mesh " + std::to_string(index) + " primitive " + std::to_string(p);
            if (!Primitive(mesh.primitives[p], m, where, error)) return false;
        }
        return true;
    }

    // Works in two stages: it checks the inputs and transforms each source vertex once into a
    // local list, then appends triangles to the shared mesh. Every refusal comes before the first
    // append, so a failing primitive adds nothing itself.
    bool Primitive(const tinygltf::Primitive& prim, const Matrix& m, const std::string& where, std::string& error) {
        // The corners are taken in threes below, which would misread strips and fans.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES) {
            error = where + " is drawn in mode " + std::to_string(prim.mode) + "; only triangles (mode 4) are read";
            return false;
        }
        const auto attribute = [&](const char* name) {
            const auto it = prim.attributes.find(name);
            // Absent is -2, not -1, so that a -1 written in the file is not mistaken for a missing
            // attribute; it goes on to Access and is refused there.
            return it == prim.attributes.end() ? -2 : it->second;
        };
        Elements positions, normals, colors, indices;
        const int positionAt = attribute("POSITION"), normalAt = attribute("NORMAL"), colorAt = attribute("COLOR_0");
        if (positionAt == -2) {
            error = where + " has no POSITION";
            return false;
        }
        if (!Access(model_, positionAt, where + " POSITION", limits_.maxVertices, positions, error)) return false;
        if (positions.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || positions.components != 3) {
            error = where + " POSITION must be 3 floats a vertex";
            return false;
        }
        // The measure for the rest: normals and colours must have as many elements, and indices
        // must stay below it.
        const size_t count = positions.count;
        const bool hasNormals = normalAt != -2;
        if (hasNormals) {
            if (!Access(model_, normalAt, where + " NORMAL", limits_.maxVertices, normals, error)) return false;
            if (normals.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || normals.components != 3 || normals.count != count) {
                error = where + " NORMAL must be 3 floats for each of its " + std::to_string(count) + " vertices";
                return false;
            }
        }
        const bool hasColors = colorAt != -2;
        if (hasColors) {
            if (!Access(model_, colorAt, where + " COLOR_0", limits_.maxVertices, colors, error)) return false;
            const bool type = colors.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                              colors.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                              colors.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
            if (!type || (colors.components != 3 && colors.components != 4) || colors.count != count) {
                error = where + " COLOR_0 must be 3 or 4 floats, bytes or shorts for each of its " +
                        std::to_string(count) + " vertices";
                return false;
            }
        }
        // Opaque white changes nothing when multiplied, so a primitive without a material keeps
        // its vertex colours.
        std::array<float, 4> base{1, 1, 1, 1};
        if (prim.material >= 0) {
            if (static_cast<size_t>(prim.material) >= model_.materials.size()) {
                error = where + " names material " + std::to_string(prim.material) + ", which the file does not have";
                return false;
            }
            const std::vector<double>& f = model_.materials[static_cast<size_t>(prim.material)].pbrMetallicRoughness.baseColorFactor;
            if (f.size() != 4 || !Finite(f)) {
                error = "material " + std::to_string(prim.material) + "'s baseColorFactor must be 4 numbers";
                return false;
            }
            for (size_t k = 0; k < 4; ++k) base[k] = static_cast<float>(std::clamp(f[k], 0.0, 1.0));
        } else if (prim.material < -1) {
            error = where + " names material " + std::to_string(prim.material) + ", which the file does not have";
            return false;
        }

        // The corners of the triangles, as indices into this primitive's vertices.
        std::vector<uint32_t> corners;
        // -1 means the primitive has no index list; its vertices are then the corners in the order
        // they stand.
        if (prim.indices >= 0) {
            if (!Access(model_, prim.indices, where + " indices", 3 * limits_.maxTriangles, indices, error)) return false;
            if (indices.components != 1) {
                error = where + " indices must be single numbers";
                return false;
            }
            corners.resize(indices.count);
            for (size_t i = 0; i < indices.count; ++i) {
                if (!IndexAt(indices, i, corners[i])) {
                    error = where + " indices must be unsigned bytes, shorts or ints";
                    return false;
                }
                // The vertex list below is indexed with these values unchecked, so a bad one must
                // stop here.
                if (corners[i] >= count) {
                    error = where + " index " + std::to_string(corners[i]) + " is past its " + std::to_string(count) +
                            " vertices";
                    return false;
                }
            }
        } else if (prim.indices < -1) {
            error = where + " names indices accessor " + std::to_string(prim.indices) + ", which the file does not have";
            return false;
        } else {
            corners.resize(count);
            for (size_t i = 0; i < count; ++i) corners[i] = static_cast<uint32_t>(i);
        }
        if (corners.size() % 3 != 0) {
            error = where + " has " + std::to_string(corners.size()) + " corners, not whole triangles";
            return false;
        }
        const size_t triangles = corners.size() / 3;
        // Without normals every corner is a vertex of its own, shaded with its triangle's face.
        const size_t added = hasNormals ? count : corners.size();
        // Counts what earlier primitives added too, so the limits hold for the whole mesh. A
        // square of 4 vertices and 6 indices adds 4 vertices with normals, and 6 without.
        if (out_.Triangles() + triangles > limits_.maxTriangles || out_.vertices.size() + added > limits_.maxVertices) {
            error = "has more than " + std::to_string(limits_.maxTriangles) + " triangles or " +
                    std::to_string(limits_.maxVertices) + " vertices";
            return false;
        }

        // The normals go through the inverse transpose (the cofactors, up to the determinant's sign).
        const double c[9] = {m[5] * m[10] - m[6] * m[9], m[6] * m[8] - m[4] * m[10], m[4] * m[9] - m[5] * m[8],
                             m[2] * m[9] - m[1] * m[10], m[0] * m[10] - m[2] * m[8], m[1] * m[8] - m[0] * m[9],
                             m[1] * m[6] - m[2] * m[5], m[2] * m[4] - m[0] * m[6], m[0] * m[5] - m[1] * m[4]};
        // The cofactors keep a normal upright under uneven scale: with x doubled, (1, 1, 0)
        // becomes (1, 2, 0), still square to the stretched edge (2, -1, 0). They equal the inverse
        // transpose times the determinant, so a mirroring matrix would turn the normals round;
        // `sign` undoes that. Nothing is divided by the determinant, so a flattening scale is no
        // special case.
        const double det = m[0] * c[0] + m[1] * c[1] + m[2] * c[2];
        const double sign = det < 0 ? -1 : 1;
        std::vector<ModelVertex> vertices(count);
        for (size_t i = 0; i < count; ++i) {
            ModelVertex& v = vertices[i];
            double p[3];
            for (int k = 0; k < 3; ++k) p[k] = FloatAt(positions.At(i) + 4 * k);
            for (int k = 0; k < 3; ++k) {
                // Kept in double and tested before the value is narrowed to float. The mirror
                // comes after this, so node matrices work wholly in glTF's own axes.
                const double w = m[k] * p[0] + m[4 + k] * p[1] + m[8 + k] * p[2] + m[12 + k];
                if (!std::isfinite(w) || std::fabs(w) > kFarthest) {
                    error = where + " has a vertex that is not finite or further than " +
                            std::to_string(static_cast<int>(kFarthest)) + " m";
                    return false;
                }
                v.position[k] = static_cast<float>(k == 0 ? -w : w);  // glTF's right is -x, the game's +x
            }
            // Straight up is the fallback where the file's normal is zero or not finite. Without
            // normals in the file it is overwritten for each face below.
            v.normal[0] = 0, v.normal[1] = 1, v.normal[2] = 0;
            if (hasNormals) {
                double n[3];
                for (int k = 0; k < 3; ++k) n[k] = FloatAt(normals.At(i) + 4 * k);
                double t[3];
                for (int k = 0; k < 3; ++k) t[k] = sign * (c[k] * n[0] + c[3 + k] * n[1] + c[6 + k] * n[2]);
                const double len = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
                // A NaN in the normal makes len NaN and fails this test. The x is negated just as
                // the position's is, so the two stay in the same axes.
                if (std::isfinite(len) && len > 1e-12)
                    v.normal[0] = static_cast<float>(-t[0] / len), v.normal[1] = static_cast<float>(t[1] / len),
                    v.normal[2] = static_cast<float>(t[2] / len);
            }
            for (int k = 0; k < 4; ++k) {
                float component = 1;
                // Colours with 3 components leave alpha at 1, so it comes from the material. A
                // byte of 51 under a factor of 0.5 gives 0.2 * 0.5 = 0.1. ColorComponent's false
                // can only mean a number that is not finite here, as the type was checked above.
                if (hasColors && k < colors.components && !ColorComponent(colors, i, k, component)) {
                    error = where + " COLOR_0 holds a number that is not finite";
                    return false;
                }
                v.color[k] = component * base[static_cast<size_t>(k)];
            }
        }

        // The mirrored x turns each triangle's winding: two corners trade places.
        const uint32_t first = static_cast<uint32_t>(out_.vertices.size());
        for (size_t t = 0; t < triangles; ++t) {
            // Corners 0, 1, 2 are written as 0, 2, 1.
            const uint32_t a = corners[3 * t], b = corners[3 * t + 2], cc = corners[3 * t + 1];
            if (hasNormals) {
                out_.indices.insert(out_.indices.end(), {first + a, first + b, first + cc});
                continue;
            }
            const float* pa = vertices[a].position;
            const float* pb = vertices[b].position;
            const float* pc = vertices[cc].position;
            // Taken from the mirrored positions. For (0,0,0), (1,0,0), (0,1,0), facing +z in the
            // file, the edges are (0,1,0) and (-1,0,0), and their cross product is (0,0,1): the
            // front still faces +z.
            const float e1[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
            const float e2[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
            float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
            const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // Both the mirror and the traded corners turn the cross product: it points out of the front face.
            for (float& x : n) x = len > 1e-12f ? x / len : 0;
            // A triangle without area has no direction of its own; it is kept and faces up.
            if (len <= 1e-12f) n[1] = 1;
            for (uint32_t corner : {a, b, cc}) {
                // A copy, because a vertex shared by several faces needs a different normal in
                // each.
                ModelVertex v = vertices[corner];
                std::copy(n, n + 3, v.normal);
                // The size before the push is the index the new vertex gets, so these two lines
                // must stay in this order.
                out_.indices.push_back(static_cast<uint32_t>(out_.vertices.size()));
                out_.vertices.push_back(v);
            }
        }
        if (hasNormals) out_.vertices.insert(out_.vertices.end(), vertices.begin(), vertices.end());
        return true;
    }

    const tinygltf::Model& model_;
    const ModelLimits& limits_;
    ModelMesh& out_;
    // Counts placements over all roots, not distinct nodes.
    size_t visits_ = 0;
};

// Chooses the root nodes, has the Builder place them and then measures the box.
bool Build(const tinygltf::Model& model, const ModelLimits& limits, ModelMesh& out, std::string& error) {
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        // A negative value means the file names no default scene; the first one is then drawn.
        const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
        if (static_cast<size_t>(scene) >= model.scenes.size()) {
            error = "its default scene " + std::to_string(scene) + " is not in the file";
            return false;
        }
        roots = model.scenes[static_cast<size_t>(scene)].nodes;
    } else {
        // No scene: every node that is no other node's child.
        std::vector<bool> child(model.nodes.size(), false);
        // A child index out of range is passed over here, as it would overrun the marks; Node
        // refuses it if the walk reaches it. Nodes that form a closed ring have no root and are
        // not drawn.
        for (const tinygltf::Node& n : model.nodes)
            for (int c : n.children)
                if (c >= 0 && static_cast<size_t>(c) < child.size()) child[static_cast<size_t>(c)] = true;
        for (size_t i = 0; i < model.nodes.size(); ++i)
            if (!child[i]) roots.push_back(static_cast<int>(i));
    }
    Builder builder(model, limits, out);
    for (int root : roots)
        if (!builder.Node(root, Identity(), 0, error)) return false;
    // Also guards the read of vertices[0] below.
    if (out.indices.empty()) {
        error = "has no triangles to draw";
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        // Starts from a real vertex, not from zero, so a model far from the origin gets a tight
        // box. The positions are already mirrored, and vertices that no triangle uses count as
        // well when the primitive had normals.
        out.min[k] = out.max[k] = out.vertices[0].position[k];
        for (const ModelVertex& v : out.vertices) {
            out.min[k] = std::min(out.min[k], v.position[k]);
            out.max[k] = std::max(out.max[k], v.position[k]);
        }
    }
    return true;
}

// tinygltf's reasons end in a newline and may come several; the first says enough.
std::string FirstLine(const std::string& text) {
    // With no newline, find gives npos and the whole text is taken.
    const std::string line = text.substr(0, text.find('\n'));
    return line.size() > 200 ? line.substr(0, 200) : line;
}

}  // namespace

// Looks at the text alone and touches no disk; links are Inside's concern. ".." is refused
// wherever it stands, so "a/../b" fails although it would end up inside.
bool IsConfinedPath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    size_t start = 0;
    // `<=` lets a trailing slash yield one last empty part: for "a/" start becomes 2, equal to the
    // size, and the path is refused. After a proper last name start is one past the size and the
    // loop ends.
    while (start <= relative.size()) {
        const size_t end = std::min(relative.find('/', start), relative.size());
        const std::string_view part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    // The length 3 is given because the zero character would otherwise end the list. A backslash
    // or colon can act as a separator or drive mark on Windows, and a zero would cut the path
    // short for the system.
    return relative.find_first_of(std::string_view("\\:\0", 3)) == std::string_view::npos;
}

// Emptying `out` first and again on failure means a caller never sees a partial mesh or one left
// from an earlier call. Buffers named in the model are looked up from `folder` and must also lie
// inside `root`.
bool ReadModel(std::string_view bytes, const fs::path& folder, const fs::path& root, ModelMesh& out, std::string& error,
               const ModelLimits& limits) {
    out = ModelMesh{};
    error.clear();
    try {
        if (bytes.size() > limits.maxFileBytes) {
            error = "is larger than " + Bytes(limits.maxFileBytes);
            return false;
        }
        // The size is tested first because Le32 reads four bytes.
        const bool binary = bytes.size() >= 4 && Le32(reinterpret_cast<const unsigned char*>(bytes.data())) == kGlbMagic;
        // The whole input for a .gltf; CheckGlb narrows it to the JSON chunk for a .glb.
        std::string_view json = bytes;
        if (binary && !CheckGlb(bytes, json, error)) return false;
        if (!binary && (bytes.empty() || bytes.find('{') == std::string_view::npos)) {
            error = "is neither a .glb (it does not begin with \"glTF\") nor a .gltf (JSON)";
            return false;
        }
        // Must come before the loader runs: its limits on nesting, list lengths and buffer paths
        // are there to bound what tinygltf builds.
        if (!Precheck(json, binary, limits, error)) return false;

        std::error_code ec;
        Confinement confinement;
        // Made absolute and tidied because Allowed compares it as text with the paths tinygltf
        // builds from it.
        confinement.folder = fs::absolute(folder, ec).lexically_normal().string();
        while (confinement.folder.size() > 1 && confinement.folder.back() == '/') confinement.folder.pop_back();
        // An empty root stays empty so that Inside refuses every external file; a model whose data
        // is embedded can still be read.
        confinement.root = root.empty() ? fs::path() : fs::absolute(root, ec);
        confinement.maxFile = limits.maxFileBytes;
        // The model's own bytes count towards the total: with a total of 100 and a model of 30,
        // buffers may take 70. The test keeps the subtraction from wrapping.
        confinement.budget = limits.maxTotalBytes > bytes.size() ? limits.maxTotalBytes - bytes.size() : 0;
        tinygltf::TinyGLTF loader;
        // The callbacks get the address of the local confinement, which therefore has to live
        // until loading is done.
        loader.SetFsCallbacks({&FileExistsConfined, &ExpandNothing, &ReadConfined, &WriteNothing, &confinement});
        loader.SetImageLoader(&SkipImage, nullptr);
        tinygltf::Model model;
        std::string err, warn;
        const bool loaded =
            binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                 static_cast<unsigned int>(bytes.size()), confinement.folder)
                   : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()),
                                                confinement.folder);
        if (!loaded) {
            error = err.empty() ? "is not glTF the loader can read" : "is not glTF the loader can read: " + FirstLine(err);
            return false;
        }
        // Build appends as it goes, so a refusal partway leaves triangles behind, which are
        // dropped here.
        if (!Build(model, limits, out, error)) {
            out = ModelMesh{};
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        // Exceptions from the libraries or from a failed allocation end as an ordinary refusal
        // with an empty mesh.
        out = ModelMesh{};
        error = std::string("cannot be read: ") + e.what();
        return false;
    }
}

// Puts the location check and the bounded read in front of ReadModel, and passes the file's own
// folder on as the place where its buffers are found.
bool LoadModelFile(const fs::path& file, const fs::path& root, ModelMesh& out, std::string& error,
                   const ModelLimits& limits) {
    out = ModelMesh{};
    // Checked before the file is opened, with links resolved; an empty root therefore refuses
    // every file.
    if (!Inside(file, root)) {
        error = "is outside the mod's folder";
        return false;
    }
    std::string bytes;
    if (!ReadBounded(file, limits.maxFileBytes, bytes, error)) return false;
    return ReadModel(bytes, file.parent_path(), root, out, error, limits);
}

}  // namespace platform::data
