/*
 * Runs the game from text commands, one a line, and writes what happens as lines of text. Execute
 * trims a line and takes off its verb, Dispatch finds the row for it and checks the words, and the
 * row's function acts on the engine. Frames advance only through RunFrames and StepFrame, so the
 * game stands still between commands. Answers start with "=", refusals with "!", and log lines,
 * events and scene switches come in through listeners that live as long as the console. The table
 * joins built-in rows with rows added by other subsystems, which are shared by the whole process.
 */
#include "app/Console.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <streambuf>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/WindowActions.h"
#include "platform/device/Device.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Events.h"
#include "platform/engine/LiveState.h"
#include "platform/engine/Operations.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Widgets.h"
#include "platform/input/Input.h"
#include "platform/notify/NotificationToast.h"
#include "platform/prefs/Preferences.h"
#include "platform/present/ModalStack.h"

namespace app {
namespace {

// The most frames one `frames` or `wait` runs.
constexpr int64_t kMaxFramesPerCommand = 100'000'000;

// Rows the subsystems added, in the order they were added.
std::vector<ConsoleCommand>& AddedCommands() {
    // Made on first use, so registration works however early it is called.
    static std::vector<ConsoleCommand> commands;
    return commands;
}

// One event a line: a newline inside a text would break the protocol.
std::string OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// The whole word must be a number: "12a", "+5", an empty word and a value beyond 64 bits all give
// nothing.
std::optional<long long> ParseInteger(const std::string& word) {
    long long value = 0;
    const char* end = word.data() + word.size();
    auto res = std::from_chars(word.data(), end, value);
    if (res.ec != std::errc() || res.ptr != end || word.empty()) return std::nullopt;
    return value;
}

// Takes whole numbers as well as fractions and exponents, but refuses "inf" and "nan", which
// from_chars would accept.
std::optional<double> ParseDecimal(const std::string& word) {
    double value = 0;
    const char* end = word.data() + word.size();
    auto res = std::from_chars(word.data(), end, value);
    if (res.ec != std::errc() || res.ptr != end || word.empty() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Integers, decimals, true/false or "quoted text".
std::optional<engine::OpValue> ParseValue(const std::string& word) {
    if (word == "true") return engine::OpValue(true);
    if (word == "false") return engine::OpValue(false);
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
        std::string text;
        for (size_t i = 1; i + 1 < word.size(); ++i) {
            // A backslash is dropped and the character after it taken as it stands, so \" gives a
            // quote and \n gives the letter n. The bound keeps the closing quote from being taken
            // as an escaped character.
            if (word[i] == '\\' && i + 2 < word.size()) ++i;
            text += word[i];
        }
        return engine::OpValue(std::move(text));
    }
    // Integers are tried first, so 5 is an integer and 5.0 a decimal. Only a word with a point or
    // an exponent goes on to the decimal parser; a whole number too large for 64 bits is therefore
    // refused rather than rounded.
    if (auto i = ParseInteger(word)) return engine::OpValue(*i);
    if (word.find_first_of(".eE") != std::string::npos)
        if (auto d = ParseDecimal(word)) return engine::OpValue(*d);
    return std::nullopt;
}

// The visitor has one overload for each kind of value, and an empty value becomes JSON null.
nlohmann::ordered_json ToJson(const engine::FieldValue& v) {
    struct {
        nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
        nlohmann::ordered_json operator()(bool b) const { return b; }
        nlohmann::ordered_json operator()(long long i) const { return i; }
        nlohmann::ordered_json operator()(double d) const { return d; }
        nlohmann::ordered_json operator()(const std::string& s) const { return s; }
    } convert;
    return std::visit(convert, v);
}

// An active object wins over an inactive one of the same name wherever it stands in the list;
// failing that, the first inactive one is returned.
engine::SceneObject* FindAnyByName(const std::string& name) {
    engine::SceneObject* inactive = nullptr;
    for (engine::SceneObject* o : engine::Engine::Objects()) {
        if (o->name != name) continue;
        if (o->activeInTree()) return o;
        if (!inactive) inactive = o;
    }
    return inactive;
}

}  // namespace

// Quoted words keep their quotes and backslashes, so that ParseValue can still tell the text "5"
// from the number 5. For example, a "b c" gives two words, the second with its quotes. Nothing is
// returned when a quote is left open, while an empty line gives an empty list.
std::optional<std::vector<std::string>> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            word += line[i++];
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                word += c;
                // The character after a backslash is taken along at once, so an escaped quote does
                // not end the word.
                if (c == '\\' && i < line.size()) {
                    word += line[i++];
                    continue;
                }
                if (c == '"') {
                    closed = true;
                    break;
                }
            }
            if (!closed) return std::nullopt;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

// Reads byte by byte to bound the memory a line can take. With a limit of 4, "abcdef" stores
// "abcd", drops the rest and reports TooLong. The line is still consumed up to its newline, so the
// next call starts on a fresh line.
LineRead ReadLine(std::istream& in, std::string& line, std::size_t maxBytes) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return LineRead::End;
    bool any = false, tooLong = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline still counts as a line; End is reported only when not
            // one byte was left.
            if (!any) return LineRead::End;
            break;
        }
        // Set before the newline check, so an empty line is not mistaken for the end of the input.
        any = true;
        if (c == '\n') break;
        if (line.size() < maxBytes)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    if (!tooLong) return LineRead::Line;
    // A cut line is not handed out, as its beginning could pass for a complete command; its memory
    // is given back too.
    line.clear();
    line.shrink_to_fit();
    return LineRead::TooLong;
}

