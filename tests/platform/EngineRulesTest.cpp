// The engine's timing rules, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Widgets.h"

using namespace engine;

namespace {

// Shared by all recorders, so the order of its lines is the order of the engine's calls across
// objects. It outlives a test, which is why the fixture clears it first.
std::vector<std::string> journal;

struct Recorder : Component {
    std::string label;
    explicit Recorder(std::string l) : label(std::move(l)) {}
    // Writes for example A1.Awake@0: label, method, and the frame in which the call came.
    void Note(const char* what) { journal.push_back(label + "." + what + "@" + std::to_string(Engine::Frame())); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Behaves like Recorder but is a type of its own, for tests that need two component types or a
// look-up by the base.
struct Other : Recorder {
    using Recorder::Recorder;
    void Update() override { Note("Update"); }
};

class EngineRules : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
};

// Writes through a pointer, so the string must live at least as long as the routine. Here it is a
// member of the component that runs it.
Routine AppendAB(std::string* text) {
    *text += 'a';
    co_await NextFrame();
    co_await WaitForSeconds(1.0);
    *text += 'b';
}

struct RoutineInStart : Component {
    std::string text;
    int bAt = -1;
    void Start() override { StartRoutine(AppendAB(&text)); }
    // Updates come before routines within a frame. A letter appended by the routine in frame 62 is
    // first seen by the Update of frame 63, hence the minus one.
    void Update() override {
        if (bAt < 0 && text == "ab") bAt = Engine::Frame() - 1;  // appended in the previous frame's routine phase
    }
};

// This and the next routine differ only in the clock they wait on. Each stores the frame in which
// it finished, so a caller's -1 means it is still waiting.
Routine WaitGame(int* doneAt, double s) {
    co_await WaitForSeconds(s);
    *doneAt = Engine::Frame();
}
Routine WaitReal(int* doneAt, double s) {
    co_await WaitForSecondsRealtime(s);
    *doneAt = Engine::Frame();
}
// Waits before it counts: starting it adds nothing, and each frame it is resumed in adds one. It
// never ends by itself, so the count shows whether the engine still runs it.
Routine CountFrames(int* count) {
    for (;;) {
        co_await NextFrame();
        ++*count;
    }
}

// Has no behaviour; it gives routines an owner and look-ups something to find.
struct Host : Component {};

}  // namespace

TEST_F(EngineRules, FreshSceneWakesEverythingBeforeAnyStart) {
    Engine::RegisterScene("Fresh", [] {
        SceneObject* a = Engine::CreateObject("A");
        a->AddComponent<Recorder>("A1");
        a->AddComponent<Other>("A2");
        Engine::CreateObject("B")->AddComponent<Recorder>("B1");
    });
    Engine::LoadScene("Fresh");
    // Outside a frame LoadScene builds the scene at once, so the calls carry frame 0. Each
    // component gets Awake and OnEnable together, in the order of creation.
    EXPECT_EQ(journal, (std::vector<std::string>{"A1.Awake@0", "A1.OnEnable@0", "A2.Awake@0", "A2.OnEnable@0",
                                                 "B1.Awake@0", "B1.OnEnable@0"}));
    journal.clear();
    Engine::Step();
    ASSERT_EQ(journal.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 3),
              (std::vector<std::string>{"A1.Start@1", "A2.Start@1", "B1.Start@1"}));
    // Only the fact that the updates follow all three starts is checked here, not their order
    // among themselves.
    for (size_t i = 3; i < 6; ++i) EXPECT_NE(journal[i].find(".Update@1"), std::string::npos) << journal[i];
}

TEST_F(EngineRules, ObjectMadeActiveLaterWakesInsideSetActiveAndStartsNextFrame) {
    Engine::RegisterScene("Later", [] {
        SceneObject* b = Engine::CreateObject("B");
        b->AddComponent<Recorder>("B1");
        // Switched off while the scene is still being built, the object is never woken, so the
        // journal stays empty through two frames.
        b->SetActive(false);
    });
    Engine::LoadScene("Later");
    Engine::RunFrames(2);
    EXPECT_TRUE(journal.empty());
    Engine::Step();  // frame 3
    Engine::Find("B");
    SceneObject* b = nullptr;
    // Objects() also lists inactive objects, unlike Find, so the object is picked out by name.
    for (SceneObject* o : Engine::Objects())
        if (o->name == "B") b = o;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Engine::Find("B"), nullptr) << "inactive objects are not found";
    b->SetActive(true);
    // Both calls are already in the journal when SetActive returns. Start waits for frame 4 and
    // comes just before the first Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"B1.Awake@3", "B1.OnEnable@3"}));
    Engine::Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"B1.Awake@3", "B1.OnEnable@3", "B1.Start@4", "B1.Update@4"}));
}

