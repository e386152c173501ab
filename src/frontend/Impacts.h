#pragma once
// Where the player's shots strike the world, as the view shows it: each new
// shot's own line (down the view, or scattered where the gun's spread is on)
// is followed to the first drawn surface it meets
// (a zombie's hit box in the way takes it: the zombie bleeds instead). There
// it throws up what the surface is made of (dust off the ground and walls,
// chips off wood, sparks off metal) and leaves a mark that stays; the marks
// are a bounded pool, the oldest giving way. Only drawn: the game's own shot
// found what it hit by itself.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/present/DrawView.h"

namespace frontend {

class Impacts {
public:
    static constexpr size_t kMarks = 48;
    static constexpr float kDebrisSeconds = 0.5f;

    // Once per drawn frame, before AddShapes.
    void Frame(const present::DrawView& view);
    // The marks, and the debris of the latest impact (dust see-through, so drawn blended); sparks, drawn
    // glowing, apart.
    void AddShapes(std::vector<present::DrawShape>& solid, std::vector<present::DrawShape>& glowing) const;
    size_t marks() const { return count_; }

    struct Hit {
        present::Vec3 point, normal;
        int surface = -1;  // Textures' layer
        present::Color color;
    };
    // The first drawn surface down the ray within `reach`, or false.
    static bool Trace(const present::DrawView& view, present::Vec3 from, present::Vec3 dir, float reach, Hit& hit);

private:
    struct Mark {
        present::Vec3 point, normal;
        present::Color color;
    };
    std::array<Mark, kMarks> marks_{};
    size_t next_ = 0, count_ = 0;
    bool hasLast_ = false;
    Hit last_;
    float sinceLast_ = 1e9f;
    float lastSinceShot_ = 1e9f;
};

}  // namespace frontend