bool ArgShape::Fits(size_t words) const {
    switch (kind) {
        case Kind::Exactly:
            return words == count;
        case Kind::AtLeast:
            return words >= count;
        case Kind::Ignored:
            return true;
    }
    return false;
}

// Adding a verb again replaces its row in place, so registering twice leaves no duplicate and
// keeps the order. A built-in row of the same verb still takes precedence in Find.
void Console::AddCommand(ConsoleCommand command) {
    auto& added = AddedCommands();
    for (ConsoleCommand& row : added)
        if (row.verb == command.verb) {
            row = std::move(command);
            return;
        }
    added.push_back(std::move(command));
}

const std::vector<ConsoleCommand>& Console::BuiltInRows() {
    static const std::vector<ConsoleCommand> rows = BuiltIn();
    return rows;
}

// The pointer refers to a row in the table itself, and adding commands can make it dangle, so it
// should not be kept.
const ConsoleCommand* Console::Find(const std::string& verb) {
    // The console's own rows come first, as in Commands().
    for (const ConsoleCommand& row : BuiltInRows())
        if (row.verb == verb) return &row;
    for (const ConsoleCommand& row : AddedCommands())
        if (row.verb == verb) return &row;
    return nullptr;
}

// Gives a copy to list from, leaving out added rows that a built-in verb hides.
std::vector<ConsoleCommand> Console::Commands() {
    std::vector<ConsoleCommand> all = BuiltInRows();
    for (const ConsoleCommand& row : AddedCommands())
        if (std::none_of(all.begin(), all.end(), [&](const ConsoleCommand& c) { return c.verb == row.verb; }))
            all.push_back(row);
    return all;
}

void Console::RefuseUsage(const std::string& verb) {
    for (const ConsoleCommand& row : Commands())
        if (row.verb == verb) return Refuse("usage: " + row.usage);
    Refuse("unknown command " + verb);
}

// The order matters. State left from an earlier console is reset before anything is set, and the
// seed is in place before the scene loads. The listeners are attached ahead of the steps they
// report on, so that the transcript includes what happens during startup. Player data is opened
// before the scene that may read it.
Console::Console(const ConsoleOptions& options, std::ostream& out) : out_(out), options_(options) {
    engine::ProcessState::ResetAll();
    engine::Random::Seed(options.seed);
    Emit("seed " + std::to_string(options.seed));
    // This and the two listeners below capture this, so the console must stay at one address and
    // the destructor must remove them.
    logSink_ = engine::Debug::AddSink([this](engine::LogLevel level, std::string_view text) {
        Emit("log " + std::string(engine::LogLevelName(level)) + " " + OneLine(text));
    });
    eventListener_ = engine::Events::AddListener([this](std::string_view kind, std::string_view detail) {
        Emit("event " + std::string(kind) + (detail.empty() ? "" : " " + OneLine(detail)));
    });
    engine::Engine::SetFixedStep(options.dt);
    platform::Device::SetPlatform(options.android ? platform::PlatformKind::Android : platform::PlatformKind::Desktop);
    platform::Device::SetSystemHandOff(options.systemHandOff);
    OpenPlayerData(options.dataDir);
    sceneListener_ = engine::Engine::AddSceneListener([this](const std::string& name) { Emit("scene " + name); });
    engine::Engine::LoadScene(options.scene);
    platform::NotificationToast::Place();
}

