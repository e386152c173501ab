// Physics queries against a level-sized world: ~300 colliders laid out like a
// play area (floor, outer and inner walls, cover, props, pick-ups, the player
// and 25 zombies of three body parts each). The per-frame budget is set by the
// auto-fire ray and the bullets, so the ray cast is the figure to watch.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/engine/physics/PhysicsWorld.h"

// Counts every malloc in the process (our containers and Bullet's arrays
// alike) so a benchmark can show that a steady query allocates nothing.
extern "C" void* __libc_malloc(std::size_t size);
namespace {
std::atomic<std::uint64_t> gMallocs{0};
}
extern "C" void* malloc(std::size_t size) {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

namespace {

using namespace engine;

constexpr int kPlayerGroup = 1;
constexpr int kZombies = 25;

struct Level {
    PhysicsWorld world;
    std::vector<ColliderId> zombieParts;  // body, head, legs per zombie
    std::vector<Vec3> zombieSpots;
    ColliderId player;
    std::size_t colliders = 0;

    Level() {
        std::mt19937 rng(1234);
        auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        auto add = [&](ColliderShape shape, Vec3 position, Quat rotation = {}, BodyKind body = BodyKind::Static,
                       int group = kNoGroup, bool trigger = false) {
            ColliderDesc d;
            d.shape = shape;
            d.position = position;
            d.rotation = rotation;
            d.body = body;
            d.group = group;
            d.isTrigger = trigger;
            d.userValue = world.ColliderCount() + 1;
            return world.AddCollider(d);
        };

        add(ColliderShape::Box({60, 0.5f, 60}), {0, -0.5f, 0});
        for (int side = 0; side < 4; ++side) {
            float s = side % 2 == 0 ? 1.0f : -1.0f;
            Vec3 half = side < 2 ? Vec3{60, 3, 0.5f} : Vec3{0.5f, 3, 60};
            Vec3 at = side < 2 ? Vec3{0, 3, 60 * s} : Vec3{60 * s, 3, 0};
            add(ColliderShape::Box(half), at);
        }
        for (int i = 0; i < 30; ++i)  // inner walls of houses and alleys
            add(ColliderShape::Box({uniform(2, 8), 2.5f, 0.25f}), {uniform(-50, 50), 2.5f, uniform(-50, 50)},
                Quat::AngleAxis(float(i % 4) * 90 + uniform(-5, 5), Vec3::Up()));
        for (int i = 0; i < 160; ++i)  // crates, cars, barricades
            add(ColliderShape::Box({uniform(0.4f, 2), uniform(0.4f, 1), uniform(0.4f, 2)}),
                {uniform(-55, 55), 0.8f, uniform(-55, 55)}, Quat::AngleAxis(uniform(0, 360), Vec3::Up()));
        for (int i = 0; i < 20; ++i)  // barrels and lamp posts
            add(ColliderShape::Capsule(uniform(0.2f, 0.5f), uniform(1, 5)), {uniform(-55, 55), 1.5f, uniform(-55, 55)});
        for (int i = 0; i < 10; ++i)  // pick-ups
            add(ColliderShape::Sphere(0.5f), {uniform(-50, 50), 0.5f, uniform(-50, 50)}, {}, BodyKind::Static, kNoGroup,
                true);
        player = add(ColliderShape::Capsule(0.4f, 1.8f), {0, 0.9f, 0}, {}, BodyKind::Kinematic, kPlayerGroup);
        for (int z = 0; z < kZombies; ++z) {
            Vec3 at{uniform(-40, 40), 0, uniform(-40, 40)};
            Quat facing = Quat::AngleAxis(uniform(0, 360), Vec3::Up());
            int group = 100 + z;
            zombieSpots.push_back(at);
            zombieParts.push_back(
                add(ColliderShape::Capsule(0.3f, 0.9f), at + Vec3{0, 1.2f, 0}, facing, BodyKind::Kinematic, group));
            zombieParts.push_back(
                add(ColliderShape::Sphere(0.15f), at + Vec3{0, 1.75f, 0}, facing, BodyKind::Kinematic, group));
            zombieParts.push_back(add(ColliderShape::Box({0.25f, 0.4f, 0.15f}), at + Vec3{0, 0.4f, 0}, facing,
                                      BodyKind::Kinematic, group));
        }
        colliders = world.ColliderCount();
        world.Step(1.0f / 60.0f);
    }
};

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

// Half the rays aim at a zombie (the shots that matter), half look around.
std::vector<Ray> MakeRays(const Level& level, int count) {
    std::mt19937 rng(99);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<Ray> rays;
    for (int i = 0; i < count; ++i) {
        Vec3 eye{uniform(-45, 45), 1.6f, uniform(-45, 45)};
        Vec3 dir;
        if (i % 2 == 0) {
            Vec3 target =
                level.zombieSpots[std::size_t(i / 2) % level.zombieSpots.size()] + Vec3{0, uniform(0.2f, 1.8f), 0};
            dir = (target - eye).Normalized();
        } else {
            dir = Quat::Euler(uniform(-15, 15), uniform(0, 360), 0).Forward();
        }
        rays.push_back({eye, dir});
    }
    return rays;
}

void BM_RayCast(benchmark::State& state) {
    Level level;
    std::vector<Ray> rays = MakeRays(level, 1024);
    std::size_t i = 0, hits = 0;
    for (const Ray& r : rays) level.world.RayCast(r.origin, r.direction, 100, kPlayerGroup);  // warm the stacks
    std::uint64_t mallocsBefore = gMallocs.load();
    for (auto _ : state) {
        const Ray& r = rays[i++ & 1023];
        auto hit = level.world.RayCast(r.origin, r.direction, 100, kPlayerGroup);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["colliders"] = double(level.colliders);
    state.counters["hit_ratio"] = double(hits) / double(state.iterations());
    state.counters["mallocs_per_ray"] = double(gMallocs.load() - mallocsBefore) / double(state.iterations());
}
BENCHMARK(BM_RayCast)->Repetitions(9)->ReportAggregatesOnly(true);

// A blast or a pick-up check: everything within 5 units.
void BM_OverlapSphere(benchmark::State& state) {
    Level level;
    std::vector<Ray> rays = MakeRays(level, 1024);
    std::vector<ColliderId> found;
    std::size_t i = 0, total = 0;
    for (const Ray& r : rays) level.world.OverlapSphere(r.origin, 5, found);
    std::uint64_t mallocsBefore = gMallocs.load();
    for (auto _ : state) {
        level.world.OverlapSphere(rays[i++ & 1023].origin, 5, found);
        total += found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found_per_query"] = double(total) / double(state.iterations());
    state.counters["mallocs_per_query"] = double(gMallocs.load() - mallocsBefore) / double(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Repetitions(9)->ReportAggregatesOnly(true);

// One game frame: every zombie walks (three kinematic parts moved), then the
// world steps; five corpses lie on the floor as dynamic bodies.
void BM_StepWithWalkingZombies(benchmark::State& state) {
    Level level;
    for (int c = 0; c < 5; ++c)
        for (int p = 0; p < 3; ++p)
            level.world.SetBodyKind(level.zombieParts[std::size_t(c * 3 + p)], BodyKind::Dynamic, 10);
    for (int f = 0; f < 120; ++f) level.world.Step(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        float t = float(frame++) / 60.0f;
        for (std::size_t z = 5; z < level.zombieSpots.size(); ++z) {
            Vec3 at = level.zombieSpots[z] + Vec3{std::sin(t + float(z)), 0, std::cos(t + float(z))};
            Quat facing = Quat::AngleAxis(t * 30, Vec3::Up());
            level.world.SetPose(level.zombieParts[z * 3], at + Vec3{0, 1.2f, 0}, facing);
            level.world.SetPose(level.zombieParts[z * 3 + 1], at + Vec3{0, 1.75f, 0}, facing);
            level.world.SetPose(level.zombieParts[z * 3 + 2], at + Vec3{0, 0.4f, 0}, facing);
        }
        level.world.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(level.world.BeginContacts().data());
    }
}
BENCHMARK(BM_StepWithWalkingZombies)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
