/*
 * Reads the game's guns, zombies, waves, levels and texts from JSON files into one GameData,
 * checking ranges and cross-references as it goes. Readers note problems and mostly carry on, so a
 * single pass can report many; ReadLayers calls them in dependency order and accepts a set only if
 * no problem was added. Mods are laid over the base one at a time, and one that spoils the set is
 * left out. LoadGameData puts a good set in the process-wide store and installs its texts;
 * LoadedGameData hands that store out, filling it on first use.
 */
#include "content/GameData.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <algorithm>
#include <system_error>

#include "content/TextFiles.h"
#include "platform/storage/GameDataFolder.h"

namespace content {

namespace {

using platform::data::Fields;
using platform::data::JsonValue;
using platform::data::Problems;
using engine::Color;
using engine::Vec3;

constexpr size_t kNameBytes = 40;
constexpr size_t kTextBytes = 400;
constexpr float kFar = 1000.0f;  // no level reaches further from its centre

// Empty until LoadGameData succeeds. Being a local static, it is built on first use, so early
// callers do not depend on the order in which globals are set up.
std::optional<GameData>& Loaded() {
    static std::optional<GameData> data;
    return data;
}

// Takes three numbers without checking the size, so v must hold at least three; the callers ask
// Floats or NumbersItem for exactly that many.
Vec3 ToVec3(const std::vector<float>& v) { return {v[0], v[1], v[2]}; }
Color ToColor(const std::vector<float>& v) { return {v[0], v[1], v[2]}; }

// Turns a shape's name into its kind. For an unknown name a problem is noted and Box returned, so
// the reader can go on to the part's other fields, but the set as a whole still fails.
engine::Shape::Kind ShapeField(Fields& f, std::string_view key, const char* fallback) {
    const std::string shape = f.Text(key, kNameBytes, std::string(fallback));
    if (shape == "box") return engine::Shape::Kind::Box;
    if (shape == "sphere") return engine::Shape::Kind::Sphere;
    if (shape == "capsule") return engine::Shape::Kind::Capsule;
    if (shape == "plane") return engine::Shape::Kind::Plane;
    f.Fail(key, std::string(key) + " must be one of box, sphere, capsule, plane");
    return engine::Shape::Kind::Box;
}

// prefix marks the field names in messages, so a gun's own part ("model.") is told from its shop
// stand ("shop.stand."). A part may leave out shape, which makes it a box, and at, which puts it
// at the origin; size and color have no default.
ModelPart ReadPart(const JsonValue& v, const std::string& file, Problems& problems, const std::string& prefix) {
    Fields f(v, file, problems, "a model part", prefix);
    ModelPart part;
    part.shape = ShapeField(f, "shape", "box");
    part.size = ToVec3(f.Floats("size", 3, 0.001f, 100.0f));
    part.at = ToVec3(f.Floats("at", 3, -100.0f, 100.0f, std::vector<float>{0, 0, 0}));
    part.color = ToColor(f.Floats("color", 3, 0.0f, 1.0f));
    f.NoOthers();
    return part;
}

std::optional<Vec3> Vec3Item(const JsonValue& v, const std::string& file, std::string_view list, Problems& problems) {
    const std::optional<std::vector<float>> xyz = platform::data::NumbersItem(v, file, list, 3, -kFar, kFar, problems);
    if (!xyz) return std::nullopt;
    return ToVec3(*xyz);
}

// An optional list of spots on the ground, each [x, z] inside the level's walls.
std::vector<Vec3> GroundSpots(Fields& a, std::string_view key, size_t least, size_t most, float half,
                              const std::string& file, Problems& problems) {
    std::vector<Vec3> spots;
    const JsonValue* list = a.List(key, true, least, most);
    if (!list) return spots;
    const std::string name = a.Name(key);
    // The two numbers are x and z, and y is set to 0: [5, -3] becomes {5, 0, -3}. A bad item is
    // skipped and the rest are still read, so the result can be shorter than the list.
    for (const JsonValue& item : list->items)
        if (const auto xz = platform::data::NumbersItem(item, file, name, 2, -half, half, problems))
            spots.push_back({(*xz)[0], 0, (*xz)[1]});
    return spots;
}

// An empty result means that no material was given, or that the name is not among PlaceMaterials;
// the second is noted as a problem that lists the known names.
std::string MaterialField(Fields& f, std::string_view key) {
    const std::string material = f.Text(key, kNameBytes, std::string(), true);
    if (material.empty()) return material;
    for (const std::string& known : PlaceMaterials())
        if (known == material) return material;
    std::string list;
    for (const std::string& known : PlaceMaterials()) list += (list.empty() ? "" : ", ") + known;
    f.Fail(key, f.Name(key) + " must be one of " + list);
    return {};
}

PlaceLight ReadLight(const JsonValue& v, const std::string& file, Problems& problems) {
    Fields f(v, file, problems, "arena.light", "arena.light.");
    PlaceLight light;
    light.hour = f.Float("hour", 0, 24);
    light.sunFrom = ToVec3(f.Floats("sunFrom", 3, -1, 1));
    light.sun = ToColor(f.Floats("sun", 3, 0, 2));
    light.ambient = ToColor(f.Floats("ambient", 3, 0, 2));
    light.fog = ToColor(f.Floats("fog", 3, 0, 1));
    light.zenith = ToColor(f.Floats("zenith", 3, 0, 1));
    light.fogFrom = f.Float("fogFrom", 0, 500);
    light.fogTo = f.Float("fogTo", 1, 1000);
    if (light.fogTo <= light.fogFrom) f.Fail("fogTo", "arena.light.fogTo must be more than fogFrom");
    light.night = f.Bool("night", false);
    f.NoOthers();
    return light;
}

// Reads one object of a level's place. Positions are kept within -half to half on both axes: with
// half at 32, an at of [40, 0] is out of range. The type is read first because it decides which
// further fields are asked for, and NoOthers comes last, once they have been.
PlaceObject ReadPlaceObject(const JsonValue& v, const std::string& file, Problems& problems, float half) {
    Fields f(v, file, problems, "an object of arena.objects", "arena.objects.");
    PlaceObject p;
    const std::string type = f.Text("type", kNameBytes);
    p.name = f.Text("name", kNameBytes);
    if (!type.empty() && !PlaceTypeNamed(type, p.type)) {
        // Which other fields it needs depends on the type: only the type is said to be wrong.
        f.Fail("type", "arena.objects.type must be one of block, building, patch, fence, car, tree, lamp");
        return p;
    }
    const std::vector<float> at = f.Floats("at", 2, -half, half);
    // at holds x and z, and lift is the height: at [4, -7] with lift 1 gives {4, 1, -7}.
    p.at = {at[0], f.Float("lift", 0, 20, 0.0f), at[1]};
    const bool fence = p.type == PlaceObject::Type::Fence;
    if (fence) {
        const std::vector<float> to = f.Floats("to", 2, -half, half);
        p.to = {to[0], 0, to[1]};
    }
    const bool sized = p.type == PlaceObject::Type::Block || p.type == PlaceObject::Type::Building ||
                       p.type == PlaceObject::Type::Patch;
    if (sized) {
        p.size = ToVec3(f.Floats("size", 3, 0.01f, 2 * half));
    } else {
        // The types without a size keep only a height. Its default of 0 lies below the allowed
        // 0.3, so 0 can only mean that the file gave none.
        p.size = {0, f.Float("height", 0.3f, 30, 0.0f), 0};
    }
    p.yaw = f.Float("yaw", -360, 360, 0.0f);
    p.material = MaterialField(f, "material");
    p.color = ToColor(f.Floats("color", 3, 0, 1, std::vector<float>{0.6f, 0.6f, 0.6f}));
    if (p.type == PlaceObject::Type::Building) {
        p.door = f.Text("door", kNameBytes, std::string("south"));
        if (p.door != "north" && p.door != "south" && p.door != "east" && p.door != "west" && p.door != "none")
            f.Fail("door", "arena.objects.door must be one of north, south, east, west, none");
        p.doorWidth = f.Float("doorWidth", 1, 10, 2.4f);
        p.roofMaterial = MaterialField(f, "roofMaterial");
    }
    if (p.type == PlaceObject::Type::Lamp) p.reach = f.Float("reach", 2, 40, p.reach);
    f.NoOthers();
    return p;
}

// Where each file of the data set is read from: the base folder, or the last
// mod (in name order) that has a file of that name.
struct Layers {
    std::filesystem::path base;
    std::vector<std::pair<std::string, std::filesystem::path>> mods;  // name, folder

