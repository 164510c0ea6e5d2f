// The mission manager: briefing timing and typing, the area lines, the
// guarded faults, pause and resume of time and sound, the result events
// and the ways out of the mission.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/services/AdManager.h"
#include "tests/game/flow/mission/MissionTestWorld.h"

using namespace engine;
using mission_test::MissionFixture;

namespace {

// Fifty frames a second: at the usual pace of 0.1 s a character, one character takes five frames.
constexpr float DT = 0.02f;

// Steps until `done` or `seconds` of game time have passed.
template <class F>
void StepUntil(testing_support::TestWorld& w, F&& done, float seconds, float dt = DT) {
    // The condition is checked before each step, so nothing is stepped if it already holds. The
    // frame limit ends the loop when the condition never comes true, without failing the test;
    // callers therefore check the outcome themselves.
    for (int i = 0; i < int(seconds / dt) && !done(); ++i) w.Step(1, dt);
}

} // namespace

// The 8.4 s are 21 characters at 0.1 s (2.1 s), a pause of 1 s, 33 characters (3.3 s) and 2 s more
// before the start event.
TEST_F(MissionFixture, DesertBriefingOf21And33CharactersStartsTheMissionAbout8_4SecondsAfterTheFirstFrame) {
    // Area 1 selects the Atacama lines. It is stored before the manager exists, so it is there
    // whenever the manager reads it.
    Preferences::SetInt("pPTerrain", 1);
    MissionManager* m = MakeManager();
    // Creation raised the before-start event and showed the background;
    // nothing is typed yet.
    EXPECT_EQ(events, std::vector<std::string>{"before"});
    // The fixture builds the background inactive, so being active here is the manager's doing.
    EXPECT_TRUE(background->GetObject()->ActiveSelf());
    EXPECT_EQ(typed->GetText(), "");

    // The time of this first frame is the zero point for every duration below.
    world.Step(1, DT);
    const double firstFrame = Time::GameTime();
    ASSERT_EQ(m->sentenceArray[0], "Area : Atacama Desert");
    // These lengths are the premises of the timing. A changed text must stop the test here,
    // because the 8.4 s would no longer follow from it.
    ASSERT_EQ(MissionManager::Utf16Length(m->sentenceArray[0]), 21u);
    ASSERT_EQ(MissionManager::Utf16Length(m->sentenceArray[1]), 33u);

    // Mid-way through the second sentence: the first is gone, part of the
    // second shows; the background faded out in the first second.
    StepUntil(world, [&] { return Time::GameTime() - firstFrame >= 4.0; }, 10.0f);
    EXPECT_FALSE(background->GetObject()->ActiveSelf());
    // 2.1 s typing, 1 s pause, then 0.9 s of the second: nine characters.
    EXPECT_EQ(typed->GetText(), "Location ");
    // The fixture's start listener writes startTime, which stays at -1 until the event.
    StepUntil(world, [&] { return startTime >= 0.0; }, 12.0f);

    ASSERT_GE(startTime, 0.0);
    const double took = startTime - firstFrame;
    EXPECT_GE(took, 8.4 - 1e-3);
    EXPECT_LE(took, 8.4 + 4 * DT + 1e-3); // each of the four steps ends on its first frame
    EXPECT_EQ(events, (std::vector<std::string>{"before", "start"}));
    EXPECT_EQ(typed->GetText(), "");
    EXPECT_FALSE(m->BriefingRunning());
    // The start is raised once.
    world.Step(100, DT);
    EXPECT_EQ(events.size(), 2u);
}

// At 0.1 s a character the count is the elapsed time divided by 0.1 and rounded down: 0.25 s shows
// two characters, 0.30 s shows three.
TEST_F(MissionFixture, ACharacterCountIsReachedOnlyAtItsTimeOrLater) {
    MissionManager* m = MakeManager([](MissionManager& m) {
        m.pPTerrain = "noSuchKey"; // absent: the mountain area's lines
    });
    world.Step(1, 0.05f); // typing begins in the first frame
    // Elapsed typing time per frame of 0.05 s, and the characters shown.
    const struct { double elapsed; size_t shown; } cases[] = {
        {0.05, 0}, {0.10, 1}, {0.15, 1}, {0.20, 2}, {0.25, 2}, {0.30, 3}, {0.35, 3}};
    // The rows build on each other: each one steps a single further frame of the same briefing, so
    // a row cannot be dropped or moved without shifting the rest.
    for (const auto& c : cases) {
        world.Step(1, 0.05f);
        EXPECT_EQ(MissionManager::Utf16Length(typed->GetText()), c.shown) << "after " << c.elapsed << " s";
    }
    EXPECT_EQ(typed->GetText(), "Are");
    EXPECT_EQ(m->sentenceArray[0], "Area : Alps Moutain");
}

