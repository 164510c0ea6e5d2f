/*
 * Loads a small menu from scene JSON and checks that it works as one built in code would. The data
 * goes through the scene loader, then a frame of layout, then a tap whose onClick operation
 * changes another object's text. A copy made with Instantiate is checked for the same layout.
 */
#include "engine/data/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using ui_test::UIWorld;

namespace {
class UISceneDataTest : public UIWorld {};

// The button names its target by path, so renaming Menu or Title here breaks the click as well as
// the Find calls in the test.
const char* MENU = R"({"objects": [
  {"name": "Menu", "components": [{"type": "Canvas", "sortingOrder": 2}, {"type": "EventSystem"}],
   "children": [
     {"name": "Title", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "sizeDelta": [-40, 60], "anchoredPosition": [0, -10]},
        {"type": "Text", "text": "Alps Mountain", "fontSize": 24, "alignment": "UpperCenter"}]},
     {"name": "Next", "components": [
        {"type": "RectTransform", "sizeDelta": [120, 40], "anchoredPosition": [0, -100]},
        {"type": "Image", "color": [0.2, 0.4, 0.8, 1]},
        {"type": "Button", "onClick": {"targets": [{"target": {"ref": "Menu/Title"}, "component": "Text",
            "operation": "SetText", "argMode": "String", "stringArgument": "Atacama Desert"}]}}]}
   ]}
]})";
} // namespace

TEST_F(UISceneDataTest, MenuFromSceneDataLaysOutAndClicks) {
    LogCapture cap;
    ASSERT_TRUE(LoadSceneFromString(MENU, "menu.json", w.Scene()));
    EXPECT_TRUE(cap.Errors().empty()) << (cap.Errors().empty() ? "" : cap.Errors()[0]);
    SceneObject* title = w.Scene().Find("Menu/Title");
    ASSERT_NE(title, nullptr);
    w.Step();
    auto* rt = title->GetComponent<RectTransform>();
    // The anchors span the full width, so the size delta is added to it: 1280 - 40 = 1240. The
    // pivot is the top edge, 10 below the screen's top: 720 - 10 = 710.
    EXPECT_EQ(rt->GetRect().Size(), Vector2(1240, 60));
    EXPECT_EQ(Vector2(title->GetTransform()->Position()), Vector2(640, 710));

    // Copies of the tree keep the layout (template instantiation goes through the same fields).
    SceneObject* copy = w.Scene().Instantiate(w.Scene().Find("Menu/Next"), w.Scene().Find("Menu"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<RectTransform>()->AnchoredPosition(), Vector2(0, -100));
    EXPECT_EQ(Vector2(copy->GetTransform()->Position()), Vector2(640, 260));
    // The copy lies exactly over the original, so it is switched off to leave the tap to the
    // original button.
    copy->SetActive(false);

    Tap(0, Centre(10, -100));
    w.Step();
    EXPECT_EQ(title->GetComponent<Text>()->GetText(), "Atacama Desert");
}
