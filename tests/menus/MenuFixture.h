#pragma once
// A test scene for one menu component: built from a few lines of the test's
// own, in a data folder of the test's own, with the log and the platform
// events caught.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Events.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"
#include "platform/storage/DataFolder.h"
#include "support/SceneQueries.h"
#include "support/TempFolder.h"

namespace menutest {

using engine::Engine;
using engine::SceneObject;

using testsupport::Active;
using testsupport::Named;

inline std::string TextOf(const std::string& name) {
    SceneObject* o = Named(name);
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "(no text " + name + ")";
}

// Presses the named button as a player would; false when it cannot be pressed.
inline bool Tap(const std::string& name) {
    SceneObject* o = Engine::Find(name);
    engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
    return b && b->Press().ok;
}

// Runs a step inside the next frame's Update pass, as a button pressed in play
// would: a scene load it asks for waits for the end of that frame.
class InFrame : public engine::Component {
public:
    std::function<void()> step;
    void Update() override {
        if (auto s = std::move(step)) s();
        step = nullptr;
    }
    static void Run(std::function<void()> s) {
        auto* runner = Engine::CreateObject("InFrame")->AddComponent<InFrame>();
        Engine::Step();  // the runner starts
        runner->step = std::move(s);
        Engine::Step();
    }
};

class MenuTest : public ::testing::Test {
protected:
    testsupport::TempFolder data;
    engine::LogCapture log;
    std::vector<std::string> events;  // "KIND DETAIL", in order
    int listener = -1;

    void SetUp() override {
        platform::DataFolder::SetOverride(data.Path());
        listener = engine::Events::AddListener([this](std::string_view kind, std::string_view detail) {
            events.push_back(std::string(kind) + (detail.empty() ? "" : " " + std::string(detail)));
        });
    }
    void TearDown() override { engine::Events::RemoveListener(listener); }

    // Builds the scene (its creation calls run); its first frame follows with the next Step.
    static void Build(std::function<void()> builder) {
        Engine::RegisterScene("MenuTestScene", std::move(builder));
        Engine::LoadScene("MenuTestScene");  // between frames: at once
    }
    // Builds it and runs its first frame.
    static void Open(std::function<void()> builder) {
        Build(std::move(builder));
        Engine::Step();
    }
    static void RunSeconds(double seconds) { Engine::RunFrames(static_cast<int>(seconds * 60 + 0.5)); }

    int Faults() const {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.level != engine::LogLevel::Info;
        return n;
    }
    int EventCount(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

}  // namespace menutest