// Without these removals a later log line or event would call into a destroyed console.
Console::~Console() {
    engine::Debug::RemoveSink(logSink_);
    engine::Events::RemoveListener(eventListener_);
    engine::Engine::RemoveSceneListener(sceneListener_);
}

void Console::Emit(const std::string& line) {
    out_ << line << '\n';
    out_.flush();  // another program may be reading us through a pipe, a line at a time
}

void Console::Answer(const std::string& value) { Emit("= " + OneLine(value)); }
// Counts the refusal as well as printing it, so failures can be told from the count alone.
void Console::Refuse(const std::string& why) {
    ++refusals_;
    Emit("! " + OneLine(why));
}

void Console::StepFrame() {
    // The shared input is edited in place, so values set here are the ones Step sees.
    platform::InputFrame& in = platform::Input::Edit();
    if (backKeyNext_ || confirmNext_) {
        // As the window's Escape and Enter: the top dialog's buttons, a pause in play, the back key in the menus.
        in.pause = backKeyNext_;
        in.confirm = confirmNext_;
        ApplyWindowActions(in);
        // ApplyWindowActions has already acted on these two, so they are cleared before the step
        // and cannot count a second time.
        in.pause = in.confirm = false;
    }
    // Each key request serves one frame; the next frame starts without it.
    backKeyNext_ = confirmNext_ = false;
    engine::Engine::Step();
    // The back key stays set through the step and is dropped after it, so a press lasts a single
    // frame.
    in.backKey = false;
}

void Console::RunFrames(int64_t count) {
    // Checked before each frame, so a large count ends early once the game asks to quit.
    for (int64_t i = 0; i < count && !platform::Device::QuitRequested(); ++i) StepFrame();
}

// Returns whether the run should go on. Blank lines and those starting with # do nothing and
// return true.
bool Console::Execute(const std::string& line) {
    // The carriage return is trimmed too, for input with Windows line ends: "  frames 10\r" gives
    // the verb "frames" and the rest "10".
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') return true;
    size_t end = line.find_last_not_of(" \t\r");
    std::string trimmed = line.substr(start, end - start + 1);
    size_t space = trimmed.find_first_of(" \t");
    // Without a space the position is npos, and substr then takes the whole text as the verb.
    std::string verb = trimmed.substr(0, space);
    std::string rest = space == std::string::npos ? "" : trimmed.substr(space + 1);
    Dispatch(verb, rest);
    // The quit command, or the game itself asked to end (its exit button).
    return !quitting_ && !platform::Device::QuitRequested();
}

void Console::Dispatch(const std::string& verb, const std::string& rest) {
    // Looked up in place (a copy of the whole table a line cost more than most
    // commands); the call runs a copy of the row's function, which stays whole
    // even if the command adds rows to the table.
    const ConsoleCommand* row = Find(verb);
    // Runs before the words are split, so quit works even when followed by an unclosed quote.
    if (row && row->args.kind == ArgShape::Kind::Ignored) return std::function(row->run)(*this, {});
    auto split = SplitWords(rest);
    if (!split) return Refuse("unclosed quote");
    if (!row) return Refuse("unknown command " + verb);
    // Row functions index their words without checking, relying on this test of the count.
    if (!row->args.Fits(split->size())) return Refuse("usage: " + row->usage);
    std::function(row->run)(*this, *split);
}