TEST_F(EngineRules, ObjectCreatedDuringUpdateStartsOnTheNextFrame) {
    struct Spawner : Component {
        void Update() override {
            if (Engine::Frame() != 5) return;
            // The function builds the pattern that Clone copies. The journal holds a single
            // T1.Awake, so the pattern itself is not woken, only the copy.
            Engine::Clone(Template("T", [] {
                                    SceneObject* t = Engine::CreateObject("T");
                                    t->AddComponent<Recorder>("T1");
                                    return t;
                                }),
                                {}, {});
            // Standing after T1's Awake and OnEnable, this line shows that the copy is awake
            // before Clone returns.
            journal.push_back("copied@5");
        }
    };
    Engine::RegisterScene("Spawn", [] { Engine::CreateObject("B")->AddComponent<Spawner>(); });
    Engine::LoadScene("Spawn");
    Engine::RunFrames(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"T1.Awake@5", "T1.OnEnable@5", "copied@5", "T1.Start@6",
                                                 "T1.Update@6"}));
}

// Start runs in frame 1 and appends the a at once. NextFrame resumes in frame 2, and one second is
// 60 steps, so the b comes in frame 62.
TEST_F(EngineRules, RoutineRunsToItsFirstWaitAtOnceAndResumesOneFramePlusOneSecondLater) {
    Engine::RegisterScene("R", [] { Engine::CreateObject("R")->AddComponent<RoutineInStart>(); });
    Engine::LoadScene("R");
    Engine::Step();
    auto* r = Engine::FindFirst<RoutineInStart>();
    EXPECT_EQ(r->text, "a");
    Engine::RunFrames(60);  // frame 61
    EXPECT_EQ(r->text, "a");
    Engine::Step();  // frame 62: t(62) - t(2) = 1 s
    EXPECT_EQ(r->text, "ab");
    Engine::Step();
    EXPECT_EQ(r->bAt, 62);
}

TEST_F(EngineRules, GameTimeWaitsStopAtTimeScaleZeroRealTimeWaitsDoNot) {
    Engine::RegisterScene("W", [] { Engine::CreateObject("H")->AddComponent<Host>(); });
    Engine::LoadScene("W");
    auto* host = Engine::FindFirst<Host>();
    int gameDone = -1, realDone = -1;
    // Both waits begin before the first frame, at time 0, and end after 0.5 s, which is 30 steps.
    // Only the clock differs.
    host->StartRoutine(WaitGame(&gameDone, 0.5));
    host->StartRoutine(WaitReal(&realDone, 0.5));
    Engine::SetTimeScale(0);
    Engine::RunFrames(300);
    EXPECT_EQ(gameDone, -1);
    EXPECT_EQ(realDone, 31);  // started before frame 1 at t = 0: due when t(k) = 30 steps
    Engine::SetTimeScale(1);
    Engine::RunFrames(30);
    // No game time passed in the 300 frames at scale 0. The 30 steps into frames 301 to 330 then
    // make up the whole half second.
    EXPECT_EQ(gameDone, 330);  // the step into frame 301 already runs at scale 1
}

TEST_F(EngineRules, RepeatingCallRunsAtOnceThenEveryPeriodUntilCancelled) {
    struct Ticker : Component {
        std::vector<int> frames;
        void Start() override {
            // The arguments after the call are the delay and the period, in seconds. With no delay
            // the first call comes in frame 1, and 60 steps per second put the next ones at 61 and
            // 121.
            Repeat([this] { frames.push_back(Engine::Frame()); }, 0, 1.0);
        }
    };
    Engine::RegisterScene("T", [] { Engine::CreateObject("T")->AddComponent<Ticker>(); });
    Engine::LoadScene("T");
    Engine::RunFrames(121);
    auto* t = Engine::FindFirst<Ticker>();
    EXPECT_EQ(t->frames, (std::vector<int>{1, 61, 121}));
    Engine::SetTimeScale(0);
    Engine::RunFrames(200);
    EXPECT_EQ(t->frames.size(), 3u) << "time scale 0 holds the call";
    Engine::SetTimeScale(1);
    Engine::RunFrames(60);
    // Frames 122 to 321 were held, so the period that began at 121 still had its full 60 steps to
    // go: 321 + 60 = 381.
    EXPECT_EQ(t->frames.back(), 381);
    t->CancelCalls();
    Engine::RunFrames(200);
    EXPECT_EQ(t->frames.back(), 381);
}