// An absent key gives the same lines as area 0. Values other than 0 and 1, negative ones included,
// leave the scene's own sentences in place.
TEST_F(MissionFixture, TheAreaPreferenceReplacesTheFirstTwoSentencesOnlyForItsTwoAreas) {
    const std::string third = "Mission : clear the sky";
    const struct { bool stored; int area; const char* first; const char* second; } cases[] = {
        {false, 0, "Area : Alps Moutain", "Location : 46.8876\u00b0 N, 9.6570\u00b0 E"},
        {true, 0, "Area : Alps Moutain", "Location : 46.8876\u00b0 N, 9.6570\u00b0 E"},
        {true, 1, "Area : Atacama Desert", "Location : 23.8634\u00b0 S, 69.1328\u00b0 W"},
        {true, 2, "own area", "own location"},
        {true, -1, "own area", "own location"},
    };
    for (const auto& c : cases) {
        // Clears the area stored by the row before, so that each row sees only its own.
        Preferences::DeleteAll();
        if (c.stored) Preferences::SetInt("pPTerrain", c.area);
        MissionManager* m = MakeManager([&](MissionManager& m) { m.sentenceArray = {"own area", "own location", third}; });
        world.Step(1, DT);
        // Comparing the whole array also proves that the third sentence survives the replacement
        // of the first two.
        EXPECT_EQ(m->sentenceArray, (std::vector<std::string>{c.first, c.second, third})) << "area " << c.area;
        Scene::Destroy(m->GetObject());
    }
}

// A single sentence is kept for either area at the cost of one warning, while an empty list is
// accepted silently. Both must still reach the start event.
TEST_F(MissionFixture, ShortBriefingsAreKeptAndStillEnd) {
    // The area lines need two sentences; with fewer, the scene's are typed.
    const struct { std::vector<std::string> sentences; int area; int warnings; } cases[] = {
        {{"Only one"}, 0, 1},
        {{"Only one"}, 1, 1},
        {{}, 0, 0}, // no briefing text at all is a valid scene
    };
    for (const auto& c : cases) {
        Preferences::SetInt("pPTerrain", c.area);
        // These fixture fields outlast a row. With the old startTime left in place, the wait below
        // would end at once without a step.
        events.clear();
        startTime = -1.0;
        // Opened before the manager is made, so that warnings raised during its creation are
        // counted too.
        LogCapture log;
        MissionManager* m = MakeManager([&](MissionManager& m) { m.sentenceArray = c.sentences; });
        std::string seen;
        // The condition doubles as a probe: it runs before every step and keeps the last text that
        // was not empty. The text field is blank again by the time the mission starts, so it could
        // not be read afterwards.
        StepUntil(world, [&] {
            if (!typed->GetText().empty()) seen = typed->GetText();
            return startTime >= 0.0;
        }, 10.0f);
        EXPECT_EQ(m->sentenceArray, c.sentences);
        EXPECT_EQ(seen, c.sentences.empty() ? "" : c.sentences[0]);
        EXPECT_EQ(events, (std::vector<std::string>{"before", "start"}));
        EXPECT_EQ(int(log.Warnings().size()), c.warnings);
        Scene::Destroy(m->GetObject());
    }
}

