/*
 * Builds a zombie's rest-pose body as one indexed triangle list, in which each vertex carries a
 * normal, two bones, a weight and a material. ZombieMesh takes joint places from RestJoints and
 * proportions from OutfitOf, then has a Builder append tubes, an ellipsoid and boxes to the same
 * mesh. The parts are not welded: they overlap, and hold together because neighbouring parts
 * follow the same or adjoining bones. The figure stands with the soles at y = 0 and faces +z. The
 * detail level changes the number of sides and rings and drops small parts, but leaves the
 * skeleton alone.
 */
#include "frontend/ZombieBody.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

constexpr float kPi = 3.14159265358979f;

// One cross-section of a tube. A ring between two limbs names both bones and splits the weight, so
// the tube bends there instead of breaking; a ring on one bone repeats it with weight 1.
struct Ring {
    Vec3 centre;
    float rx, rz;  // half-widths across and deep
    int bone0, bone1;
    float weight;  // of bone0
    int material;
};

// What sets the kinds apart beyond their bulk.
struct Outfit {
    float sleeveEnd;   // share of the arm (shoulder 0, wrist 1) the sleeve covers
    float trouserEnd;  // share of the leg (hip 0, ankle 1) the trousers cover
    float arm;         // thickness of the arms
    float hand;        // size of the hands
    float belly;       // depth of the belly
    // Thickness of the neck, used for the torso's top ring and for the neck tube alike, so that
    // the two still meet.
    float neck;
};

// Matches the name exactly; a kind that is neither Runner nor Brute gets the plain proportions of
// the last line.
Outfit OutfitOf(std::string_view kind) {
    if (kind == "Runner") return {.sleeveEnd = 0.0f, .trouserEnd = 0.55f, .arm = 0.85f, .hand = 0.95f, .belly = 0.9f,
                                  .neck = 0.9f};
    if (kind == "Brute") return {.sleeveEnd = 0.25f, .trouserEnd = 1.0f, .arm = 1.35f, .hand = 1.4f, .belly = 1.25f,
                                 .neck = 1.5f};
    return {.sleeveEnd = 0.45f, .trouserEnd = 1.0f, .arm = 1.0f, .hand = 1.0f, .belly = 1.0f, .neck = 1.0f};
}

class Builder {
public:
    explicit Builder(SkinnedMeshData& m) : m_(m) {}

    // Returns the new vertex's index for use in Triangle. The normal may have any length but not
    // zero. Bones and material are stored as floats because they travel as float vertex
    // attributes.
    unsigned Vertex(Vec3 p, Vec3 n, int b0, int b1, float w, int material) {
        const Vec3 u = n.Normalized();
        m_.vertices.push_back({{p.x, p.y, p.z}, {u.x, u.y, u.z}, {static_cast<float>(b0), static_cast<float>(b1)}, w,
                               static_cast<float>(material)});
        return static_cast<unsigned>(m_.vertices.size() - 1);
    }
    void Triangle(unsigned a, unsigned b, unsigned c) { m_.indices.insert(m_.indices.end(), {a, b, c}); }

    // Horizontal elliptic rings joined into a tube, closed at the ends asked for (a limb's ends are inside the
    // body, a hand or a shoe, and need none).
    void Tube(const std::vector<Ring>& rings, int sides, bool closeBottom = false, bool closeTop = false) {
        // Index of each ring's first vertex; rings and caps find their neighbours through it.
        // Vertices are shared between the bands above and below a ring, so a change of material or
        // bone blends across a band.
        std::vector<unsigned> first;
        for (size_t r = 0; r < rings.size(); ++r) {
            const Ring& g = rings[r];
            const unsigned start = static_cast<unsigned>(m_.vertices.size());
            for (int s = 0; s < sides; ++s) {
                const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
                const float cx = std::sin(a), cz = std::cos(a);
                const Vec3 p = g.centre + Vec3{cx * g.rx, 0, cz * g.rz};
                // Dividing by the radii gives the normal of an ellipse, which leans towards the
                // flatter side, where the plain direction from the centre would not. The floor of
                // 0.001 keeps a ring of zero width from dividing by zero. The slope between rings
                // is left out of the normal.
                Vertex(p, {cx / std::max(g.rx, 1e-3f), 0, cz / std::max(g.rz, 1e-3f)}, g.bone0, g.bone1, g.weight,
                       g.material);
            }
            first.push_back(start);
            if (r == 0) continue;
            const unsigned below = first[r - 1];
            for (int s = 0; s < sides; ++s) {
                // The last side wraps to the first vertex: with 8 sides, side 7 joins vertices 7
                // and 0.
                const unsigned s1 = static_cast<unsigned>((s + 1) % sides), s0 = static_cast<unsigned>(s);
                Triangle(below + s0, below + s1, start + s1);
                Triangle(below + s0, start + s1, start + s0);
            }
        }
        for (int end = 0; end < 2; ++end) {
            if (!(end == 0 ? closeBottom : closeTop)) continue;
            // Closing an end reads the first and last rings, so the list must not be empty then.
            const Ring& g = end == 0 ? rings.front() : rings.back();
            const unsigned ring = end == 0 ? first.front() : first.back();
            // The cap's centre faces along the tube, away from its other end. The rim reuses the
            // ring's vertices with their sideways normals, so the light rounds off over the edge.
            const Vec3 up = (rings.back().centre - rings.front().centre).Normalized() * (end == 0 ? -1.0f : 1.0f);
            const unsigned centre = Vertex(g.centre, up, g.bone0, g.bone1, g.weight, g.material);
            for (int s = 0; s < sides; ++s)
                Triangle(centre, ring + static_cast<unsigned>(s), ring + static_cast<unsigned>((s + 1) % sides));
        }
    }

