// Writes the example mod's models (tests/data/mods/models/models/): a rifle
// a pistol and a figure made of boxes, as .glb files. zt_make_models DIR
// writes DIR/pistol.glb, DIR/rifle.glb and DIR/figure.glb. A test checks that the files in the
// repository are what this writes.
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>
#include <string>

#include "tools/ModelWriter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zt_make_models DIR\n";
        return 2;
    }
    const std::pair<const char*, std::vector<tools::ModelBox>> models[] = {
        {"pistol.glb", tools::ExamplePistol()}, {"rifle.glb", tools::ExampleRifle()}, {"figure.glb", tools::ExampleFigure()}};
    for (const auto& [name, boxes] : models) {
        const tools::GltfParts parts = tools::BoxesGltf(boxes);
        const std::string file = std::string(argv[1]) + "/" + name;
        std::ofstream out(file, std::ios::binary);
        out << tools::PackGlb(parts.json, parts.bin);
        if (!out.flush()) {
            std::cerr << "zt_make_models: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