// Zero and a negative pace give no usable time per character. The sentence then appears at once,
// and the briefing still runs to its end.
TEST_F(MissionFixture, ANonPositiveTypingPaceShowsEachSentenceWhole) {
    for (float pace : {0.0f, -0.5f}) {
        events.clear();
        startTime = -1.0;
        LogCapture log;
        MissionManager* m = MakeManager([&](MissionManager& m) {
            m.pPTerrain = "absent";
            m.lettersPerSecond = pace;
        });
        // Counted before any step, so the warning has to come from the manager's creation and not
        // from the typing.
        EXPECT_EQ(log.Warnings().size(), 1u);
        world.Step(2, DT); // the pause frame, then the first typing frame
        // All 19 characters are there by the second frame; at the usual pace they would take 1.9
        // s.
        EXPECT_EQ(typed->GetText(), "Area : Alps Moutain");
        StepUntil(world, [&] { return startTime >= 0.0; }, 10.0f);
        EXPECT_EQ(events, (std::vector<std::string>{"before", "start"}));
        Scene::Destroy(m->GetObject());
    }
}

TEST_F(MissionFixture, WithoutTheBriefingNothingIsShownAndNoPhaseEventIsRaised) {
    MissionManager* m = MakeManager([](MissionManager& m) { m.describeMission = false; });
    // Twelve seconds, longer than the 8.4 s of a full briefing, so a late event would still be
    // caught.
    world.Step(600, DT);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(background->GetObject()->ActiveSelf());
    // The fixture's placeholder is untouched: the manager neither typed into the text nor cleared
    // it.
    EXPECT_EQ(typed->GetText(), "scene text");
    EXPECT_EQ(MissionManager::GetInstance(), m);
    // The start time is set even though no start event was raised, so it can be read in a mission
    // without a briefing.
    EXPECT_GE(m->MissionStartTime(), 0.0);
}

TEST_F(MissionFixture, PausingFreezesTheTypingAndTheBriefingResumesWhereItStood) {
    MissionManager* m = MakeManager([](MissionManager& m) {
        m.pPTerrain = "absent";
        // The clip lasts 0.09 s, just under the 0.1 s that one character takes.
        m.typeAudio = mission_test::Clip("Type", 0.09f);
    });
    world.Step(1, DT);
    const double firstFrame = Time::GameTime();
    // 25 frames of 0.02 s make 0.5 s, which is five characters: "Area " with its space.
    world.Step(25, DT); // half a second of typing
    const std::string frozen = typed->GetText();
    ASSERT_EQ(frozen, "Area ");
    m->PauseGame();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    world.Step(300, DT); // six seconds of real time
    EXPECT_EQ(typed->GetText(), frozen);
    // Exact equality is meant: a single frame's worth of game time during the pause would fail it.
    EXPECT_EQ(Time::GameTime(), firstFrame + 25 * double(DT));
    EXPECT_FALSE(m->TypeAudioSource()->IsPlaying());

    m->UnPauseGame();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // Five frames are 0.1 s, so exactly one character, the colon, joins the text that was frozen.
    world.Step(5, DT);
    EXPECT_EQ(typed->GetText(), "Area :");
    StepUntil(world, [&] { return startTime >= 0.0; }, 12.0f);
    // The pause cost no game time: "Area : Alps Moutain" (19) and the
    // location (33) as in any other briefing.
    EXPECT_NEAR(startTime - firstFrame, 1.9 + 1 + 3.3 + 2, 4 * DT + 1e-3);
}

