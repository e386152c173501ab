/*
 * Builds a fixed street scene and times the renderer drawing it. The view is built once before the
 * clock starts, so the time covers drawing alone, and the result is the figure PickQuality weighs
 * against the frame budget.
 */
#include "frontend/QualityProbe.h"

#include <algorithm>
#include <chrono>

#include "frontend/Renderer.h"

namespace frontend {

using present::DrawShape;
using present::DrawZombie;
using present::Quat;
using present::ShapeKind;
using present::Vec3;

present::DrawView ProbeView() {
    present::DrawView view;
    view.camera.present = true;
    view.camera.position = {0, 1.6f, 0};
    view.camera.rotation = Quat::Euler(4, 0, 0);
    view.camera.fieldOfView = 70;
    auto shape = [&view](Vec3 at, Vec3 size, present::Color color, std::string_view material) {
        DrawShape s;
        s.kind = ShapeKind::Box;
        s.position = at;
        s.size = size;
        s.color = color;
        s.material = material;
        view.shapes.push_back(s);
    };
    // Centred 0.05 below zero and 0.1 thick, so the ground's top is at height 0, where the zombies
    // stand.
    shape({0, -0.05f, 40}, {120, 0.1f, 120}, {0.42f, 0.4f, 0.38f}, "asphalt");
    // Walls 4 m wide centred at 9 m on either side leave a street 14 m across; 12 m long and 14 m
    // apart, they have 2 m gaps.
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 4; ++i)
            shape({static_cast<float>(side) * 9, 3, 6 + 14.0f * static_cast<float>(i)}, {4, 6, 12},
                  {0.55f, 0.3f, 0.22f}, "brick");
    for (int i = 0; i < 6; ++i)
        shape({static_cast<float>(i % 3) * 3 - 3, 0.5f, 8 + 6.0f * static_cast<float>(i)}, {1.2f, 1, 1.2f},
              {0.45f, 0.32f, 0.2f}, "wood");
    // The crowd: rows from 3 m out to the street's end, facing the camera, mid-stride.
    for (int i = 0; i < 32; ++i) {
        DrawZombie z;
        z.identity = 1000 + static_cast<uint32_t>(i);
        // Brute is tested first, so 14, which fits both tests, is a Brute.
        z.kind = i % 5 == 4 ? "Brute" : i % 3 == 2 ? "Runner" : "Walker";
        const float row = 3 + 1.6f * static_cast<float>(i / 6), column = 1.3f * static_cast<float>(i % 6) - 3.25f;
        z.position = {column, 0, row};
        z.rotation = Quat::AngleAxis(180, Vec3::Up());
        z.legs = {{column, 0.45f, row}, z.rotation, {0.45f, 0.9f, 0.3f}};
        z.torso = {{column, 1.2f, row}, z.rotation, {0.55f, 0.6f, 0.32f}};
        z.head = {{column, 1.66f, row}, z.rotation, {0.28f, 0.32f, 0.28f}};
        z.skin = {0.5f, 0.56f, 0.44f};
        z.speed = z.walkSpeed = 1.6f;
        z.walked = 0.37f * static_cast<float>(i);
        view.zombies.push_back(z);
    }
    return view;
}

double ProbeFrameMs(Renderer& renderer, int width, int height, int frames) {
    const QualityChoices was = renderer.quality();
    renderer.SetQuality(ChoicesFor(Quality::High));
    const present::DrawView view = ProbeView();
    renderer.Draw(view, width, height);
    // Waits until the untimed frame is really done, or its remaining work would count in the first
    // timed one.
    glFinish();
    // Returned as it is when `frames` is zero or less; PickQuality then answers low.
    double fastest = 1e9;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        renderer.Draw(view, width, height);
        glFinish();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        // Other work on the machine can make a frame slower but not faster, so the least is the
        // nearest to the true cost.
        fastest = std::min(fastest, took.count());
    }
    renderer.SetQuality(was);
    return fastest;
}

}  // namespace frontend