TEST_F(EngineRules, DestroyedObjectReadsNullFromTheNextFrameAndItsRoutinesNeverRunAgain) {
    Engine::RegisterScene("D", [] {
        SceneObject* x = Engine::CreateObject("X");
        x->AddComponent<Recorder>("X1");
        Engine::CreateObject("Child", x)->AddComponent<Recorder>("C1");
    });
    Engine::LoadScene("D");
    Engine::RunFrames(6);
    SceneObject* x = Engine::Find("X");
    // The plain pointer x must not be used once the object is gone. The two references can still
    // be asked, as they read null by then.
    Ref<SceneObject> ref(x);
    Ref<Recorder> childRec(Engine::Find("Child")->GetComponent<Recorder>());
    int count = 0;
    x->GetComponent<Recorder>()->StartRoutine(CountFrames(&count));
    journal.clear();
    struct Killer : Component {
        Ref<SceneObject> target;
        bool sawAfterDestroy = false;
        void Update() override {
            if (Engine::Frame() == 7 && target) {
                Engine::Destroy(target.Get());
                // Destroy only marks the object: for the rest of this Update it is still found and
                // the reference still holds.
                sawAfterDestroy = Engine::Find("X") != nullptr && static_cast<bool>(target);
            }
        }
    };
    auto* killer = Engine::CreateObject("K")->AddComponent<Killer>();
    killer->target = ref;
    Engine::Step();  // frame 7: the killer starts and destroys X
    EXPECT_TRUE(killer->sawAfterDestroy);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRec) << "children go with their parent";
    // Whether the counter still ran in frame 7 is left open; what counts is that it does not grow
    // afterwards.
    int countAtDeath = count;
    Engine::RunFrames(10);
    EXPECT_EQ(count, countAtDeath);
    // Parent and child are both told of their end within frame 7, not a frame later.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "X1.OnDestroy@7"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "C1.OnDestroy@7"), journal.end());
}

// Both counters reach 3 together. The one on the deactivated object stays there even after the
// object is active again, since its routine was dropped rather than paused. The one on the
// disabled component runs through all nine frames.
TEST_F(EngineRules, DeactivatingStopsRoutinesForGoodDisablingDoesNot) {
    Engine::RegisterScene("S", [] {
        Engine::CreateObject("A")->AddComponent<Host>();
        Engine::CreateObject("B")->AddComponent<Host>();
    });
    Engine::LoadScene("S");
    Engine::Step();
    auto* a = Engine::Find("A")->GetComponent<Host>();
    auto* b = Engine::Find("B")->GetComponent<Host>();
    int aCount = 0, bCount = 0;
    a->StartRoutine(CountFrames(&aCount));
    b->StartRoutine(CountFrames(&bCount));
    Engine::RunFrames(3);
    a->sceneObject()->SetActive(false);
    b->SetEnabled(false);
    Engine::RunFrames(3);
    a->sceneObject()->SetActive(true);
    Engine::RunFrames(3);
    EXPECT_EQ(aCount, 3);
    EXPECT_EQ(bCount, 9);
}

