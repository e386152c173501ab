// What the sound costs: making the clips (done beside the first frames after
// the output opens) and queueing plays from a steady frame of gunfire.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "frontend/audio/ClipSynth.h"
#include "frontend/audio/PeakLimiter.h"
#include "platform/engine/Audio.h"

namespace {

void BM_MakeEveryClip(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (std::string_view name : frontend::ClipSynth::Names()) {
            const frontend::SynthClip clip = frontend::ClipSynth::Make(name);
            seconds += static_cast<double>(clip.samples.size()) / frontend::ClipSynth::kSampleRate;
            benchmark::DoNotOptimize(clip.samples.data());
        }
    }
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_MakeEveryClip)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_MakeOneGunshot(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(frontend::ClipSynth::Make("shot_rifle").samples.data());
}
BENCHMARK(BM_MakeOneGunshot)->Unit(benchmark::kMicrosecond);

// A frame of automatic fire with the feed open: a dozen shots and hits queued, then drained.
void BM_FeedSteadyGunfire(benchmark::State& state) {
    engine::AudioFeed::Open();
    const engine::AudioClip shot = "shot_heavy_rifle", hit = "zombie_bite_heavy";  // both past the small-string size
    auto frame = [&] {
        for (int i = 0; i < 12; ++i) {
            engine::AudioSource::PlayClipAt(shot, {0, 1, 0}, 1.0f, 0.0f, 1.0f, 500.0f);
            engine::AudioSource::PlayClipAt(hit, {3, 1, 8});
        }
        engine::AudioFeed::Drain([](const engine::AudioPlay& p) { benchmark::DoNotOptimize(p.volume); });
    };
    frame();  // the queue grows its entries once
    const long before = benchsupport::Allocations();
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(frames);
    engine::AudioFeed::Close();
}
BENCHMARK(BM_FeedSteadyGunfire)->Unit(benchmark::kMicrosecond);

// The limiter on the mixer's thread, for one block the sound card asks for
// (1024 stereo frames, 23 ms at 44.1 kHz), on a mix loud enough to be held down.
void BM_LimitOneBlock(benchmark::State& state) {
    std::vector<float> block(2 * 1024);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = 2.0f * std::sin(0.03f * static_cast<float>(i / 2));
    frontend::PeakLimiter limiter(frontend::ClipSynth::kSampleRate);
    std::vector<float> work(block.size());
    for (auto _ : state) {
        std::copy(block.begin(), block.end(), work.begin());  // a fresh loud block each time
        limiter.Process(work.data(), 1024);
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_LimitOneBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
