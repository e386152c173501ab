/*
 * Holds the list of text keys, builds the keys of level and gun words, and reads one language's
 * JSON object into a table. ReadTextFile first lists the keys the file may hold beside their
 * English words, then goes through that list, reading the words and checking their {value} names,
 * and last checks for keys outside it. English has to be read before the others, because its table
 * is what they are judged against. Level and gun words are judged against the game data, so that
 * has to be read first too.
 */
#include "content/TextFiles.h"

#include <cstdio>

#include "content/GameData.h"

namespace content {

namespace {

using platform::data::Fields;

// Longer words than these fit no rectangle of the game's screens.
constexpr size_t kTextBytes = 600;
// Stands for the English of words whose own file could not be read.
const std::string kUnjudged = "\x01";

// Each {name} in `words` is one the English words of the key have too: a language cannot fill a value the
// game does not give.
void CheckValueNames(Fields& f, const std::string& key, const std::string& words, const std::string& english) {
    // The search goes on just after the last opening brace. With English "Pay {price}", the words
    // "{price} zahlen" pass and "{preis} zahlen" fail. A value the English has and these words
    // leave out is not reported.
    for (size_t open = words.find('{'); open != std::string::npos; open = words.find('{', open + 1)) {
        const size_t close = words.find('}', open);
        // With no closing brace from here on, no later name can be complete either, so the rest
        // needs no look.
        if (close == std::string::npos) return;
        const std::string name = words.substr(open, close - open + 1);
        if (english.find(name) == std::string::npos)
            f.Fail(key, key + " names " + name + ", which the English words do not");
    }
}

}  // namespace

const std::vector<std::string>& TextLanguages() {
    static const std::vector<std::string> languages{"en", "de"};
    return languages;
}

// A new key has to go in here as well as in en.json: ReadTextFile works from this list, and a key
// outside it is foreign to the English file.
const std::vector<std::string>& TextKeys() {
    static const std::vector<std::string> keys{
    "game.title",
    "common.play", "common.help", "common.close", "common.yes", "common.no", "common.back", "common.settings",
    "common.loading", "common.retry", "common.home", "common.ok",
    "menu.reset", "menu.exit", "menu.rate", "menu.moreGames", "menu.privacy", "menu.adConsent",
    "menu.exitQuestion",
    "help.title", "help.menu.goal", "help.menu.keys", "help.menu.pad", "help.menu.touch", "help.play.keys",
    "help.play.pad", "help.play.touch", "help.play.goal", "help.play.goalTimed",
    "tutorial.1.keys", "tutorial.1.pad", "tutorial.1.touch", "tutorial.2.keys", "tutorial.2.pad",
    "tutorial.2.touch", "tutorial.3", "tutorial.ok",
    "hud.hurry", "hud.auto", "hud.manual", "hud.introTitle", "hud.fight",
    "result.complete", "result.next", "result.final", "result.finalText", "result.failed", "result.shop",
    "result.timeBonus", "result.overrun", "result.outOfTime", "result.headShots", "result.kills", "result.reward",
    "pause.title", "pause.resume", "pause.watchAd", "pause.leaveQuestion",
    "shop.title", "shop.purchased", "shop.notEnough", "shop.watchVideo", "shop.plusCoins", "shop.range",
    "shop.accuracy", "shop.damage", "shop.buy",
    "map.title",
    "briefing.title", "briefing.skip", "briefing.other", "briefing.01", "briefing.02", "briefing.03",
    "briefing.04", "briefing.05", "briefing.06", "briefing.07", "briefing.08", "briefing.09", "briefing.10",
    "briefing.11", "briefing.12", "briefing.13", "briefing.14", "briefing.15", "briefing.16", "briefing.17",
    "briefing.18", "briefing.19",
    "stage.title", "stage.gate", "stage.centre", "stage.farWall", "stage.corner",
    "settings.cross", "settings.dot", "settings.t", "settings.white", "settings.yellow", "settings.cyan",
    "settings.green", "settings.magenta", "settings.toggle", "settings.hold", "settings.fps", "settings.display",
    "settings.on", "settings.off", "settings.system", "settings.english", "settings.deutsch", "settings.pressKey",
    "settings.press", "settings.mouseSensitivity", "settings.invertLook", "settings.fieldOfView",
    "settings.masterVolume", "settings.musicVolume", "settings.effectsVolume", "settings.fullscreen",
    "settings.padLookSpeed", "settings.padInvertLook", "settings.aimLookSpeed", "settings.aimToggle",
    "settings.padAimAssist", "settings.mouseAimAssist", "settings.crosshairShape", "settings.crosshairSize",
    "settings.crosshairColour", "settings.vsync", "settings.frameRateCap", "settings.captions",
    "settings.textSize", "settings.reducedMotion", "settings.torch", "settings.tab.general", "settings.tab.aim",
    "settings.tab.screen", "settings.language", "settings.action.forward", "settings.action.back",
    "settings.action.left", "settings.action.right", "settings.action.reload", "settings.action.autoFire",
    "settings.action.fire", "settings.action.aim", "settings.action.nextWeapon", "settings.action.previousWeapon",
    "settings.action.pause", "settings.action.walk", "settings.action.weapon1", "settings.action.weapon2",
    "settings.action.weapon3", "settings.action.weapon4", "settings.action.weapon5", "settings.action.weapon6",
    "settings.action.weapon7", "settings.action.weapon8", "settings.action.weapon9", "settings.action.torch", "settings.keys",
    "settings.pad", "settings.tab.controls",
    "caption.zombie_bite", "caption.zombie_groan", "caption.pickup_health", "caption.reload",
    "caption.bgm_zombietown_theme", "caption.bgm_night_wind", "caption.side.AHEAD", "caption.side.BEHIND",
    "caption.side.LEFT", "caption.side.RIGHT",
    "ad.interstitial", "ad.consent", "ad.accept", "ad.decline", "ad.rewardIn", "ad.banner",
    };
    return keys;
}

std::string ObjectiveKey(int level, int objective) {
    char key[48];
    // %02d pads to two digits and does not cut longer numbers: level 7 gives 07, level 100 gives
    // 100. The longest two ints make 41 characters, which fit in 48 with the end mark.
    std::snprintf(key, sizeof key, "levels.%02d.objectives.%d", level, objective);
    return key;
}

std::string LevelTitleKey(int level) {
    char key[32];
    std::snprintf(key, sizeof key, "levels.%02d.title", level);
    return key;
}

std::string GunTextKey(size_t shopGun, const char* field) {
    return "guns.Gun" + std::to_string(shopGun) + "." + field;
}

platform::TextTable ReadTextFile(const platform::data::JsonValue& root, const std::string& file,
                                 const std::string& language, const GameData& data,
                                 const platform::TextTable& english, platform::data::Problems& problems) {
    Fields f(root, file, problems, "the file");
    platform::TextTable table;
    // The keys a language may hold, each with its English words (none yet while English is read).
    std::vector<std::pair<std::string, std::string>> known;
    // For another language, a key the English table lacks still goes in, with empty English words;
    // a {value} in its translation is then reported.
    for (const std::string& key : TextKeys()) {
        const auto it = english.find(key);
        known.emplace_back(key, it == english.end() ? std::string() : it->second);
    }
    const bool isEnglish = language == "en";
    if (!isEnglish) {
        // A file with problems has no words to judge against: every key it could have is taken unjudged.
        constexpr int kMostObjectives = 10, kShopGuns = 8;
        for (size_t level = 0; level < data.levels.size(); ++level) {
            // Levels are stored from 0 and named from 1, so levels[0] gives "levels.01.title".
            known.emplace_back(LevelTitleKey(static_cast<int>(level + 1)), data.levels[level].title);
            const std::vector<std::string>& said = data.levels[level].instructions;
            // A level with three instructions allows objectives 1 to 3, and a fourth is not on the
            // list. A level with no instructions allows 1 to 10, unjudged.
            for (size_t k = 0; k < (said.empty() ? kMostObjectives : said.size()); ++k)
                known.emplace_back(ObjectiveKey(static_cast<int>(level + 1), static_cast<int>(k + 1)),
                                   said.empty() ? kUnjudged : said[k]);
        }
        // A weapon counts as a shop gun when it has a shop title, the same test as in ShopGuns,
        // made here on the data passed in.
        std::vector<const WeaponRow*> shop;
        for (const WeaponRow& gun : data.weapons)
            if (!gun.shop.title.empty()) shop.push_back(&gun);
        for (size_t n = 0; n < kShopGuns; ++n) {
            // With any other count than eight, position n may belong to another gun, so none of
            // the eight is judged, not even those that were read.
            const bool read = shop.size() == kShopGuns;
            known.emplace_back(GunTextKey(n, "title"), read ? shop[n]->shop.title : kUnjudged);
            known.emplace_back(GunTextKey(n, "info"), read ? shop[n]->shop.info : kUnjudged);
        }
    }
    for (const auto& [key, englishWords] : known) {
        if (!isEnglish && !f.Has(key)) continue;  // shown in English
        // English is asked for with no fallback, since it has nothing to fall back on; another
        // language gets here with the key present and has empty words as its fallback.
        std::string words = isEnglish ? f.Text(key, kTextBytes) : f.Text(key, kTextBytes, std::string());
        if (!isEnglish && englishWords != kUnjudged) CheckValueNames(f, key, words, englishWords);
        table.emplace(key, std::move(words));
    }
    // Comes after the loop: f was not given the list of keys, so it can know them just from the
    // calls made on it above.
    f.NoOthers();
    return table;
}

}  // namespace content