TEST_F(EngineRules, PlainLoadSwitchesAtTheEndOfTheFrameAndKeepsSurvivors) {
    Engine::RegisterScene("One", [] {
        Engine::CreateObject("Keep")->AddComponent<Recorder>("K");
        Engine::CreateObject("Drop")->AddComponent<Recorder>("D");
    });
    Engine::RegisterScene("Two", [] { Engine::CreateObject("New")->AddComponent<Recorder>("N"); });
    std::vector<std::string> switches;
    Engine::AddSceneListener([&](const std::string& s) { switches.push_back(s + "@" + std::to_string(Engine::Frame())); });
    Engine::LoadScene("One");
    Engine::KeepAcrossScenes(Engine::Find("Keep"));
    Engine::RunFrames(8);
    struct Loader : Component {
        bool stillOldAfterRequest = false;
        void Update() override {
            if (Engine::Frame() != 9) return;
            Engine::LoadScene("Two");
            // Read right after the request: the old scene is still active and its objects can
            // still be found, because the switch waits for the end of the frame.
            stillOldAfterRequest = Engine::ActiveScene() == "One" && Engine::Find("Drop") != nullptr;
        }
    };
    auto* loader = Engine::Find("Keep")->AddComponent<Loader>();
    journal.clear();
    Engine::Step();  // frame 9: the loader starts, requests the load, the rest of the frame runs
    EXPECT_TRUE(loader->stillOldAfterRequest);
    EXPECT_EQ(Engine::ActiveScene(), "Two");
    EXPECT_NE(Engine::Find("Keep"), nullptr);
    EXPECT_EQ(Engine::Find("Drop"), nullptr);
    EXPECT_NE(Engine::Find("New"), nullptr);
    EXPECT_EQ(switches.back(), "Two@9");
    auto dropDestroyed = std::find(journal.begin(), journal.end(), "D.OnDestroy@9");
    auto newAwake = std::find(journal.begin(), journal.end(), "N.Awake@9");
    ASSERT_NE(dropDestroyed, journal.end());
    ASSERT_NE(newAwake, journal.end());
    // Compares positions in the journal. Both entries carry frame 9, so the frame number alone
    // could not show which came first.
    EXPECT_LT(dropDestroyed, newAwake) << "the old scene goes before the new one is built";
    Engine::Step();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "N.Start@10"), journal.end());
}

TEST_F(EngineRules, AsyncLoadReportsRisingProgressThenNinetyThenSwitches) {
    Engine::RegisterScene("From", [] { Engine::CreateObject("Old"); });
    Engine::RegisterScene("To", [] { Engine::CreateObject("Fresh"); });
    Engine::LoadScene("From");
    Engine::RunFrames(8);
    struct Requester : Component {
        std::shared_ptr<SceneLoading> op;
        std::vector<float> seen;
        void Update() override {
            if (!op) op = Engine::LoadSceneInBackground("To");
            seen.push_back(op->progress());
        }
    };
    auto* requester = Engine::Find("Old")->AddComponent<Requester>();
    // The requester must outlive the switch, as its record is read afterwards through a plain
    // pointer.
    Engine::KeepAcrossScenes(requester->sceneObject());
    // The limit of 20 frames makes a load that never finishes fail the test instead of hanging it.
    for (int i = 0; i < 20 && Engine::ActiveScene() == "From"; ++i) Engine::Step();
    ASSERT_EQ(Engine::ActiveScene(), "To");
    // Progress climbs to 0.9 in four equal steps of 0.225, one per frame, and the scene switches
    // at the end of the frame that saw 0.9. A value of 1 is never seen by an Update before the
    // switch.
    EXPECT_EQ(requester->seen, (std::vector<float>{0.0f, 0.225f, 0.45f, 0.675f, 0.9f}));
    EXPECT_TRUE(requester->op->isDone());
}

TEST_F(EngineRules, ALoadWhilePendingIsIgnoredAndAButtonWithoutItsOperationIsNamed) {
    Engine::RegisterScene("Here", [] {
        // The missing operation is reported while the scene loads, without a press. The second
        // button has none, so exactly one line is expected.
        Engine::CreateObject("Bound")->AddComponent<Button>()->operation = "Nowhere.Missing";
        Engine::CreateObject("Plain")->AddComponent<Button>();  // no operation: only its toggles
    });
    Engine::RegisterScene("There", [] {});
    std::vector<std::string> switches;
    const int listener = Engine::AddSceneListener([&switches](const std::string& s) { switches.push_back(s); });
    LogCapture log;
    Engine::LoadScene("Here");
    EXPECT_EQ(log.Count(LogLevel::Error, "Button Bound in scene Here is bound to the missing operation Nowhere.Missing"),
              1);
    EXPECT_EQ(log.Lines().size(), 1u);

    struct Presser : Component {
        std::shared_ptr<SceneLoading> follower;
        void Update() override {
            // The requests are made only once: the operation stored below stops every later Update
            // here.
            if (follower) return;
            EXPECT_TRUE(Engine::LoadScene("There"));
            EXPECT_FALSE(Engine::LoadScene("Here")) << "a second request while one is pending";
            // Instead of a new load this returns the pending one, so the caller gets the progress
            // of There although it asked for Here.
            follower = Engine::LoadSceneInBackground("Here");
        }
    };
    auto* presser = Engine::CreateObject("Presser")->AddComponent<Presser>();
    // There is an empty scene; without this the presser would vanish in the switch and could not
    // be read below.
    Engine::KeepAcrossScenes(presser->sceneObject());
    // More frames than the load needs, so a wrongly queued second load would have time to show up
    // as a third switch.
    Engine::RunFrames(10);
    EXPECT_EQ(switches, (std::vector<std::string>{"Here", "There"})) << "one switch, never a later one";
    EXPECT_EQ(presser->follower->sceneName, "There") << "the asynchronous caller follows the load that happens";
    EXPECT_TRUE(presser->follower->isDone());
    // One line for the refused plain request and one for the background request.
    EXPECT_EQ(log.Count(LogLevel::Info, "Scene 'Here' load ignored: a load of 'There' is already pending."), 2);
    // The listener writes to a local vector, so it must be gone before the test returns.
    Engine::RemoveSceneListener(listener);
}

