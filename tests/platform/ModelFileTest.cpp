// Reading glTF models for mods' looks: what a whole model gives (its
// triangles in the game's mirrored space, normals out of every face, colours
// times the material's factor, node transforms), and a table of damaged and
// hostile files, each refused with its own reason and nothing read outside
// the folder it is confined to.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/data/ModelFile.h"
#include "support/TempFolder.h"
#include "tools/ModelWriter.h"

namespace {

using platform::data::ModelLimits;
using platform::data::ModelMesh;
using platform::data::ReadModel;

// Centre, size and colour: a box with its centre at 2 on x and a size of 1 spans 1.5 to 2.5.
const tools::ModelBox kUnitBox{{0, 0, 0}, {1, 1, 1}, {0.2f, 0.4f, 0.8f}};

// Changes the first match only. A text that is not found fails the test, since otherwise a change
// in the model writer's JSON would leave a case running on an undamaged model without notice.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string Glb(const tools::GltfParts& parts) { return tools::PackGlb(parts.json, parts.bin); }

// Each triangle's corners in the game's space, and its own normal by the corners' order.
void ExpectNormalsOutOfTheCentre(const ModelMesh& mesh, const float centre[3]) {
    // Two checks for each corner. `out` is the normal times the way from the centre to the corner,
    // positive when the normal points away from the centre. `along` is the normal times the cross
    // product of two edges, whose direction follows the corners' order. Mirroring one axis
    // reverses that order, so a reader that flips x without swapping corners fails the second
    // check. This works for a convex shape with `centre` inside it.
    for (size_t t = 0; t < mesh.Triangles(); ++t) {
        const float* a = mesh.vertices[mesh.indices[3 * t]].position;
        const float* b = mesh.vertices[mesh.indices[3 * t + 1]].position;
        const float* c = mesh.vertices[mesh.indices[3 * t + 2]].position;
        const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const float cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                e1[0] * e2[1] - e1[1] * e2[0]};
        for (int k = 0; k < 3; ++k) {
            const platform::data::ModelVertex& v = mesh.vertices[mesh.indices[3 * t + k]];
            float out = 0, along = 0;
            for (int i = 0; i < 3; ++i) {
                out += v.normal[i] * (v.position[i] - centre[i]);
                along += v.normal[i] * cross[i];
            }
            ASSERT_GT(out, 0) << "triangle " << t << ": its normal points out of the box";
            ASSERT_GT(along, 0) << "triangle " << t << ": its corners turn the way its normal says";
        }
    }
}

TEST(ModelFile, ABoxComesInMirroredWithItsFacesOutAndItsColour) {
    tools::ModelBox box = kUnitBox;
    box.at[0] = 2;  // toward the model's left
    const tools::GltfParts parts = tools::BoxesGltf({box});
    ModelMesh mesh;
    std::string error;
    // The two folder paths can stay empty because a .glb carries its buffer inside itself.
    ASSERT_TRUE(ReadModel(Glb(parts), {}, {}, mesh, error)) << error;
    // Six faces of two triangles make 12. The 24 vertices are four for each face, because corners
    // shared between faces would need three different normals.
    EXPECT_EQ(mesh.Triangles(), 12u);
    EXPECT_EQ(mesh.vertices.size(), 24u);
    // The box spans 1.5 to 2.5 in the file and -2.5 to -1.5 here: x changes sign, so the smallest
    // and largest swap as well.
    EXPECT_FLOAT_EQ(mesh.min[0], -2.5f) << "glTF's +x is the model's left: the game's -x";
    EXPECT_FLOAT_EQ(mesh.max[0], -1.5f);
    EXPECT_FLOAT_EQ(mesh.min[2], -0.5f) << "front and up stay";
    EXPECT_FLOAT_EQ(mesh.max[1], 0.5f);
    const float centre[3] = {-2, 0, 0};
    ExpectNormalsOutOfTheCentre(mesh, centre);
    EXPECT_FLOAT_EQ(mesh.vertices[0].color[2], 0.8f);
    // The box's colour has three parts; the fourth comes out as 1, fully opaque.
    EXPECT_FLOAT_EQ(mesh.vertices[0].color[3], 1.0f);

    // Without normals each triangle is shaded flat, still facing out.
    const std::string flat = Replaced(parts.json, "\"NORMAL\":1,", "");
    // The same mesh and error objects are used again, so a second read has to replace the first
    // one's vertices: 12 triangles of 3 corners give 36, not 24 plus 36.
    ASSERT_TRUE(ReadModel(tools::PackGlb(flat, parts.bin), {}, {}, mesh, error)) << error;
    EXPECT_EQ(mesh.vertices.size(), 36u) << "every corner its own";
    ExpectNormalsOutOfTheCentre(mesh, centre);
}