    // `from` is the folder the file was read from: a model a row names lies in it.
    std::optional<JsonValue> Read(const std::string& name, std::string& shown, Problems& problems,
                                  std::filesystem::path* from = nullptr) const {
        shown = name;
        std::filesystem::path folder = base;
        // The search goes from the last mod to the first and stops at the first hit, so a later
        // mod wins. The file is taken whole, not merged: with mods a and b both holding guns.json,
        // b's is read and shown is "mods/b/guns.json". With no hit, the base folder's file is read
        // under its plain name.
        for (auto it = mods.rbegin(); it != mods.rend(); ++it) {
            std::error_code ec;
            if (std::filesystem::exists(it->second / name, ec)) {
                folder = it->second;
                shown = "mods/" + it->first + "/" + name;
                break;
            }
        }
        if (from) *from = folder;
        return platform::data::ReadJsonFile(folder, name, problems, shown);
    }
};

// The kit's two sidearms come first; the eight shop guns follow as "Gun0" ... "Gun7".
constexpr int kKitGuns = 2;
constexpr int kShopGuns = 8;
constexpr float kKitSpread = 1.0f;   // degrees, a gun whose row gives none
constexpr float kAimedShare = 1.0f / 3;  // of the hip's spread, down the sights, where a row gives no figure

// The gun in the hand, each part optional: its cone (from the hip and down the sights), its
// recoil and its damage's fall-off. True when the spread was given.
bool ReadHandling(Fields& g, WeaponRow& row, const std::string& file, Problems& problems) {
    kit::Handling& h = row.handling;
    // Set before the file's values, so a gun without a spread still has a cone: 1 degree from the
    // hip and a third of that aimed. ReadGuns may replace both from an older file's accuracy.
    h.spread = kKitSpread;
    h.aimedSpread = kKitSpread * kAimedShare;
    const bool spreadGiven = g.Has("spread");
    if (const JsonValue* spread = g.Object("spread", true)) {
        Fields f(*spread, file, problems, "spread", "spread.");
        h.spread = f.Float("hip", 0, 45);
        // Without aimed, the sights get a third of the hip's figure: hip 6 gives aimed 2. An aimed
        // value equal to hip passes the check below.
        h.aimedSpread = f.Float("aimed", 0, 45, h.spread * kAimedShare);
        if (h.aimedSpread > h.spread) f.Fail("aimed", "spread.aimed must be no more than spread.hip");
        f.NoOthers();
    }
    if (const JsonValue* recoil = g.Object("recoil", true)) {
        Fields f(*recoil, file, problems, "recoil", "recoil.");
        h.climb = f.Float("climb", 0, 30);
        h.side = f.Float("side", 0, 30);
        h.growth = f.Float("growth", 0, 5);
        h.settle = f.Float("settle", 0.1f, 1000);
        f.NoOthers();
    }
    if (const JsonValue* falloff = g.Object("falloff", true)) {
        Fields f(*falloff, file, problems, "falloff", "falloff.");
        h.fullDamageTo = f.Float("from", 0, 10000);
        h.damageFloor = f.Float("floor", 0, 1);
        // Compares with row.range, so the caller must have read range before calling; otherwise
        // this would test against the row's starting value.
        if (h.fullDamageTo > row.range) f.Fail("from", "falloff.from must be no more than range");
        f.NoOthers();
    }
    return spreadGiven;
}

void ReadGuns(const Layers& layers, GameData& out, Problems& problems) {
    std::string file;
    std::filesystem::path folder;
    const std::optional<JsonValue> root = layers.Read("guns.json", file, problems, &folder);
    if (!root) return;
    Fields top(*root, file, problems, "the file");
    // The same number is the least and the most, so the list must have exactly ten guns: two of
    // the kit's and eight of the shop's.
    const JsonValue* list = top.List("guns", false, kKitGuns + kShopGuns, kKitGuns + kShopGuns);
    top.NoOthers();
    if (!list) return;
    // A gun's place decides its role: index 0 and 1 are the kit's, 2 must be Gun0 and 9 must be
    // Gun7. Messages count from one, so index 2 is called "gun 3".
    int index = 0;
    for (const JsonValue& item : list->items) {
        Fields g(item, file, problems, "a gun");
        WeaponRow row{};
        row.name = g.Text("name", kNameBytes);
        row.damage = g.Float("damage", 0, 100000);
        row.fireRate = g.Float("rate", 0.01f, 60);
        row.range = g.Float("range", 0.1f, 10000);
        row.clip = g.Int("clip", 1, 1000);
        row.reloadTime = g.Float("reload", 0, 60);
        row.carried = g.Bool("carried");
        row.fireSound = g.Text("sound", kNameBytes);
        if (const JsonValue* model = g.List("model", false, 1, 16))
            for (const JsonValue& part : model->items) row.model.push_back(ReadPart(part, file, problems, "model."));
        const bool spreadGiven = ReadHandling(g, row, file, problems);
        if (const JsonValue* look = g.Object("look", true))
            row.look = platform::data::ReadModelLook(*look, file, folder, problems);
        const JsonValue* shop = g.Object("shop", true);
        const bool shopGun = index >= kKitGuns;
        const std::string shopName = "Gun" + std::to_string(index - kKitGuns);
        if (shopGun && (!shop || row.name != shopName))
            g.FailAt(item.line, "gun " + std::to_string(index + 1) + " must be named \"" + shopName +
                                    "\" and have a shop listing: the guns after the first two are the shop's Gun0 to Gun7");
        if (!shopGun && g.Has("shop"))
            g.Fail("shop", "the first two guns are the kit's own and have no shop listing");
        if (shop && shopGun) {
            Fields s(*shop, file, problems, "shop", "shop.");
            row.shop.title = s.Text("title", kNameBytes);
            row.shop.info = s.Text("info", kTextBytes);
            row.shop.picture = s.Text("picture", kNameBytes);
            // The bar is the spread's; an older file gives the bar alone, and the spread comes from it.
            if (s.Has("accuracy")) {
                const int accuracy = s.Int("accuracy", 0, 100);
                if (spreadGiven) {
                    s.Fail("accuracy", "shop.accuracy must not be given with spread: the bar comes from the spread");
                } else {
                    // An older file's accuracy is turned back into a spread, and the aimed cone
                    // has to be worked out again because ReadHandling set it from the default.
                    row.handling.spread = SpreadForAccuracy(accuracy);
                    row.handling.aimedSpread = row.handling.spread * kAimedShare;
                }
            } else if (!spreadGiven) {
                g.Fail("spread", "spread is missing: a shop gun needs its spread (or, in an older file, shop.accuracy)");
            }
            row.shop.accuracy = AccuracyBar(row.handling.spread);
            row.shop.price = s.Int("price", 0, 1000000);
            row.shop.levelRequired = s.Int("level", 1, kDataLevels);
            if (const JsonValue* stand = s.Object("stand")) row.shop.stand = ReadPart(*stand, file, problems, "shop.stand.");
            s.NoOthers();
        }
        g.NoOthers();
        out.weapons.push_back(std::move(row));
        ++index;
    }
}

void ReadZombies(const Layers& layers, GameData& out, Problems& problems) {
    std::string file;
    std::filesystem::path folder;
    const std::optional<JsonValue> root = layers.Read("zombies.json", file, problems, &folder);
    if (!root) return;
    Fields top(*root, file, problems, "the file");
    const JsonValue* list = top.List("kinds", false, 1, 16);
    top.NoOthers();
    if (!list) return;
    for (const JsonValue& item : list->items) {
        Fields z(item, file, problems, "a zombie kind");
        ZombieKind kind{};
        kind.name = z.Text("name", kNameBytes);
        // The new kind is not in the list yet, so it is compared only with those before it; of two
        // alike, the second is the one reported.
        for (const ZombieKind& other : out.zombies)
            if (other.name == kind.name) z.Fail("name", "name \"" + kind.name + "\" is given to two kinds");
        kind.hitPoints = z.Float("health", 1, 100000);
        kind.walkSpeed = z.Float("pace", 0, 20);
        kind.biteDamage = z.Float("bite", 0, 10000);
        kind.bitePause = z.Float("bitePause", 0.05f, 60);
        kind.reach = z.Float("reach", 0.1f, 10);
        if (const JsonValue* parts = z.Object("parts")) {
            Fields p(*parts, file, problems, "parts", "parts.");
            kind.headMultiplier = p.Float("head", 0, 100);
            kind.torsoMultiplier = p.Float("torso", 0, 100);
            kind.legsMultiplier = p.Float("legs", 0, 100);
            p.NoOthers();
        }
        kind.sloMoChance = z.Float("sloMoChance", 0, 1);
        kind.bulk = z.Float("bulk", 0.2f, 5);
        kind.skin = ToColor(z.Floats("skin", 3, 0, 1));
        if (const JsonValue* look = z.Object("look", true))
            kind.look = platform::data::ReadModelLook(*look, file, folder, problems);
        z.NoOthers();
        out.zombies.push_back(std::move(kind));
    }
}

void ReadWaves(const Layers& layers, GameData& out, Problems& problems) {
    std::string file;
    const std::optional<JsonValue> root = layers.Read("waves.json", file, problems);
    if (!root) return;
    Fields top(*root, file, problems, "the file");
    if (const JsonValue* spots = top.List("pickupSpots", false, 1, 32))
        for (const JsonValue& item : spots->items)
            if (std::optional<Vec3> at = Vec3Item(item, file, "pickupSpots", problems)) out.pickupSpots.push_back(*at);
    const JsonValue* list = top.List("levels", false, kDataLevels, kDataLevels);
    top.NoOthers();
    if (!list) return;
    // Makes a row for each level before filling them, so index below points to an existing row;
    // the list is asked for with that same count.
    out.variants.resize(kDataLevels);
    int index = 0;
    for (const JsonValue& item : list->items) {
        Fields w(item, file, problems, "a level's plan");
        VariantRow& row = out.variants[static_cast<size_t>(index)];
        const int level = w.Int("level", 1, kDataLevels);
        if (level != index + 1)
            w.Fail("level", "level must be " + std::to_string(index + 1) + ": the plans stand in the levels' order");
        row.nearRing = w.Float("nearRing", 1, 200);
        row.farRing = w.Float("farRing", 1, 200);
        if (row.farRing < row.nearRing) w.Fail("farRing", "farRing must not be less than nearRing");
        row.arc = w.Float("arc", 0, 180);
        if (const JsonValue* kinds = w.List("kinds", false, 1, 32)) {
            for (const JsonValue& k : kinds->items) {
                const std::optional<std::string> name = platform::data::TextItem(k, file, "kinds", kNameBytes, problems);
                if (!name) continue;
                bool known = false;
                // Needs out.zombies to be filled already. An unknown name is reported but still
                // stored, and repeated names are kept as they stand.
                for (const ZombieKind& z : out.zombies) known = known || z.name == *name;
                if (!known)
                    problems.push_back({file, k.line, "kinds names \"" + *name + "\", which zombies.json does not have"});
                row.kinds.push_back(*name);
            }
        }
        row.pace = w.Float("pace", 0.1f, 5);
        row.bite = w.Float("bite", 0, 10);
        row.horde = w.Int("horde", 0, 50);
        w.NoOthers();
        ++index;
    }
}

// Fills one level's row and the arena part of the matching variant. number runs from 1 and the
// rows from 0, so level 3 reads "levels/03.json" into index 2. Both rows are taken before the file
// is read, so both lists must already have kDataLevels entries.
void ReadLevel(const Layers& layers, int number, GameData& out, Problems& problems) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/%02d.json", number);
    std::string file;
    LevelRow& row = out.levels[static_cast<size_t>(number - 1)];
    VariantRow& arenaRow = out.variants[static_cast<size_t>(number - 1)];
    const std::optional<JsonValue> root = layers.Read(name, file, problems);
    if (!root) return;
    Fields l(*root, file, problems, "the file");
    row.title = l.Text("title", kNameBytes);
    row.ground = ToColor(l.Floats("ground", 3, 0, 1));
    row.cover = l.Int("cover", 0, 64);
    if (const JsonValue* objectives = l.List("objectives", false, 1, 10))
        for (const JsonValue& item : objectives->items)
            if (std::optional<std::string> text =
                    platform::data::TextItem(item, file, "objectives", kTextBytes, problems))
                row.instructions.push_back(*text);
    row.minutes = l.Int("minutes", 0, 59);
    row.seconds = l.Int("seconds", 0, 59);
    if (const JsonValue* rewards = l.List("rewards", false, 0, 10)) {
        for (const JsonValue& item : rewards->items) {
            Fields r(item, file, problems, "a reward band", "rewards.");
            Reward_Data band;
            band.MinTime = r.Int("fromPercent", 0, 100);
            band.MaxTime = r.Int("toPercent", 0, 100);
            if (band.MaxTime < band.MinTime) r.Fail("toPercent", "rewards.toPercent must not be less than fromPercent");
            // Coins come first and stars second, the stars under RewardTypes::Other; a band holds
            // both entries even when a figure is 0.
            band.RewardInfo = {{RewardTypes::Coins, r.Int("coins", 0, 1000000)},
                               {RewardTypes::Other, r.Int("stars", 0, 3)}};
            r.NoOthers();
            row.rewards.push_back(std::move(band));
        }
    }
    if (const JsonValue* arena = l.Object("arena")) {
        Fields a(*arena, file, problems, "arena", "arena.");
        arenaRow.name = a.Text("name", kNameBytes);
        arenaRow.ground = ToColor(a.Floats("ground", 3, 0, 1));
        arenaRow.cover = a.Int("cover", 0, 64);
        arenaRow.drums = a.Int("drums", 0, 8);
        // Read before the objects and the spots, which are checked against it. A file without it
        // gets 32, a place 64 across.
        arenaRow.half = a.Float("half", 20, 80, 32.0f);
        arenaRow.groundMaterial = MaterialField(a, "groundMaterial");
        if (const JsonValue* light = a.Object("light", true)) arenaRow.light = ReadLight(*light, file, problems);
        if (const JsonValue* objects = a.List("objects", true, 0, 400))
            for (const JsonValue& item : objects->items)
                arenaRow.objects.push_back(ReadPlaceObject(item, file, problems, arenaRow.half));
        // Where the place puts its zombies, health kits, crates and drums; each list optional, the ring of
        // the level's plan in waves.json standing in for a missing one.
        const float half = arenaRow.half;
        arenaRow.spawns = GroundSpots(a, "spawns", static_cast<size_t>(EnemyMarkersFor(number)), 64, half, file, problems);
        arenaRow.pickupSpots = GroundSpots(a, "pickupSpots", 1, 32, half, file, problems);
        // Reads a list that must match a count read earlier. A missing list passes whatever the
        // count; one that is present must match exactly, so cover 6 with five coverSpots fails.
        const auto counted = [&](std::string_view key, int count, std::vector<Vec3>& spots) {
            spots = GroundSpots(a, key, 0, 64, half, file, problems);
            if (a.Has(key) && static_cast<int>(spots.size()) != count)
                a.Fail(key, a.Name(key) + " must list " + std::to_string(count) + " spots, one for each of " +
                                a.Name(key == "coverSpots" ? "cover" : "drums"));
        };
        counted("coverSpots", arenaRow.cover, arenaRow.coverSpots);
        counted("drumSpots", arenaRow.drums, arenaRow.drumSpots);
        a.NoOthers();
    }
    l.NoOthers();
}

// After the levels and the guns: another language may hold their words.
void ReadTexts(const Layers& layers, GameData& out, Problems& problems) {
    for (const std::string& language : TextLanguages()) {
        std::string file;
        const std::optional<JsonValue> root = layers.Read("text/" + language + ".json", file, problems);
        // The English table is handed to each language's reader. It is still empty while "en"
        // itself is read, and it holds words for the others only if TextLanguages gives "en"
        // before them. A language whose file cannot be read gets no table from this line.
        if (root) out.texts[language] = ReadTextFile(*root, file, language, out, out.texts["en"], problems);
    }
}

// Reads the full set from scratch, so nothing of an earlier one stays in out. Success means that
// this call added no problem: with 2 in the list beforehand, 2 afterwards is true and 3 is false.
// A failed set leaves out partly filled, so callers must go by the result.
bool ReadLayers(const Layers& layers, GameData& out, Problems& problems) {
    const size_t before = problems.size();
    out = GameData{};
    out.levels.resize(kDataLevels);
    ReadGuns(layers, out, problems);
    ReadZombies(layers, out, problems);  // before the waves, which name the kinds
    ReadWaves(layers, out, problems);
    // ReadWaves returns early when its file or its levels list cannot be read, which leaves
    // variants empty. ReadLevel indexes it regardless, so the size is made sure of here; rows
    // already filled are kept.
    out.variants.resize(kDataLevels);
    for (int n = 1; n <= kDataLevels; ++n) ReadLevel(layers, n, out, problems);
    ReadTexts(layers, out, problems);
    return problems.size() == before;
}

// The folders under `folder`/mods, in name order; hidden ones (".name") are no mods.
std::vector<std::pair<std::string, std::filesystem::path>> ModFolders(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::filesystem::path>> mods;
    std::error_code ec;
    // A missing mods folder sets ec, so the loop ends at once and the result is empty; it counts
    // as having no mods, not as an error.
    for (std::filesystem::directory_iterator it(folder / "mods", ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !it->is_directory(kind)) continue;
        mods.emplace_back(name, it->path());
    }
    // The directory gives its entries in no fixed order, so this sort is what decides which mod
    // wins. Names compare character by character: "10-a" comes before "2-b", and so "2-b" is laid
    // on top.
    std::sort(mods.begin(), mods.end());
    return mods;
}

}  // namespace