// A pause must stop what is sounding, mark nothing that was silent, and spare sources that ignore
// the listener's pause. Resuming has to undo exactly that.
TEST_F(MissionFixture, PauseHoldsEverySoundingSourceAndResumeReleasesThem) {
    MissionManager* m = MakeManager([](MissionManager& m) { m.describeMission = false; });
    auto source = [&](const char* name, bool loop) {
        AudioSource* s = world.Create(name)->AddComponent<AudioSource>();
        // Two seconds is more than the 1.3 s stepped in this test (65 frames), so the one-shot
        // cannot run out and look stopped or paused for that reason.
        s->clip = mission_test::Clip(name, 2.0f);
        s->loop = loop;
        return s;
    };
    AudioSource* engineLoop = source("Engine", true);
    AudioSource* oneShot = source("Explosion", false);
    AudioSource* idle = source("Idle", false);
    AudioSource* menu = source("MenuClick", false);
    menu->ignoreListenerPause = true;
    idle->Stop();
    for (AudioSource* s : {engineLoop, oneShot, menu}) s->Play();
    world.Step(10, DT);
    const double oneShotAt = oneShot->GetTime();

    m->PauseGame();
    EXPECT_TRUE(m->IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Audio::PauseAll());
    EXPECT_TRUE(engineLoop->IsPaused());
    EXPECT_TRUE(oneShot->IsPaused());
    // A source that was not sounding is not marked as paused, which is why resuming does not start
    // it.
    EXPECT_FALSE(idle->IsPaused());
    EXPECT_FALSE(menu->IsPaused()); // the pause menu's own sounds go on
    world.Step(50, DT);
    EXPECT_DOUBLE_EQ(oneShot->GetTime(), oneShotAt);

    m->UnPauseGame();
    EXPECT_FALSE(m->IsPaused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Audio::PauseAll());
    EXPECT_TRUE(engineLoop->IsPlaying());
    EXPECT_TRUE(oneShot->IsPlaying());
    EXPECT_FALSE(idle->IsPlaying()); // a stopped source stays stopped
    world.Step(5, DT);
    // This also rules out a restart: played again from zero, the source would stand at about 0.1 s
    // after five frames, below the 0.2 s it had reached before the pause.
    EXPECT_GT(oneShot->GetTime(), oneShotAt);
}

// The counters are read inside the listener, at the moment of the event. Counting after the event
// would show ads=0 ratings=0 instead of 1 and 1.
TEST_F(MissionFixture, SuccessAndFailureCountTheAdvertAndRatingOccasionsBeforeTheirEvent) {
    const struct { bool success; bool withAds; } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        rating_prompt::Reset();
        AdManager* ads = nullptr;
        // Without an ad manager the recorded value is -1, and the rating occasion must still be
        // counted.
        if (c.withAds) {
            ads = world.Create("AdManager")->AddComponent<AdManager>();
            ads->showAds = 1000;
        }
        MissionManager* m = MakeManager([](MissionManager& m) { m.describeMission = false; });
        std::vector<std::string> seen;
        auto record = [&](const char* what) {
            // The name is captured by value because the returned listener outlives the call to
            // record. The list and the ad manager pointer live until the row ends, so references
            // to them suffice.
            return [&, what](const OperationArg&) {
                seen.push_back(std::string(what) + " ads=" + std::to_string(ads ? ads->showAdsCounter : -1) +
                               " ratings=" + std::to_string(rating_prompt::EventCount()));
            };
        };
        m->missionSuccessEvent.AddListener(record("success"));
        m->missionFailureEvent.AddListener(record("failure"));
        world.Step(1, DT);
        if (c.success) m->MissileSuccess();
        else m->MissionFailure();
        const std::string expected =
            std::string(c.success ? "success" : "failure") + " ads=" + (c.withAds ? "1" : "-1") + " ratings=1";
        EXPECT_EQ(seen, std::vector<std::string>{expected});
        // Both objects must be gone before the next row, since the third row expects a world
        // without an ad manager.
        Scene::Destroy(m->GetObject());
        if (ads) Scene::Destroy(ads->GetObject());
        world.Step(1, DT);
    }
}

// The first end stands: a second success or failure (a wreck drifting out of
// the battle area after the player's death) counts no occasion and raises
// no event.
TEST_F(MissionFixture, TheMissionEndsOnceWhateverEndsItAgain) {
    rating_prompt::Reset();
    AdManager* ads = world.Create("AdManager")->AddComponent<AdManager>();
    ads->showAds = 1000;
    MissionManager* m = MakeManager([](MissionManager& m) { m.describeMission = false; });
    int successes = 0, failures = 0;
    m->missionSuccessEvent.AddListener([&](const OperationArg&) { ++successes; });
    m->missionFailureEvent.AddListener([&](const OperationArg&) { ++failures; });
    world.Step(1, DT);
    // The failure is repeated first and then contradicted by a success, so neither the same result
    // nor the other one may count again.
    m->MissionFailure();
    m->MissionFailure();
    m->MissileSuccess();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(ads->showAdsCounter, 1);
    EXPECT_EQ(rating_prompt::EventCount(), 1);
    EXPECT_TRUE(m->HasEnded());
}

namespace {

// Marks each scene's creation, so a test sees which scene loaded.
struct SceneLog {
    std::vector<std::string> loaded;
};

} // namespace