// The console's own commands, in the order `help` lists them.
std::vector<ConsoleCommand> Console::BuiltIn() {
    using Args = const std::vector<std::string>&;
    using K = ArgShape::Kind;
    return {
        {"frames", {K::Exactly, 1}, "frames N", "run N frames at the fixed step",
         [](Console& c, Args args) {
             auto n = ParseInteger(args[0]);
             if (!n || *n < 0 || *n > kMaxFramesPerCommand)
                 return c.Refuse("frames needs a whole number from 0 to " + std::to_string(kMaxFramesPerCommand));
             c.RunFrames(*n);
         }},
        {"wait", {K::Exactly, 1}, "wait SECONDS", "run the frames that make up SECONDS of the fixed step",
         [](Console& c, Args args) {
             // Part frames are rounded up: at 1/60, 0.02 seconds is 1.2 frames and runs 2. The
             // small amount taken off absorbs rounding error, as a quotient a hair above 6 would
             // otherwise run 7 frames.
             auto s = ParseDecimal(args[0]);
             if (!s || *s < 0 || *s > 1.0e6) return c.Refuse("wait needs seconds from 0 to 1000000");
             // Bounded by the frames it runs as well: with a small --dt a million
             // seconds would be ten billion frames, hours of a blocked console.
             double frames = std::ceil(*s / engine::Engine::FixedStep() - 1e-9);
             if (frames > static_cast<double>(kMaxFramesPerCommand))
                 return c.Refuse("wait " + args[0] + " would run more than " + std::to_string(kMaxFramesPerCommand) +
                                 " frames at this step");
             c.RunFrames(static_cast<int64_t>(frames));
         }},
        {"tap", {K::Exactly, 1}, "tap NAME", "press the active button on object NAME",
         [](Console& c, Args args) {
             engine::SceneObject* o = engine::Engine::Find(args[0]);
             engine::Button* button = o ? o->GetComponent<engine::Button>() : nullptr;
             if (!button) return c.Refuse("no active button " + args[0]);
             // A finger cannot reach what a dialog, a panel or an ad covers.
             if (!present::ModalStack::TakesInput(o))
                 return c.Refuse(args[0] + " is covered by " + present::ModalStack::Top()->sceneObject()->name);
             // The press itself can fail, and its error then becomes the refusal.
             engine::OpResult r = button->Press();
             if (!r.ok) c.Refuse(r.error);
         }},
        {"call", {K::AtLeast, 1}, "call TYPE.OPERATION [ARG]...", "run a public operation by name",
         [](Console& c, Args args) {
             if (args[0].find('.') == std::string::npos) return c.RefuseUsage("call");
             // Every argument is parsed before the call, so one bad word means the operation is
             // not run at all.
             std::vector<engine::OpValue> values;
             for (size_t i = 1; i < args.size(); ++i) {
                 auto v = ParseValue(args[i]);
                 if (!v)
                     return c.Refuse("bad argument " + args[i] +
                                     " (integers, decimals, true/false or \"quoted text\")");
                 values.push_back(std::move(*v));
             }
             engine::OpResult r = engine::Operations::Call(args[0], values);
             if (!r.ok) return c.Refuse(r.error);
             // An operation that returns no value prints no answer line.
             if (r.value) c.Answer(engine::DescribeOpValue(*r.value));
         }},
        {"key", {K::Exactly, 1}, "key back|enter",
         "press the back key (as the window's Escape) or Enter during the next frame",
         [](Console& c, Args args) {
             // Only sets a flag, which StepFrame uses up. Two of these before the next frame still
             // make one press.
             if (args[0] == "back") c.backKeyNext_ = true;
             else if (args[0] == "enter") c.confirmNext_ = true;
             else c.Refuse("unknown key " + args[0]);
         }},
        {"scene", {K::Exactly, 0}, "scene", "the active scene's name",
         [](Console& c, Args) { c.Answer(engine::Engine::ActiveScene()); }},
        {"state", {K::Exactly, 0}, "state", "the live state as one JSON object",
         [](Console& c, Args) { c.Answer(c.StateJson()); }},
        {"text", {K::Exactly, 1}, "text NAME", "the text of the active text widget on object NAME",
         [](Console& c, Args args) {
             engine::SceneObject* o = engine::Engine::Find(args[0]);
             engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
             if (!t) return c.Refuse("no active text " + args[0]);
             c.Answer(t->text);
         }},
        {"active", {K::Exactly, 1}, "active NAME", "whether object NAME is active in its hierarchy",
         [](Console& c, Args args) {
             // Unlike tap and text, this has to find inactive objects too, or it could never
             // answer false.
             engine::SceneObject* o = FindAnyByName(args[0]);
             if (!o) return c.Refuse("no object " + args[0]);
             c.Answer(o->activeInTree() ? "true" : "false");
         }},
        {"pref", {K::Exactly, 1}, "pref KEY", "the stored preference KEY (0 when absent)",
         [](Console& c, Args args) { c.Answer(std::to_string(platform::Preferences::GetInt(args[0]))); }},
        {"setpref", {K::Exactly, 2}, "setpref KEY VALUE", "store a 32-bit integer preference",
         [](Console& c, Args args) {
             auto v = ParseInteger(args[1]);
             // Parsed as 64 bits and then checked, so 2147483648 is refused instead of wrapping to
             // a negative number.
             if (!v || *v < INT32_MIN || *v > INT32_MAX) return c.Refuse("setpref needs a 32-bit integer value");
             platform::Preferences::SetInt(args[0], static_cast<int32_t>(*v));
         }},
        {"set", {K::Exactly, 2}, "set SECTION.FIELD VALUE", "write a writable field of the live state (e.g. set PlayerController.hitPoints 5)",
         [](Console& c, Args args) {
             // Splits at the first dot: PlayerController.hitPoints gives the section
             // PlayerController and the field hitPoints.
             size_t dot = args[0].find('.');
             if (dot == std::string::npos) return c.RefuseUsage("set");
             // The word null is let through without a value and reaches LiveState::Set as an empty
             // text.
             std::optional<engine::OpValue> v = args[1] == "null" ? std::nullopt : ParseValue(args[1]);
             if (!v && args[1] != "null") return c.Refuse("bad value " + args[1]);
             auto err = engine::LiveState::Set(args[0].substr(0, dot), args[0].substr(dot + 1),
                                               v ? *v : engine::OpValue(std::string()));
             if (err) c.Refuse(*err);
         }},
        {"load", {K::Exactly, 1}, "load NAME", "switch to scene NAME at the end of the frame",
         [](Console& c, Args args) {
             // Checked here so that an unknown name is refused at once and the current scene
             // stays.
             if (!engine::Engine::HasScene(args[0])) return c.Refuse("unknown scene " + args[0]);
             engine::Engine::LoadScene(args[0]);
         }},
        {"help", {K::Exactly, 0}, "help", "every command with its usage, one a line",
         [](Console& c, Args) {
             for (const ConsoleCommand& row : Commands()) c.Answer(row.usage + " - " + row.about);
         }},
        {"quit", {K::Ignored, 0}, "quit", "end the run", [](Console& c, Args) { c.quitting_ = true; }},
    };
}