// Time is counted in whole ticks, so the sums can be compared exactly. 540 steps of 1/60 s make 9
// s. Another 540 at half speed add 4.5 s of game time but 9 s of real time, 18 s in all.
TEST_F(EngineRules, TimeIsKeptInExactTicks) {
    Engine::RunFrames(541);  // frame 541 starts at 540 steps
    EXPECT_EQ(Engine::GameTicks(), 9 * Engine::TicksPerSecond);
    EXPECT_EQ(Time::time(), 9.0f);
    Engine::SetTimeScale(0.5f);
    Engine::RunFrames(540);
    EXPECT_EQ(Engine::GameTicks(), 9 * Engine::TicksPerSecond + 9 * Engine::TicksPerSecond / 2);
    EXPECT_EQ(Engine::RealTicks(), 18 * Engine::TicksPerSecond);
}

TEST_F(EngineRules, LookUpsSearchActiveObjectsInCreationOrder) {
    Engine::RegisterScene("L", [] {
        SceneObject* hidden = Engine::CreateObject("Twin");
        hidden->tag = "GameController";
        hidden->AddComponent<Host>();
        // The inactive twin is the first by creation, so a look-up that did not skip it would
        // return the wrong object.
        hidden->SetActive(false);
        SceneObject* shown = Engine::CreateObject("Twin");
        shown->tag = "GameController";
        shown->AddComponent<Host>();
        Engine::CreateObject("Twin")->tag = "GameController";
    });
    Engine::LoadScene("L");
    SceneObject* first = Engine::FindTagged("GameController");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeInTree());
    EXPECT_EQ(Engine::Find("Twin"), first);
    EXPECT_EQ(Engine::FindFirst<Host>()->sceneObject(), first);
    // The argument includes inactive objects: the hidden twin counts, while the third has no Host.
    EXPECT_EQ(Engine::FindAll<Host>(true).size(), 2u);
    EXPECT_EQ(Engine::FindTagged("nothing"), nullptr);
}

namespace {
// A second base ahead of Component puts the component part at an offset
// inside the object: a look-up must hand back the object's own address.
struct Scored {
    virtual ~Scored() = default;
    int score = 0;
};
// The order of the bases matters: with Component first, its part would normally lie at the start
// of the object and the offset would go untested.
struct ScoredHost : Scored, Component {};
struct ScoredOther : Scored, Recorder {
    ScoredOther() : Recorder("other") {}
};
}  // namespace

// A look-up by a base class finds every type that has it and none that does
// not, the first time a type is met and every time after.
TEST_F(EngineRules, LookUpsByABaseFindEveryTypeThatHasIt) {
    SceneObject* o = Engine::CreateObject("Mixed");
    auto* host = o->AddComponent<Host>();
    auto* left = o->AddComponent<Other>("o");
    auto* scored = o->AddComponent<ScoredHost>();
    auto* other = o->AddComponent<ScoredOther>();
    // The first round meets each type for the first time, the second repeats the same questions
    // and must get the same answers.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(o->GetComponent<Host>(), host);
        // Two components are Recorders, left and other; the one added first is returned.
        EXPECT_EQ(o->GetComponent<Recorder>(), left);
        EXPECT_EQ(o->GetComponent<Other>(), left);
        EXPECT_EQ(o->GetComponent<ScoredHost>(), scored);
        EXPECT_EQ(o->GetComponent<Scored>(), static_cast<Scored*>(scored));
        EXPECT_EQ(o->GetComponent<ScoredOther>(), other);
        EXPECT_EQ(o->GetComponent<RoutineInStart>(), nullptr);
        const std::vector<Scored*> all = Engine::FindAll<Scored>();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0], static_cast<Scored*>(scored));
        EXPECT_EQ(all[1], static_cast<Scored*>(other));
        EXPECT_EQ(Engine::FindAll<Recorder>().size(), 2u);
        // Writes through the pointer that was found and reads through the original one. A pointer
        // with a wrong offset would change some other memory, and the score would not match.
        all[1]->score = 5 + round;
        EXPECT_EQ(other->score, 5 + round);
    }
    Engine::Destroy(o);
}