TEST(ModelFile, NodeTransformsAndTheMaterialsFactorApply) {
    const tools::GltfParts parts = tools::BoxesGltf({kUnitBox});
    // The scene still names node 0, which now only lifts its child by 3; the mesh moves to node 1.
    // The quaternion is a quarter turn about y, with 0.7071068 the sine and cosine of 45 degrees.
    std::string json = Replaced(parts.json, "\"nodes\":[{\"mesh\":0}]",
                                "\"nodes\":[{\"children\":[1],\"translation\":[0,3,0]},"
                                "{\"mesh\":0,\"scale\":[2,2,2],\"rotation\":[0,0.7071068,0,0.7071068]}]");
    // Both edits are needed: the primitive has to name material 0, and the next one adds the list
    // that holds it.
    json = Replaced(json, "\"mode\":4", "\"mode\":4,\"material\":0");
    json = Replaced(json, "\"accessors\":",
                    "\"materials\":[{\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.5,1,0.25,1]}}],\"accessors\":");
    ModelMesh mesh;
    std::string error;
    ASSERT_TRUE(ReadModel(tools::PackGlb(json, parts.bin), {}, {}, mesh, error)) << error;
    // Scaled by 2, the box runs from -1 to 1 on y, and the parent's 3 makes that 2 to 4. A lift
    // applied before the scale would give 5 to 7.
    EXPECT_NEAR(mesh.min[1], 2, 1e-5) << "scaled by 2 under a parent lifted by 3";
    EXPECT_NEAR(mesh.max[1], 4, 1e-5);
    // A quarter turn leaves a cube's extent as it was, so the width is just the scale.
    EXPECT_NEAR(mesh.max[0] - mesh.min[0], 2, 1e-5);
    const float centre[3] = {0, 3, 0};
    ExpectNormalsOutOfTheCentre(mesh, centre);
    // 0.2 times 0.5 is 0.1 for red, and 0.8 times 0.25 is 0.2 for blue.
    EXPECT_FLOAT_EQ(mesh.vertices[0].color[0], 0.1f) << "COLOR_0 times baseColorFactor";
    EXPECT_FLOAT_EQ(mesh.vertices[0].color[2], 0.2f);
}

TEST(ModelFile, AGltfReadsItsBufferFromBesideIt) {
    testsupport::TempFolder folder;
    const tools::GltfParts parts = tools::BoxesGltf({kUnitBox});
    std::filesystem::create_directories(folder.Path() / "models");
    testsupport::WriteText((folder.Path() / "models" / "box.bin").string(), parts.bin);
    testsupport::WriteText((folder.Path() / "models" / "box.gltf").string(), tools::GltfWithBuffer(parts, "box.bin"));
    ModelMesh mesh;
    std::string error;
    // The buffer's name is taken from the model's own folder, models, while the folder it is
    // confined to is the one above. Giving two different folders here shows that the reader keeps
    // them apart.
    ASSERT_TRUE(platform::data::LoadModelFile(folder.Path() / "models" / "box.gltf", folder.Path(), mesh, error)) << error;
    EXPECT_EQ(mesh.Triangles(), 12u);
}

// The example mod's files are what tools/MakeModels writes now.
TEST(ModelFile, TheExampleModsModelsAreTheToolsOwn) {
    const std::pair<const char*, std::vector<tools::ModelBox>> models[] = {
        {"pistol.glb", tools::ExamplePistol()}, {"rifle.glb", tools::ExampleRifle()}, {"figure.glb", tools::ExampleFigure()}};
    for (const auto& [name, boxes] : models) {
        const std::filesystem::path file = std::filesystem::path(ZT_EXAMPLE_MODS_DIR) / "models" / "models" / name;
        // Compared byte for byte, so a change to the boxes or to the writer requires the example
        // files to be made again.
        EXPECT_EQ(testsupport::ReadText(file.string()), Glb(tools::BoxesGltf(boxes)))
            << name << ": run zt_make_models tests/data/mods/models/models";
        ModelMesh mesh;
        std::string error;
        EXPECT_TRUE(platform::data::LoadModelFile(file, file.parent_path(), mesh, error)) << name << ": " << error;
        // Each box gives 12 triangles, so none was dropped or merged on the way in.
        EXPECT_EQ(mesh.Triangles(), boxes.size() * 12);
    }
}