// Builds the object in a fixed order, general values first and then the sections as LiveState
// lists them, so two outputs can be compared as text.
std::string Console::StateJson() const {
    // Each object's members are a vector: room for all of them from the start,
    // so none is moved as it grows (a script asks for the state at every step).
    const std::vector<const engine::LiveSection*> sections = engine::LiveState::Sections();
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // The 7 stands for the members set just below; adding one there means raising it.
    j.get_ref<nlohmann::ordered_json::object_t&>().reserve(7 + sections.size());
    j["scene"] = engine::Engine::ActiveScene();
    j["frame"] = engine::Engine::Frame();
    j["time"] = engine::FloatForDisplay(engine::Time::time());
    j["realtime"] = engine::FloatForDisplay(engine::Time::realTime());
    j["timeScale"] = engine::FloatForDisplay(engine::Time::timeScale());
    j["audioPaused"] = engine::AudioListener::Paused();
    j["listenerVolume"] = engine::FloatForDisplay(engine::AudioListener::Volume());
    for (const engine::LiveSection* s : sections) {
        // An absent section keeps its key with the value null, and its fields are not read. A
        // section without a present function counts as present.
        if (s->present && !s->present()) {
            j[s->name] = nullptr;
            continue;
        }
        nlohmann::ordered_json section = nlohmann::ordered_json::object();
        section.get_ref<nlohmann::ordered_json::object_t&>().reserve(s->fields.size());
        for (const engine::LiveField& f : s->fields) section[f.name] = ToJson(f.get());
        j[s->name] = std::move(section);
    }
    // An indent of -1 keeps the output on one line, as the protocol needs. Invalid UTF-8 in a text
    // is replaced, where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app