bool ReadGameData(const std::filesystem::path& folder, GameData& out, Problems& problems) {
    return ReadLayers(Layers{folder, {}}, out, problems);
}

// The base must be good by itself, or no mod is tried. Each mod is then added to those kept so far
// and the whole set is read again, since a change in one file can break another: a mod whose
// zombies.json drops a kind that waves.json names is caught here. With mods a, b and c where b is
// bad, the result is the base with a and then c on top.
bool ReadGameDataWithMods(const std::filesystem::path& folder, GameData& out, Problems& problems, ModReport& mods) {
    mods = ModReport{};
    Layers layers{folder, {}};
    if (!ReadLayers(layers, out, problems)) return false;
    for (const auto& mod : ModFolders(folder)) {
        layers.mods.push_back(mod);
        GameData with;
        Problems its;
        // The new set replaces out only when it is good, so a bad mod leaves the last good one in
        // place. Its problems go to the report and not to problems, and the call still returns
        // true.
        if (ReadLayers(layers, with, its)) {
            out = std::move(with);
            mods.loaded.push_back(mod.first);
        } else {
            layers.mods.pop_back();  // the game runs with the mods before it
            mods.skipped.push_back({mod.first, std::move(its)});
        }
    }
    return true;
}
std::filesystem::path DefaultGameDataFolder() { return platform::GameDataFolder("guns.json"); }

bool LoadGameData(const std::filesystem::path& folder, Problems& problems, ModReport* mods) {
    // Everything is read into locals first, so a failed load leaves the stored set as it was.
    GameData data;
    ModReport report;
    if (!ReadGameDataWithMods(folder, data, problems, report)) return false;
    if (mods) *mods = std::move(report);
    // Stored before the texts are installed, so a call to LoadedGameData from here on finds the
    // set and does not start another load. A reload replaces the rows, so references into them
    // must not be kept across one.
    Loaded() = std::move(data);
    for (const auto& [language, table] : Loaded()->texts) platform::Texts::Install(language, table);
    return true;
}

// Loads the default folder if nothing is stored yet and returns the stored object. Callers have no
// failure to handle: if the set cannot be read, the problems are printed to stderr and the process
// ends with status 1.
const GameData& LoadedGameData() {
    if (!Loaded()) {
        Problems problems;
        if (!LoadGameData(DefaultGameDataFolder(), problems)) {
            for (const platform::data::Problem& p : problems) std::fprintf(stderr, "%s\n", p.Line().c_str());
            std::exit(1);
        }
    }
    return *Loaded();
}

}  // namespace content
