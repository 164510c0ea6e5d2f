#pragma once
// A world for the menu tests: preferences in a scratch folder, the menu
// types registered, and a build list with a stand-in main menu at index 0,
// a loading scene at index 1 and a target scene.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>
#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "engine/data/Preferences.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/RegisterFlow.h"
#include "game/services/RegisterServices.h"
#include "game/flow/menus/LoadScene.h"
#include "game/flow/menus/LoadingHelper.h"
#include "tests/support/TestWorld.h"

namespace menu_test {

class PreferencesSandbox : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFlowTypes();
        RegisterServicesTypes(); // the main menu carries the advert and app services
        engine::Input::Reset();
        engine::Screen::SetSize(1280, 720);
        engine::Time::SetTimeScale(1.0f);
        m_Dir = std::filesystem::temp_directory_path() /
                ("aeroduel_menus_" + std::to_string(::getpid()) + "_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        engine::Preferences::SetStorageDirectory(m_Dir.string());
        engine::Preferences::DeleteAll();
        LoadingHelper::SetName("");
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        engine::RenderSettings::Reset();
        engine::Input::Reset();
        engine::Preferences::SetStorageDirectory("");
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }
    // Reads the file again, as the next run of the game would.
    void Reload() { engine::Preferences::SetStorageDirectory(m_Dir.string()); }

    std::filesystem::path m_Dir;
};

// Runs a call inside the next frame, as a button press does in the game: a
// scene change it asks for then happens at the end of that frame instead of
// at once, under the caller's feet.
class FrameCall : public engine::Component {
    ENGINE_COMPONENT(FrameCall)
    std::function<void()> call;

protected:
    void Update() override {
        if (!call) return;
        auto c = std::move(call);
        call = nullptr;
        c();
    }
};

inline void CallInFrame(testing_support::TestWorld& w, std::function<void()> call) {
    auto* c = w.Engine().Scenes().ActiveScene()->CreateObject("FrameCall")->AddComponent<FrameCall>();
    c->call = std::move(call);
    w.Step();
}

// The loading scene as the game builds it from data, reduced to what the
// tests look at: a bar and a label.
inline bool BuildLoadingScene(engine::Scene& s, float delay = 1.0f) {
    engine::SceneObject* o = s.CreateObject("Loader");
    o->AddComponent<LoadingHelper>();
    auto* load = o->AddComponent<LoadScene>();
    load->slider = s.CreateObject("Bar")->AddComponent<engine::Slider>();
    load->progressText = s.CreateObject("Percent")->AddComponent<engine::Text>();
    load->delay = delay;
    return true;
}

// A world whose build list is "MainMenu", "Loading", then "Target".
// `targetBuilds` counts how often the target scene was built.
struct FlowWorld {
    testing_support::TestWorld w{"Boot"};
    int targetBuilds = 0;
    int menuBuilds = 0;

    FlowWorld() {
        auto& sm = w.Engine().Scenes();
        sm.AddToBuildList("MainMenu", [this](engine::Scene&) { ++menuBuilds; return true; });
        sm.AddToBuildList("Loading", [](engine::Scene& s) { return BuildLoadingScene(s); });
        sm.AddToBuildList("Target", [this](engine::Scene& s) {
            ++targetBuilds;
            s.CreateObject("TargetContent");
            return true;
        });
    }
    std::string Active() { return w.Engine().Scenes().ActiveScene()->Name(); }
    engine::SceneObject* Find(const std::string& path) { return w.Engine().Scenes().ActiveScene()->Find(path); }
};

} // namespace menu_test