    // An ellipsoid on one bone (or two below a split height: the lower part follows another bone).
    void Ellipsoid(Vec3 centre, Vec3 radii, int rings, int sides, int bone, int material) {
        // Rows run from the top pole to the bottom one, and each has sides + 1 vertices, the last
        // lying on the first. With 7 rings and 10 sides that is 8 rows of 11, or 88 vertices and
        // 140 triangles. The triangles at the poles include some without area, which draw nothing.
        // No radius may be zero, since the normals divide by them.
        const unsigned start = static_cast<unsigned>(m_.vertices.size());
        for (int r = 0; r <= rings; ++r) {
            const float t = kPi * static_cast<float>(r) / static_cast<float>(rings);
            for (int s = 0; s <= sides; ++s) {
                const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
                const Vec3 u{std::sin(t) * std::sin(a), std::cos(t), std::sin(t) * std::cos(a)};
                Vertex(centre + Vec3{u.x * radii.x, u.y * radii.y, u.z * radii.z},
                       {u.x / radii.x, u.y / radii.y, u.z / radii.z}, bone, bone, 1, material);
            }
        }
        const unsigned row = static_cast<unsigned>(sides + 1);
        for (unsigned r = 0; r < static_cast<unsigned>(rings); ++r)
            for (unsigned s = 0; s < static_cast<unsigned>(sides); ++s) {
                const unsigned a = start + r * row + s, b = a + row;
                Triangle(a, b, a + 1);
                Triangle(a + 1, b, b + 1);
            }
    }

    // A box between two corners, on one bone; the top face can be narrowed (a tapered jaw, a foot's instep).
    void Box(Vec3 lo, Vec3 hi, int bone, int material, float topShrink = 1) {
        const Vec3 mid = (lo + hi) * 0.5f;
        // The bits of a corner's number choose its side: 1 for x, 2 for y, 4 for z, so corner 6 is
        // low x, high y, high z. Only x shrinks at the top, about the middle: a half-width of 0.05
        // with topShrink 0.8 becomes 0.04. Above 1 it widens.
        auto corner = [&](int i) {
            Vec3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
            if (i & 2) p.x = mid.x + (p.x - mid.x) * topShrink;
            return p;
        };
        // Corners go round each face anticlockwise seen from outside, in the order of the normals
        // below; the two tables must stay in step. Each face has four vertices of its own, which
        // keeps the edges sharp.
        static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        static constexpr float kNormals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
        for (int f = 0; f < 6; ++f) {
            const Vec3 n{kNormals[f][0], kNormals[f][1], kNormals[f][2]};
            unsigned v[4];
            for (int c = 0; c < 4; ++c) v[c] = Vertex(corner(kFaces[f][c]), n, bone, bone, 1, material);
            Triangle(v[0], v[1], v[2]);
            Triangle(v[0], v[2], v[3]);
        }
    }

private:
    SkinnedMeshData& m_;
};

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

}  // namespace

