/*
 * Builds and steps a small scene around a mission manager for the tests that include it. SetUp
 * isolates preferences, rating count, loading name and audio; a test then calls MakeManager, steps
 * the world and reads what happened from the shared fields. The manager's listeners write the
 * event names and the start time into those fields, so a test that makes several managers must
 * reset them itself.
 */
#pragma once
// A mission scene in miniature: a manager with its loading helper, a
// briefing background and text, on an engine with the null sound output,
// and a preferences folder of its own.

#include <filesystem>

#include <unistd.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Core.h"
#include "engine/data/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/RegisterFlow.h"
#include "game/flow/menus/LoadingHelper.h"
#include "game/flow/mission/MissionManager.h"
#include "game/services/RatingPrompt.h"
#include "tests/support/TestWorld.h"

namespace mission_test {

// Seconds of silence (the null output keeps the playback clock all the same).
inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
    // Two seconds become 16000 zeros. The factor has to equal the rate passed last, or the clip
    // would not last the seconds asked for.
    return engine::AudioClip::Create(name, std::vector<float>(size_t(seconds * 8000.0f), 0.0f), 1, 8000);
}

class MissionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFlowTypes();
        // The process id and test name keep tests running at the same time out of each other's
        // folder.
        m_Dir = std::filesystem::temp_directory_path() /
                ("aeroduel_mission_" + std::to_string(::getpid()) + "_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        // The folder is set before the deletion, which would otherwise empty whatever storage was
        // in use until then.
        engine::Preferences::SetStorageDirectory(m_Dir.string());
        engine::Preferences::DeleteAll();
        rating_prompt::Reset();
        LoadingHelper::SetName("");
        world.Engine().AddModule(engine::AudioModule::Create(true));
    }
    void TearDown() override {
        // The storage is moved off the folder before the folder is removed. The error code form
        // reports a failed removal without throwing.
        engine::Preferences::SetStorageDirectory("");
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }

    // A manager with a background and a text, configured by `setup` before
    // its creation calls run.
    template <class F>
    MissionManager* MakeManager(F&& setup) {
        engine::Scene& s = world.Scene();
        engine::SceneObject* bg = s.CreateObjectDeferred("BG");
        bg->AddComponent<engine::RectTransform>();
        background = bg->AddComponent<engine::Image>();
        background->SetColor({0, 0, 0, 1});
        bg->SetActive(false);
        s.FinishConstruction(bg);
        engine::SceneObject* text = s.CreateObject("TypeText");
        text->AddComponent<engine::RectTransform>();
        typed = text->AddComponent<engine::Text>();
        typed->SetText("scene text");

        // Construction is deferred because the "before" event is raised during creation: a
        // listener added later would miss it.
        engine::SceneObject* o = s.CreateObjectDeferred("MissionManager");
        o->AddComponent<LoadingHelper>();
        MissionManager* m = o->AddComponent<MissionManager>();
        m->describeMission = true;
        m->BG = background;
        m->typeText = typed;
        m->sentenceArray = {"first", "second"};
        m->missionBeforeStartEvent.AddListener([this](const engine::OperationArg&) { events.push_back("before"); });
        m->missionStartEvent.AddListener([this](const engine::OperationArg&) {
            events.push_back("start");
            startTime = engine::Time::GameTime();
        });
        // Runs after the defaults, so a test can override them, and before the creation calls that
        // use them.
        setup(*m);
        s.FinishConstruction(o);
        return m;
    }
    MissionManager* MakeManager() {
        return MakeManager([](MissionManager&) {});
    }

    testing_support::TestWorld world;
    engine::Image* background = nullptr;
    engine::Text* typed = nullptr;
    std::vector<std::string> events;
    // Negative means that the start event has not come; tests wait for a value of at least 0.
    double startTime = -1.0;
    std::filesystem::path m_Dir;
};

} // namespace mission_test
