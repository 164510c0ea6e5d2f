// The two weathers' looks and the rain effect's intensity.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSettings.h"
#include "game/content/RegisterContent.h"
#include "game/content/weather/RainEffect.h"
#include "game/content/weather/Weather.h"
#include "tests/support/TestWorld.h"

using namespace content;

namespace {
// Checks the rain effect inside a running test world, and the weather looks through the values
// they hold and the global render settings they write. The fixture makes a tagged camera and a
// rain component; the tests change the intensity or the camera, step the world and then read the
// number of active drops. The looks are compared with each other, then applied one after the
// other.
class Rain : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        RegisterContentTypes();
        engine::SceneObject* cam = w.Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        camera = cam;
        rain = w.Create("Rain")->AddComponent<RainEffect>();
        rain->nearClear = 0.0f;
    }
    testing_support::TestWorld w;
    engine::SceneObject* camera = nullptr;
    RainEffect* rain = nullptr;
};
} // namespace

TEST_F(Rain, DropsFollowTheIntensity) {
    struct Case {
        float intensity;
        size_t drops;
    };
    // The count is 3000 times the intensity held between 0 and 1: 0.5 gives 1500, 3.0 still gives
    // 3000, and negative or NAN values give none. One component goes through the cases in order,
    // so the count must also fall again, as from 3000 to 0.
    for (Case c : {Case{0.0f, 0}, Case{0.5f, 1500}, Case{1.0f, 3000}, Case{3.0f, 3000}, Case{-1.0f, 0},
                   Case{NAN, 0}}) {
        rain->RainIntensity = c.intensity;
        w.Step(1);
        EXPECT_EQ(rain->ActiveDrops(), c.drops) << c.intensity;
    }
}

TEST_F(Rain, StaysAroundTheMovingCameraAndNeedsOne) {
    rain->RainIntensity = 1.0f;
    camera->GetTransform()->SetPosition({5000, 800, -2000});
    w.Step(3);
    // The camera was moved thousands of units away from the rain object, so drops tied to the
    // object's own place would not surround it.
    EXPECT_GT(rain->ActiveDrops(), 0u);
    engine::Scene::Destroy(camera);
    w.Step(2);
    EXPECT_EQ(rain->ActiveDrops(), 0u) << "no camera, no rain drawn";
}

TEST_F(Rain, IntensityIsASceneSetting) {
    rain->RainIntensity = 0.7f;
    engine::SceneObject* copy = w.Scene().Instantiate(rain->GetObject());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetComponent<RainEffect>(), nullptr);
    // Instantiate has to carry the intensity over to the copy; a field it did not copy would show
    // its default here.
    EXPECT_FLOAT_EQ(copy->GetComponent<RainEffect>()->RainIntensity, 0.7f);
}

TEST(Weather, RainyDayIsOvercastFoggierAndRains) {
    const WeatherLook& sunny = GetWeatherLook(WeatherKind::Sunny);
    const WeatherLook& rainy = GetWeatherLook(WeatherKind::Rainy);
    EXPECT_GT(rainy.fogDensity, sunny.fogDensity);
    EXPECT_LT(rainy.lightIntensity, sunny.lightIntensity);
    EXPECT_EQ(rainy.rainIntensity, 1.0f);
    EXPECT_EQ(sunny.rainIntensity, 0.0f);
    ApplyWeatherLook(WeatherKind::Rainy);
    EXPECT_EQ(engine::RenderSettings::sunIntensity, 0.0f);
    EXPECT_TRUE(engine::RenderSettings::fog);
    EXPECT_EQ(engine::RenderSettings::skybox, SkyMaterial(WeatherKind::Rainy));
    ApplyWeatherLook(WeatherKind::Sunny);
    EXPECT_GT(engine::RenderSettings::sunIntensity, 0.0f);
    EXPECT_EQ(engine::RenderSettings::skybox, SkyMaterial(WeatherKind::Sunny));
    // The settings are static and outlive this test, so they are put back for tests that run later
    // in the same process.
    engine::RenderSettings::Reset();
}
