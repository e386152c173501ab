// Writes the game's clips as WAV files, to listen to them or measure them
// outside the game: zt_render_clips DIR [NAME...] (every clip when no name is given).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "frontend/audio/ClipSynth.h"
#include "frontend/audio/WavFile.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: zt_render_clips DIR [NAME...]\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty())
        for (std::string_view n : frontend::ClipSynth::Names()) names.emplace_back(n);
    int failed = 0;
    for (const std::string& name : names) {
        const frontend::SynthClip clip = frontend::ClipSynth::Make(name);
        const std::filesystem::path file = dir / (name + ".wav");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << frontend::EncodeWav(clip.samples, frontend::ClipSynth::kSampleRate);
        if (!out.flush()) {
            std::cerr << "zt_render_clips: cannot write " << file.string() << "\n";
            ++failed;
            continue;
        }
        std::cout << file.string() << (clip.name != name ? " (as " + clip.name + ")" : "") << "\n";
    }
    return failed ? 1 : 0;
}
