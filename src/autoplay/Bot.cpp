#include "autoplay/Bot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "autoplay/Finger.h"
#include "platform/engine/Time.h"

namespace autoplay {

namespace {

// A whole number at the start of a caption ("12", "350$"), after a leading "$" ("$500").
std::optional<int> NumberIn(std::string_view text) {
    if (!text.empty() && text.front() == '$') text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

bool IsWholeNumber(std::string_view text) {
    auto n = NumberIn(text);
    return n && std::to_string(*n) == text;
}

}  // namespace

Bot::Bot(const Options& options, uint32_t seed, Say say)
    : options_(options), dice_(seed), say_(std::move(say)), fighter_(dice_) {}

void Bot::BeforeFrame(platform::InputFrame& in, float realStep) {
    in.moveX = in.moveY = in.lookX = in.lookY = 0;
    in.fire = in.reload = false;
    in.weaponStep = 0;
    if (finished_) return;
    sinceLook_ += realStep;
    pauseLeft_ -= realStep;
    if (place_ != Place::Level) idleFor_ += realStep;
    if (idleFor_ > options_.patience) return Finish("nothing to do on this screen for " +
                                                    std::to_string(static_cast<int>(options_.patience)) + " seconds");
    if (frame_++ % kLookEvery == 0) {
        ScreenView::Look(screen_, Fighter::Eye());
        Think();
        if (place_ == Place::Level) fighter_.See(screen_, sinceLook_);
        sinceLook_ = 0;
    }
    if (place_ == Place::Level && !finished_) fighter_.Drive(in, realStep);
}

void Bot::Enter(Place place) {
    if (place == place_) return;
    place_ = place;
    idleFor_ = 0;
    pauseLeft_ = std::max(pauseLeft_, dice_.Between(0.3f, 0.6f));  // a moment to take in a new screen
    levelChosen_ = false;
    nextPageShut_ = false;
    shopStep_ = ShopStep::Rewind;
    shopAt_ = 0;
    guns_.clear();
    shopGoal_ = -1;
}

void Bot::Finish(const std::string& why) {
    finished_ = true;
    say_("autoplay end: " + why);
}

bool Bot::Tap(std::string_view caption) {
    const SeenWidget* button = screen_.Button(caption);
    if (!button) return false;
    if (pauseLeft_ > 0) return true;  // seen, and about to be tapped
    const Finger::Result r =
        Finger::TapOn(screen_, *button, [&] { say_("autoplay tap " + std::string(caption)); });
    if (r == Finger::Result::Greyed) {
        // It looked pressable and did nothing: wait a while before trying again.
        say_("autoplay nothing happened");
        pauseLeft_ = dice_.Between(4.0f, 6.0f);
        return false;
    }
    if (r != Finger::Result::Pressed) return false;
    pauseLeft_ = dice_.Between(0.3f, 0.8f);
    idleFor_ = 0;
    // The screen may be gone now: nothing more is read from it until the next look.
    screen_.widgets.clear();
    screen_.shapes.clear();
    return true;
}

Bot::Place Bot::Recognise() const {
    // By what a person reads first: a dialog's title over whatever is beneath it, then the screen's own.
    const Screen& s = screen_;
    if (s.Shows("LEVEL COMPLETE") || s.Shows("THE TOWN IS SAFE") || s.Shows("LEVEL FAILED")) return Place::Result;
    if (s.Shows("PAUSED") || s.Shows("LEAVE THE LEVEL?")) return Place::Dialog;
    if (s.Button("II")) return Place::Level;
    if (s.Shows("MISSION BRIEFING")) return Place::Briefing;
    if (s.Shows("GUN SHOP")) return Place::Shop;
    if (s.Shows("CHOOSE A LEVEL")) return Place::Map;
    if (s.Shows("ZOMBIE TOWN") && s.Button("PLAY")) return Place::Menu;
    return Place::Unknown;  // the splash, a loading screen
}

void Bot::Think() {
    // Ad layer panels come over any screen: the consent first, then an interstitial's close.
    if (screen_.Shows("ACCEPT") && Tap("ACCEPT")) return;
    if (screen_.Shows("ADVERTISEMENT") && Tap("X")) return;

    const Place place = Recognise();
    if (place == Place::Unknown) return;
    Enter(place);
    switch (place) {
        case Place::Result:
            return Result(!screen_.Shows("LEVEL FAILED"));
        case Place::Dialog:
            if (!Tap("RESUME")) Tap("NO");
            return;
        case Place::Level:
            if (!inAttempt_) StartAttempt();
            if (screen_.Shows("KILL EVERY ZOMBIE") && Tap("FIGHT")) return;
            Tap("GOT IT");  // a tutorial's panel, read and put away
            return;
        case Place::Briefing:
            Tap("SKIP");
            return;
        case Place::Shop:
            if (screen_.Shows("GUN PURCHASED")) return void(Tap("OK"));
            if (screen_.Shows("NOT ENOUGH COINS")) return void(Tap("CLOSE"));
            return Shop();
        case Place::Map:
            return Map();
        case Place::Menu:
            if (screen_.Shows("HOW TO PLAY")) return void(Tap("CLOSE"));
            if (screen_.Shows("DO YOU WANT TO EXIT?")) return void(Tap("NO"));
            Tap("PLAY");
            return;
        case Place::Unknown:
            return;
    }
}

void Bot::StartAttempt() {
    inAttempt_ = true;
    fighter_.Reset();
    attempt_ = LevelAttempt{};
    attempt_.level = chosenLevel_;
    attemptStart_ = engine::Time::time();  // the table's clock only; nothing the bot decides reads it
    coinsAtStart_ = ReadCoins();
    say_("autoplay level " + std::to_string(chosenLevel_) + " try " + std::to_string(triesAtLevel_ + 1));
}

int Bot::ReadCoins() const {
    // The balance in the HUD's top right corner: "350$".
    for (const SeenWidget& w : screen_.widgets)
        if (w.kind == SeenWidget::Kind::Text && w.rect.y < 100 && w.rect.x > 900 && !w.text.empty() &&
            w.text.back() == '$')
            if (auto n = NumberIn(w.text)) return *n;
    return 0;
}

int Bot::ReadRow(std::string_view caption) const {
    // A result dialog's row: the caption on the left, its number on the same line to the right.
    for (const SeenWidget& c : screen_.widgets) {
        if (c.kind != SeenWidget::Kind::Text || c.text != caption) continue;
        for (const SeenWidget& w : screen_.widgets)
            if (w.kind == SeenWidget::Kind::Text && std::abs(w.rect.y - c.rect.y) < 1 && w.rect.x > c.rect.x)
                if (auto n = NumberIn(w.text)) return *n;
    }
    return -1;
}

void Bot::Result(bool won) {
    if (inAttempt_) {
        inAttempt_ = false;
        attempt_.won = won;
        attempt_.gameSeconds = engine::Time::time() - attemptStart_;
        attempt_.kills = ReadRow("KILLS");
        attempt_.headShots = ReadRow("HEAD-SHOTS");
        attempt_.coins = ReadCoins() - coinsAtStart_;
        attempt_.lowestHealth = static_cast<int>(std::lround(fighter_.lowest() * 100));
        board_.Add(attempt_);
        say_("autoplay level " + std::to_string(attempt_.level) + (won ? " won" : " lost"));
        if (won) triesAtLevel_ = 0;
        else ++triesAtLevel_;
        if (board_.Won() >= options_.levels) return Finish("every level asked for was won");
        if (!won && triesAtLevel_ >= options_.triesPerLevel)
            return Finish("level " + std::to_string(attempt_.level) + " lost " + std::to_string(triesAtLevel_) +
                          " times");
        pauseLeft_ = dice_.Between(1.0f, 2.0f);  // a look at the score first
    }
    Tap(won ? "HOME" : "RETRY");
}

void Bot::Map() {
    if (levelChosen_) {
        Tap("PLAY");
        return;
    }
    const SeenWidget* highestOpen = nullptr;
    int highestOpenNumber = 0, highestShown = 0;
    for (const SeenWidget& w : screen_.widgets) {
        if (w.kind != SeenWidget::Kind::Button || !IsWholeNumber(w.text)) continue;
        const int n = *NumberIn(w.text);
        highestShown = std::max(highestShown, n);
        if (w.interactable && n > highestOpenNumber) {
            highestOpen = &w;
            highestOpenNumber = n;
        }
    }
    // Every level on this page open: the next page may hold a higher one, unless it was seen shut.
    if (screen_.Button(">") && highestOpen && highestOpenNumber == highestShown && !nextPageShut_)
        return void(Tap(">"));
    if (!highestOpen) {
        if (Tap("<")) nextPageShut_ = true;
        return;
    }
    if (pauseLeft_ > 0) return;
    const auto say = [&] { say_("autoplay tap level " + std::to_string(highestOpenNumber)); };
    if (Finger::TapOn(screen_, *highestOpen, say) != Finger::Result::Pressed) return;
    if (highestOpenNumber != chosenLevel_) triesAtLevel_ = 0;
    chosenLevel_ = highestOpenNumber;
    levelChosen_ = true;
    pauseLeft_ = dice_.Between(0.3f, 0.8f);
}

void Bot::Shop() {
    if (pauseLeft_ > 0) return;
    // What the shop shows of the gun on display: its price under it, BUY or PLAY, PLAY greyed when locked.
    auto reading = [this] {
        GunEntry e;
        for (const SeenWidget& w : screen_.widgets)
            if (w.kind == SeenWidget::Kind::Text && w.rect.y > 200 && !w.text.empty() && w.text.front() == '$')
                e.price = NumberIn(w.text).value_or(0);
        const SeenWidget* play = screen_.Button("PLAY");
        e.owned = play && !screen_.Button("BUY");
        e.playable = e.owned && play->interactable;
        return e;
    };
    if (shopStep_ == ShopStep::Rewind) {
        if (Tap("<")) return;
        shopAt_ = 0;
        guns_.clear();
        shopStep_ = ShopStep::Survey;
    }
    if (shopStep_ == ShopStep::Survey) {
        if (static_cast<int>(guns_.size()) <= shopAt_) guns_.resize(static_cast<size_t>(shopAt_) + 1);
        guns_[static_cast<size_t>(shopAt_)] = reading();
        if (Tap(">")) {
            ++shopAt_;
            return;
        }
        shopStep_ = ShopStep::Go;
        shopGoal_ = -1;
    }
    int cash = 0;
    for (const SeenWidget& w : screen_.widgets)
        if (w.kind == SeenWidget::Kind::Text && w.rect.y < 100 && !w.text.empty() && w.text.front() == '$')
            cash = NumberIn(w.text).value_or(0);
    if (shopGoal_ < 0) {
        // The dearest gun that is ours and open, or that the balance pays for.
        for (size_t i = 0; i < guns_.size(); ++i) {
            const GunEntry& g = guns_[i];
            const bool choice = g.playable || (!g.owned && g.price <= cash);
            if (choice && (shopGoal_ < 0 || g.price >= guns_[static_cast<size_t>(shopGoal_)].price))
                shopGoal_ = static_cast<int>(i);
        }
        if (shopGoal_ < 0) return Finish("no gun in the shop can be played");
    }
    if (shopAt_ > shopGoal_) {
        if (Tap("<")) --shopAt_;
        return;
    }
    if (shopAt_ < shopGoal_) {
        if (Tap(">")) ++shopAt_;
        return;
    }
    GunEntry& goal = guns_[static_cast<size_t>(shopGoal_)];
    goal = reading();
    if (goal.playable) return void(Tap("PLAY"));
    if (!goal.owned) return void(Tap("BUY"));
    shopGoal_ = -1;  // bought, but it needs a higher level: the next best one
}

}  // namespace autoplay
