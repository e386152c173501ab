#pragma once
// Writes small glTF 2.0 models made of boxes, our own design: the example
// mod's rifle and figure (tools/MakeModels), and the tests' models, whole or
// damaged on purpose. A model is one mesh of coloured boxes with positions,
// normals, vertex colours and 16-bit indices in one buffer.
#include <string>
#include <vector>

namespace tools {

struct ModelBox {
    float at[3];    // centre, metres, in glTF's axes (+y up, the front toward +z, the model's right at -x)
    float size[3];  // full extents
    float color[3];
};

// The JSON and the binary buffer of a model, apart, so a test can change
// either before they are put together.
struct GltfParts {
    std::string json;  // buffer 0 has no uri: it is the .glb's binary chunk
    std::string bin;
};
GltfParts BoxesGltf(const std::vector<ModelBox>& boxes);

// A .glb: the header, the JSON chunk padded with spaces, the binary chunk padded with zeros.
std::string PackGlb(const std::string& json, const std::string& bin);

// The same model as a .gltf with its buffer in the file `binName` beside it.
std::string GltfWithBuffer(const GltfParts& parts, const std::string& binName);

// The example mod's models. The guns' hand is at the origin, the barrel
// along +z; the figure stands with its feet at the origin, facing +z.
std::vector<ModelBox> ExamplePistol();
std::vector<ModelBox> ExampleRifle();
std::vector<ModelBox> ExampleFigure();

// The colour that only the examples wear (the guns' furniture, the
// figure's shirt): a picture test looks for it.
inline constexpr float kExampleMark[3] = {0.95f, 0.05f, 0.85f};

}  // namespace tools