SkinnedMeshData ZombieMesh(std::string_view kind, const Build& build, Detail detail) {
    SkinnedMeshData m;
    Builder b(m);
    const auto j = RestJoints(build);
    const Outfit o = OutfitOf(kind);
    const bool near = detail == Detail::Near, least = detail == Detail::Least;
    const int limbSides = near ? 8 : least ? 3 : 5, bodySides = near ? 10 : least ? 5 : 6;
    // Hips and waist widen with w alone, the chest with s, which also counts the shoulders.
    const float w = build.width, s = build.width * build.shoulders;

    // Torso: hips in trousers, a torn shirt up to the shoulders, narrowing to the neck.
    {
        const float y0 = j[kPelvis].y;
        // Listed from the bottom up. The erasures below go by position, so adding or moving a ring
        // means revisiting them. The trousers' top and the shirt's hem are only 0.04 apart to keep
        // the blend between their colours narrow.
        std::vector<Ring> rings = {
            {{0, y0 - 0.06f, 0}, 0.19f * w, 0.12f * w, kPelvis, kPelvis, 1, kTrousersMaterial},
            {{0, y0 + 0.05f, 0}, 0.195f * w, 0.125f * w, kPelvis, kSpine, 0.6f, kTrousersMaterial},
            {{0, y0 + 0.09f, 0.005f}, 0.185f * w, 0.125f * w * o.belly, kPelvis, kSpine, 0.4f, kShirtMaterial},
            {{0, j[kSpine].y + 0.08f, 0.015f * o.belly}, 0.18f * w, 0.13f * w * o.belly, kSpine, kChest, 0.8f,
             kShirtMaterial},
            {{0, j[kChest].y + 0.02f, 0.01f}, 0.195f * s, 0.13f * w, kChest, kSpine, 0.6f, kShirtMaterial},
            {{0, j[kChest].y + 0.12f, 0.005f}, 0.215f * s, 0.13f * w, kChest, kChest, 1, kShirtMaterial},
            {{0, j[kNeck].y - 0.03f, 0}, 0.2f * s, 0.1f * w, kChest, kChest, 1, kShirtMaterial},
            {{0, j[kNeck].y + 0.01f, 0}, 0.075f * w * o.neck, 0.065f * w * o.neck, kChest, kNeck, 0.5f, kSkinMaterial},
        };
        if (!near) rings.erase(rings.begin() + 4);
        // Erased from the back so that the earlier positions stay valid. With ring 4 already gone,
        // position 5 is the original ring 6, so the rings left are 0, 3, 5 and 7: hips, waist,
        // chest and neck.
        if (least) rings.erase(rings.begin() + 5), rings.erase(rings.begin() + 2), rings.erase(rings.begin() + 1);
        b.Tube(rings, bodySides, true, false);
        // The neck up into the skull.
        b.Tube({{{0, j[kNeck].y, 0.005f}, 0.055f * w * o.neck, 0.05f * w * o.neck, kNeck, kChest, 0.7f, kSkinMaterial},
                {{0, j[kHead].y + 0.03f, 0.01f}, 0.05f * w * o.neck, 0.05f * w * o.neck, kHead, kNeck, 0.6f,
                 kSkinMaterial}},
               limbSides);
    }

    // Head: the skull, sunken eyes, a dark mouth behind a jaw that drops.
    {
        // The skull's lowest point is 0.14 - 0.115 = 0.025 above the head joint, just under the
        // neck tube's open top at 0.03, so the two overlap.
        const float cy = j[kHead].y + 0.14f, cz = j[kHead].z + 0.01f;
        const float hw = std::min(w, 1.15f);  // a brute's head is not much bigger than a man's
        b.Ellipsoid({0, cy, cz}, {0.095f * hw, 0.115f, 0.11f * hw}, near ? 7 : least ? 3 : 4, near ? 10 : least ? 5 : 6,
                    kHead, kSkinMaterial);
        // The eye boxes start inside the skull and reach just past its surface: at this x the
        // skull's front is about 0.101 * hw deep, the box's 0.112 * hw.
        for (int side = -1; side <= 1 && !least; side += 2) {
            const float x = static_cast<float>(side) * 0.038f * hw;
            b.Box({x - 0.018f, cy - 0.005f, cz + 0.085f * hw}, {x + 0.018f, cy + 0.02f, cz + 0.112f * hw}, kHead,
                  kEyeMaterial);
        }
        if (near)
            b.Box({-0.05f * hw, j[kJaw].y - 0.025f, cz + 0.02f}, {0.05f * hw, j[kJaw].y + 0.02f, cz + 0.095f * hw},
                  kHead, kDarkMaterial);
        // The jaw follows its own bone while the dark box stays with the head. The jaw is the
        // wider and reaches further forward, so it hides the box's lower part until it drops.
        b.Box({-0.065f * hw, j[kJaw].y - 0.05f, cz - 0.02f}, {0.065f * hw, j[kJaw].y, cz + 0.1f * hw}, kJaw,
              kSkinMaterial, 1.1f);
    }

    // Arms: a sleeve torn off partway, bare forearms, big hands.
    for (int side = -1; side <= 1; side += 2) {
        const int upper = side < 0 ? kUpperArmL : kUpperArmR;
        // The elbow and wrist are found by counting on from the upper arm, so the skeleton must
        // number each arm's bones in a row; the legs below need the same of thigh, shin and foot.
        const Vec3 shoulder = j[upper], elbow = j[upper + 1], wrist = j[upper + 2];
        const float r = 0.06f * o.arm;
        const float out = static_cast<float>(side) * 0.015f;
        // Shares count along the whole arm, so 0.45 of the way down the upper half is about 0.22.
        // The strict comparison leaves a sleeveEnd of 0 with no sleeve even at the shoulder.
        auto sleeve = [&](float share) { return share < o.sleeveEnd ? kShirtMaterial : kSkinMaterial; };
        std::vector<Ring> rings = {
            {shoulder + Vec3{out, 0.02f, 0}, r * 1.15f, r * 1.1f, upper, kChest, 0.5f, sleeve(0)},
            {Lerp(shoulder, elbow, 0.45f), r, r, upper, upper, 1, sleeve(0.22f)},
            {elbow, r * 0.8f, r * 0.8f, upper, upper + 1, 0.5f, sleeve(0.5f)},
            {Lerp(elbow, wrist, 0.45f), r * 0.8f, r * 0.75f, upper + 1, upper + 1, 1, sleeve(0.72f)},
            {wrist, r * 0.6f, r * 0.55f, upper + 1, upper + 2, 0.6f, kSkinMaterial},
        };
        // Shoulder, elbow and wrist remain, which is the least that still bends at the elbow.
        if (!near) rings.erase(rings.begin() + 3), rings.erase(rings.begin() + 1);
        b.Tube(rings, limbSides);
        const float hs = 0.045f * o.hand;
        b.Box(wrist + Vec3{-hs * 0.7f, -0.14f * o.hand, -hs * 0.5f}, wrist + Vec3{hs * 0.7f, 0.0f, hs * 0.6f},
              upper + 2, kSkinMaterial, 0.8f);
    }

    // Legs: trousers to the ankle (a runner's torn at the knee), shoes.
    for (int side = -1; side <= 1; side += 2) {
        const int thigh = side < 0 ? kThighL : kThighR;
        const Vec3 hip = j[thigh], knee = j[thigh + 1], ankle = j[thigh + 2];
        // A runner's 0.55 covers the knee at 0.5 but not the shin at 0.72, so the cloth fades out
        // between them.
        auto cloth = [&](float share) { return share <= o.trouserEnd ? kTrousersMaterial : kSkinMaterial; };
        const float r = 0.085f * std::min(w, 1.25f);
        std::vector<Ring> rings = {
            {hip + Vec3{0, 0.03f, 0}, r, r, thigh, kPelvis, 0.5f, kTrousersMaterial},
            {Lerp(hip, knee, 0.45f), r * 0.9f, r * 0.9f, thigh, thigh, 1, kTrousersMaterial},
            {knee, r * 0.7f, r * 0.72f, thigh, thigh + 1, 0.5f, cloth(0.5f)},
            {Lerp(knee, ankle, 0.45f), r * 0.66f, r * 0.7f, thigh + 1, thigh + 1, 1, cloth(0.72f)},
            {ankle + Vec3{0, 0.03f, 0}, r * 0.5f, r * 0.5f, thigh + 1, thigh + 2, 0.6f, cloth(0.98f)},
        };
        if (!near) rings.erase(rings.begin() + 3), rings.erase(rings.begin() + 1);
        b.Tube(rings, limbSides);
        const float fw = 0.05f * std::min(w, 1.25f);
        // The sole lies at y = 0 whatever the ankle's height, and the shoe reaches further ahead
        // of the ankle than behind it.
        b.Box({ankle.x - fw, 0, ankle.z - 0.05f}, {ankle.x + fw, ankle.y + 0.02f, ankle.z + 0.17f}, thigh + 2,
              kShoeMaterial, 0.85f);
    }
    return m;
}

}  // namespace frontend