// Copies the bytes because `at` need not be aligned for a uint32_t. They are taken in the host's
// order, which matches the file's on a little-endian machine. Four bytes must exist from `at` on.
uint32_t Le32(const std::string& s, size_t at) {
    uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
void SetLe32(std::string& s, size_t at, uint32_t v) { std::memcpy(s.data() + at, &v, 4); }

// One row of the table below: `file` makes the damaged bytes from a sound model, so a row holds
// the change and not a stored file.
struct Damaged {
    const char* what;
    std::function<std::string(const tools::GltfParts&)> file;  // the bytes given to the reader
    const char* reason;                                        // a part of the error it must give
};

// Closes as many brackets as it opens, so the JSON is well formed and its depth is the one thing
// wrong with it.
std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

// Packs the file after the edit, so the chunk lengths fit the changed JSON and the reader gets as
// far as the fault meant.
std::string GlbWithJson(const tools::GltfParts& p, const std::string& from, const std::string& to) {
    return tools::PackGlb(Replaced(p.json, from, to), p.bin);
}

// Each row starts from a one-box model. The offsets are those of a .glb: magic at 0, version at 4,
// whole length at 8, then the JSON chunk's length at 12, its type at 16 and its text from 20. Keep
// a row to one fault where possible, since the error must contain the row's reason and the first
// fault met decides which error is given.
const Damaged kDamaged[] = {
    {"an empty file", [](const auto&) { return std::string(); }, "neither a .glb"},
    {"no glTF at all", [](const auto&) { return std::string("PK\3\4 a zip"); }, "neither a .glb"},
    {"a wrong magic",
     [](const auto& p) { return "glTX" + Glb(p).substr(4); }, "not glTF"},
    {"version 1", [](const auto& p) { std::string g = Glb(p); SetLe32(g, 4, 1); return g; }, "version 1, not 2"},
    {"a .glb cut in half", [](const auto& p) { const std::string g = Glb(p); return g.substr(0, g.size() / 2); },
     "cut short"},
    {"a header shorter than 20 bytes", [](const auto& p) { return Glb(p).substr(0, 12); }, "cut short"},
    {"bytes past the header's length", [](const auto& p) { return Glb(p) + "tail"; }, "bytes past its end"},
    {"a JSON chunk longer than the file",
     [](const auto& p) { std::string g = Glb(p); SetLe32(g, 12, 1u << 30); return g; }, "no whole JSON chunk"},
    // The binary chunk's length counted from its header rather than its data: 8 bytes past the file's end.
    {"a binary chunk that runs past the end",
     [](const auto& p) {
         std::string g = Glb(p);
         // The JSON text starts at 20 and is as long as the field at 12 says, so this is where the
         // binary chunk's own length field stands.
         const size_t bin = 20 + Le32(g, 12);
         SetLe32(g, bin, static_cast<uint32_t>(g.size() - bin));
         return g;
     },
     "runs past the end of the file"},
    {"an accessor of four billion elements",
     [](const auto& p) { return GlbWithJson(p, "\"count\":24", "\"count\":4000000000"); }, "elements"},
    {"an accessor counting past its view",
     [](const auto& p) { return GlbWithJson(p, "\"count\":24", "\"count\":25"); }, "reads past the end of its buffer view"},
    {"a buffer view past its buffer",
     [](const auto& p) { return GlbWithJson(p, "\"byteOffset\":0,", "\"byteOffset\":100000,"); },
     "runs past the end of its buffer"},
    {"a stride shorter than an element",
     [](const auto& p) { return GlbWithJson(p, "\"byteOffset\":0,", "\"byteOffset\":0,\"byteStride\":4,"); }, "stride"},
    {"an attribute naming no accessor",
     [](const auto& p) { return GlbWithJson(p, "\"POSITION\":0", "\"POSITION\":99"); }, "names accessor 99"},
    {"an index past the vertices",
     [](const auto& p) {
         std::string bin = p.bin;
         // The box's 36 indices, two bytes each, are the last 72 bytes of the buffer. Setting both
         // bytes of the first to 0xff makes it 65535.
         const size_t indices = bin.size() - 36 * 2;
         bin[indices] = '\xff';
         bin[indices + 1] = '\xff';
         return tools::PackGlb(p.json, bin);
     },
     "index 65535 is past its 24 vertices"},
    {"indices that are floats",
     [](const auto& p) { return GlbWithJson(p, "\"indices\":3", "\"indices\":2"); }, "single numbers"},
    {"a position that is no number",
     [](const auto& p) {
         // The positions come first in the buffer, so its first four bytes are the first vertex's
         // x. JSON has no way to write NaN, so it has to come in through the binary data.
         std::string bin = p.bin;
         const float nan = std::nanf("");
         std::memcpy(bin.data(), &nan, 4);
         return tools::PackGlb(p.json, bin);
     },
     "not finite"},
    {"lines, not triangles", [](const auto& p) { return GlbWithJson(p, "\"mode\":4", "\"mode\":1"); },
     "only triangles"},
    {"a sparse accessor",
     [](const auto& p) {
         // Sparse data replaces some elements of an accessor. Reading past it would give wrong
         // positions without a word, so the reader has to refuse it.
         return GlbWithJson(p, "\"type\":\"VEC3\",\"min\"",
                            "\"type\":\"VEC3\",\"sparse\":{\"count\":1,\"indices\":{\"bufferView\":3,"
                            "\"componentType\":5123},\"values\":{\"bufferView\":0}},\"min\"");
     },
     "sparse"},
    {"a node that is its own child",
     [](const auto& p) { return GlbWithJson(p, "{\"mesh\":0}", "{\"mesh\":0,\"children\":[0]}"); }, "its own child"},
    {"JSON nested 200 deep",
     [](const auto& p) { return GlbWithJson(p, "{\"mesh\":0}", "{\"mesh\":0,\"extras\":" + Nested(200) + "}"); },
     "nests deeper than 64"},
    {"two thousand nodes",
     [](const auto& p) {
         // The added nodes are empty and the scene does not name them; the limit of 1024 is on the
         // list itself, not on the nodes reached.
         std::string nodes = "{\"mesh\":0}";
         for (int i = 0; i < 2000; ++i) nodes += ",{}";
         return GlbWithJson(p, "{\"mesh\":0}", nodes);
     },
     "more than 1024 nodes"},
    {"a compressed mesh",
     [](const auto& p) {
         // A file that lists an extension as required cannot be read properly without it, even
         // though the rest of this one is sound.
         return GlbWithJson(p, "\"scene\":0", "\"extensionsRequired\":[\"KHR_draco_mesh_compression\"],\"scene\":0");
     },
     "needs the extension KHR_draco_mesh_compression"},
    {"two buffers sharing the binary chunk",
     [](const auto& p) {
         // The length has to be spelled as the writer spells it, or Replaced finds nothing.
         // Neither buffer names a file, so both would mean the single binary chunk.
         const std::string length = std::to_string(p.bin.size());
         return GlbWithJson(p, "\"buffers\":[{\"byteLength\":" + length + "}]",
                            "\"buffers\":[{\"byteLength\":" + length + "},{\"byteLength\":" + length + "}]");
     },
     "more than one buffer"},
    {"JSON that is no object", [](const auto& p) { return tools::PackGlb("[1,2,3]", p.bin); }, "damaged"},
    {"a buffer up the folder tree", [](const auto& p) { return tools::GltfWithBuffer(p, "../secret.bin"); },
     "is not a relative path inside the mod's folder"},
    {"a buffer up the tree in percent escapes",
     [](const auto& p) { return tools::GltfWithBuffer(p, "%2e%2e/secret.bin"); }, "not a relative path"},
    {"a buffer down and up again", [](const auto& p) { return tools::GltfWithBuffer(p, "sub/../../secret.bin"); },
     "not a relative path"},
    {"a buffer at an absolute path", [](const auto& p) { return tools::GltfWithBuffer(p, "/etc/passwd"); },
     "not a relative path"},
    {"a buffer file that is not there", [](const auto& p) { return tools::GltfWithBuffer(p, "missing.bin"); },
     "the loader can read"},
};

class ModelFileDamaged : public ::testing::TestWithParam<Damaged> {};

TEST_P(ModelFileDamaged, IsRefusedWithItsReasonAndNothingOutsideIsRead) {
    testsupport::TempFolder folder;
    // A file the hostile paths reach for, just outside the confined folder.
    const tools::GltfParts parts = tools::BoxesGltf({kUnitBox});
    // This is a sound buffer for the model. If a path got out of `mod`, the read would succeed and
    // the test would fail, rather than be refused for some other reason.
    testsupport::WriteText((folder.Path() / "secret.bin").string(), parts.bin);
    const std::filesystem::path mod = folder.Path() / "mod";
    // `sub` has to exist, or sub/../../secret.bin would fail on disk whether or not the path was
    // checked.
    std::filesystem::create_directories(mod / "sub");
    ModelMesh mesh;
    std::string error;
    EXPECT_FALSE(ReadModel(GetParam().file(parts), mod, mod, mesh, error)) << GetParam().what;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << GetParam().what << ": " << error;
    // A refused model leaves no half-filled mesh behind, also when the fault is found late, as
    // with a bad index.
    EXPECT_TRUE(mesh.vertices.empty() && mesh.indices.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ModelFileDamaged, ::testing::ValuesIn(kDamaged),
                         [](const ::testing::TestParamInfo<Damaged>& info) {
                             // GoogleTest wants parameter names of letters, digits and
                             // underscores, without repeats. Other characters are dropped, so two
                             // rows must not differ in spaces or punctuation alone.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST(ModelFile, TheLimitsAreTheCallersAndALinkOutOfTheFolderIsRefused) {
    testsupport::TempFolder folder;
    const std::string rifle = Glb(tools::BoxesGltf(tools::ExampleRifle()));
    ModelMesh mesh;
    std::string error;
    ModelLimits small;
    small.maxTriangles = 100;
    EXPECT_FALSE(ReadModel(rifle, {}, {}, mesh, error, small));
    // 100 triangles allow 300 indices. The rifle is 9 boxes of 36, so its 324 are refused by the
    // accessor's count.
    EXPECT_NE(error.find("324 elements; from 1 to 300"), std::string::npos) << error;
    // 108 triangles placed twice: each placing counts.
    const tools::GltfParts parts = tools::BoxesGltf(tools::ExampleRifle());
    // The scene names node 0 twice. One placing is 108 triangles and passes the limit of 150; two
    // make 216 and do not, though the stored data is the same.
    const std::string twice = tools::PackGlb(Replaced(parts.json, "\"nodes\":[0]", "\"nodes\":[0,0]"), parts.bin);
    small.maxTriangles = 150;
    EXPECT_TRUE(ReadModel(Glb(parts), {}, {}, mesh, error, small)) << error;
    EXPECT_FALSE(ReadModel(twice, {}, {}, mesh, error, small));
    EXPECT_NE(error.find("more than 150 triangles"), std::string::npos) << error;
    // Back to the defaults first, so that the file's size is the only limit lowered.
    small = {};
    small.maxFileBytes = 1024;
    EXPECT_FALSE(ReadModel(rifle, {}, {}, mesh, error, small));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;

    const std::filesystem::path mod = folder.Path() / "mod";
    std::filesystem::create_directories(mod);
    testsupport::WriteText((folder.Path() / "outside.glb").string(), rifle);
    // The link's own path lies inside `mod`, so looking at the names alone would accept it; the
    // refusal depends on where the link leads.
    std::filesystem::create_symlink(folder.Path() / "outside.glb", mod / "inside.glb");
    EXPECT_FALSE(platform::data::LoadModelFile(mod / "inside.glb", mod, mesh, error));
    EXPECT_EQ(error, "is outside the mod's folder");
    EXPECT_FALSE(platform::data::LoadModelFile(mod / "none.glb", mod, mesh, error));
    EXPECT_EQ(error, "is missing");
    // A buffer reached through a link out of the folder is refused the same way.
    const tools::GltfParts box = tools::BoxesGltf({kUnitBox});
    // Again a sound buffer, so following the link would make the read succeed.
    testsupport::WriteText((folder.Path() / "outside.bin").string(), box.bin);
    std::filesystem::create_symlink(folder.Path() / "outside.bin", mod / "linked.bin");
    EXPECT_FALSE(ReadModel(tools::GltfWithBuffer(box, "linked.bin"), mod, mod, mesh, error));
    EXPECT_NE(error.find("the loader can read"), std::string::npos) << error;
}

TEST(ModelFile, ConfinedPaths) {
    // "..a.glb" is an ordinary name that begins with two dots; just a whole part equal to ".."
    // leads upward.
    for (const char* good : {"a.glb", "models/rifle.glb", "a/b/c.gltf", "my model.glb", "..a.glb"})
        EXPECT_TRUE(platform::data::IsConfinedPath(good)) << good;
    // "a/../b.glb" would end up inside the folder and is refused all the same: the path is judged
    // by its parts, not by where it ends. The backslash and "c:" are a separator and a drive on
    // Windows, and are refused on every platform.
    for (const char* bad : {"", "/a.glb", "../a.glb", "a/../b.glb", "a//b.glb", "./a.glb", "a/", "a\\b.glb", "c:a.glb",
                            "a/.."})
        EXPECT_FALSE(platform::data::IsConfinedPath(bad)) << bad;
}

}  // namespace