TEST_F(EngineRules, ResetLeavesAFreshRuntime) {
    Engine::RegisterScene("X", [] { Engine::CreateObject("Y")->AddComponent<Host>(); });
    Engine::LoadScene("X");
    // Taken before the reset to show that a reference held outside the engine reads null once its
    // object is gone.
    Ref<Host> host(Engine::FindFirst<Host>());
    Engine::SetTimeScale(0.25f);
    Engine::RunFrames(10);
    Engine::Reset();
    EXPECT_FALSE(host);
    EXPECT_EQ(Engine::Frame(), 0);
    EXPECT_EQ(Engine::GameTicks(), 0);
    EXPECT_EQ(Engine::TimeScale(), 1.0f);
    EXPECT_TRUE(Engine::Objects().empty());
    EXPECT_TRUE(Engine::HasScene("X")) << "registered scenes are content, not process state";
}

namespace {
// Left and Right do the same; they exist as two types so that the order in which types first
// appear can be swapped.
struct Left : Recorder {
    using Recorder::Recorder;
    void Update() override { Note("Update"); }
};
struct Right : Recorder {
    using Recorder::Recorder;
    void Update() override { Note("Update"); }
};

// The reset comes first, so each run starts at frame 0 and its updates are all marked @1. Clearing
// the journal after it also drops whatever the reset itself made the old components write.
std::vector<std::string> FirstFrameUpdates(const char* scene) {
    Engine::Reset();
    journal.clear();
    Engine::LoadScene(scene);
    Engine::RunFrames(1);
    std::vector<std::string> updates;
    for (const std::string& line : journal)
        if (line.find(".Update@") != std::string::npos) updates.push_back(line);
    return updates;
}
}  // namespace

TEST_F(EngineRules, UpdateOrderDependsOnlyOnTheSceneBuiltSinceTheLastReset) {
    Engine::RegisterScene("LeftFirst", [] {
        Engine::CreateObject("L")->AddComponent<Left>("l");
        Engine::CreateObject("R")->AddComponent<Right>("r");
    });
    Engine::RegisterScene("RightFirst", [] {
        Engine::CreateObject("R")->AddComponent<Right>("r");
        Engine::CreateObject("L")->AddComponent<Left>("l");
    });
    const std::vector<std::string> leftFirst{"l.Update@1", "r.Update@1"};
    const std::vector<std::string> rightFirst{"r.Update@1", "l.Update@1"};
    // Each run in one process updates as a fresh process would, whatever ran before.
    const std::pair<const char*, const std::vector<std::string>*> runs[] = {
        {"RightFirst", &rightFirst}, {"LeftFirst", &leftFirst}, {"LeftFirst", &leftFirst}, {"RightFirst", &rightFirst}};
    // The scenes change places and also repeat. If the order in which an earlier run met the types
    // were remembered, one of the later runs would come out wrong.
    for (const auto& [scene, expected] : runs) EXPECT_EQ(FirstFrameUpdates(scene), *expected) << scene;
}

TEST_F(EngineRules, ReferencesAreEqualWhenTheyNameTheSameObjectEvenAfterItIsGone) {
    SceneObject* a = Engine::CreateObject("A");
    SceneObject* b = Engine::CreateObject("B");
    // The copy is made while the object is alive, and must stay equal to refA after the object has
    // gone.
    Ref<SceneObject> refA(a), refB(b), copyA = refA;
    EXPECT_NE(refA, refB);
    Engine::Destroy(a);
    Engine::Destroy(b);
    Engine::RunFrames(1);
    ASSERT_FALSE(refA);
    ASSERT_FALSE(refB);
    EXPECT_NE(refA, refB) << "two stale references to different objects stay different";
    EXPECT_EQ(refA, copyA);
    // Comparing with nullptr asks whether the object is gone, comparing two references asks
    // whether they mean the same object. So both stale references equal nullptr and still differ
    // from each other.
    EXPECT_TRUE(refA == nullptr);
    // A new object may take the freed slot: it is a different object all the same.
    Ref<SceneObject> refC(Engine::CreateObject("C"));
    EXPECT_NE(refC, refA);
    EXPECT_NE(refC, refB);
}