TEST_F(MissionFixture, LeavingAPausedMissionRestoresTimeAndSoundForTheNextScene) {
    // Static because the scene builders below capture nothing and can use the log only if it is
    // not a local with automatic lifetime.
    static SceneLog log;
    const struct { bool toMenu; const char* expectedScene; } cases[] = {{true, "Loading"}, {false, "Mission"}};
    for (const auto& c : cases) {
        // Each row runs in its own engine beside the fixture's world, so it needs its own audio
        // module and its own list of scenes.
        testing_support::TestWorld w;
        w.Engine().AddModule(AudioModule::Create(true));
        SceneManager& sm = w.Engine().Scenes();
        log.loaded.clear();
        sm.AddToBuildList("MainMenu", [](Scene&) { log.loaded.push_back("MainMenu"); return true; });
        sm.AddToBuildList("Loading", [](Scene&) { log.loaded.push_back("Loading"); return true; });
        // The builder runs again on a reload, so the reloaded mission gets a new manager.
        sm.AddToBuildList("Mission", [](Scene& s) {
            log.loaded.push_back("Mission");
            SceneObject* o = s.CreateObject("MissionManager");
            o->AddComponent<LoadingHelper>();
            o->AddComponent<MissionManager>();
            return true;
        });
        sm.LoadScene("Mission");
        w.Step(2, DT);
        MissionManager* m = MissionManager::GetInstance();
        ASSERT_NE(m, nullptr);
        // The mission is left while the time scale is 0 and the sound is held, the state that must
        // not leak into the next scene.
        m->PauseGame();
        w.Step(3, DT);
        // The count is global and carries over from the row before, so only the difference is
        // checked.
        const int ratingsBefore = rating_prompt::EventCount();
        if (c.toMenu) {
            m->LoadMainMenu();
        } else {
            m->ReloadCurrentScene();
        }
        w.Step(1, DT);

        EXPECT_EQ(sm.ActiveScene()->Name(), c.expectedScene);
        EXPECT_EQ(log.loaded.back(), c.expectedScene);
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_FALSE(Audio::PauseAll());
        EXPECT_EQ(rating_prompt::EventCount(), ratingsBefore + 1);
        if (c.toMenu) {
            // The menu is reached through the loading scene: the active scene is "Loading", and
            // the helper holds the name of the scene to load from there.
            EXPECT_EQ(LoadingHelper::GetName(), "MainMenu");
        }
        // The next scene's game time runs (the loading scene waits in it).
        const double before = Time::GameTime();
        w.Step(10, DT);
        // Ten frames must give 0.2 s of game time; with a leftover time scale of 0 they would give
        // none.
        EXPECT_NEAR(Time::GameTime() - before, 10 * DT, 1e-4);
        if (!c.toMenu) {
            ASSERT_NE(MissionManager::GetInstance(), nullptr);
            // The old manager belonged to the scene that was left, so only its address is compared
            // here.
            EXPECT_NE(MissionManager::GetInstance(), m);
            EXPECT_FALSE(MissionManager::GetInstance()->IsPaused());
        }
    }
}

// Lengths count UTF-16 units, not the bytes of the string: the degree sign is one unit but two
// bytes in UTF-8. A prefix never splits a pair, so taking 2 units of the rocket text gives only
// "a", while 3 units include the rocket. Asking for more than there is returns the whole text.
TEST(MissionManagerText, Utf16CountsAndPrefixesKeepWholeCharacters) {
    const struct { const char* text; size_t units; size_t take; const char* prefix; } cases[] = {
        {"", 0, 3, ""},
        {"abc", 3, 2, "ab"},
        {"46.8876\u00b0 N", 10, 8, "46.8876\u00b0"},
        {"\u00e9t\u00e9", 3, 1, "\u00e9"},
        {"a\U0001F680b", 4, 2, "a"}, // a character outside the basic plane is two units
        {"a\U0001F680b", 4, 3, "a\U0001F680"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MissionManager::Utf16Length(c.text), c.units) << c.text;
        EXPECT_EQ(MissionManager::Utf16Prefix(c.text, c.take), c.prefix) << c.text;
    }
}
