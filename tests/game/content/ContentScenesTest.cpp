// The content scenes are in the build list and load.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/RegisterRender.h"
#include "game/content/ContentScenes.h"
#include "game/content/RegisterContent.h"
#include "game/content/aircraft/JetDesign.h"
#include "tests/support/TestWorld.h"

TEST(ContentScenes, RegisteredScenesLoad) {
    engine::RegisterRenderTypes();
    // Component types are registered before any scene is loaded, since loading builds objects from
    // them.
    content::RegisterContentTypes();
    testing_support::TestWorld w;
    engine::SceneManager& sm = w.Engine().Scenes();
    content::RegisterContentScenes(sm);
    for (const char* name : {"Gallery", "AlpsSunny", "AlpsRainy", "DesertSunny", "DesertRainy"})
        EXPECT_GE(sm.BuildIndexOf(name), 0) << name;
    ASSERT_TRUE(sm.LoadScene("Gallery"));
    // Runs a frame after the load before the active scene is inspected.
    w.Step(1);
    engine::Scene* s = sm.ActiveScene();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Name(), "Gallery");
    engine::SceneObject* gallery = s->Find("Gallery");
    ASSERT_NE(gallery, nullptr);
    // The gallery root must have exactly one child for each design, so a model that failed to
    // build shows up as a lower count.
    EXPECT_EQ(gallery->GetTransform()->Children().size(), content::AllDesigns().size());
    ASSERT_TRUE(sm.LoadScene("DesertRainy"));
    w.Step(1);
    // The active scene is fetched again because the earlier pointer belongs to the Gallery scene
    // that this load replaced.
    EXPECT_NE(sm.ActiveScene()->Find("AtacamaTerrain"), nullptr);
    EXPECT_NE(sm.ActiveScene()->Find("RainEffect"), nullptr);
}
