/*
 * Checks how Text turns a string into lines and glyph quads, and how Font and the UTF-8 decoder
 * take bad input. Most tests make a Label and read Lines(), whose positions are local to the
 * element with y pointing up. Expected positions come from the font's own metrics or the measured
 * line width, so the tests do not depend on exact glyph sizes.
 */
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using ui_test::UIWorld;

namespace {

class TextTest : public UIWorld {
protected:
    // Builds a text element centred on the canvas. Its pivot is the middle, so the local rectangle
    // runs from -size/2 to +size/2. No font is set, so the text uses the default one.
    Text* Label(const std::string& s, Vector2 size, TextAnchor a, int fontSize = 20) {
        Text* t = Element("Label", nullptr, size)->GetObject()->AddComponent<Text>();
        t->SetText(s);
        t->SetAlignment(a);
        t->SetFontSize(fontSize);
        return t;
    }
};

} // namespace

TEST_F(TextTest, BundledFontHasTheGlyphsTheGameShows) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    ASSERT_NE(Font::DefaultBold(), nullptr);
    for (uint32_t cp : {uint32_t('A'), uint32_t('%'), 0xB0u /* degree */, 0x221Eu /* infinity */, 0x2212u})
        EXPECT_TRUE(font->HasGlyph(cp)) << cp;
    // "∞" renders: one glyph quad with atlas uvs.
    Text* t = Label("\xE2\x88\x9E", {100, 40}, TextAnchor::MiddleCenter);
    const UIMeshBuffer& m = t->GetMesh();
    ASSERT_EQ(m.VertexCount(), 4u);
    // Vertices 0 and 2 are at different horizontal ends of the quad, so this shows that the glyph
    // covers a real width in the atlas.
    EXPECT_GT(m.vertices[2].uv.x, m.vertices[0].uv.x);
    EXPECT_EQ(t->MainTexture(), font->Atlas());
}

TEST_F(TextTest, HorizontalAlignmentPlacesLines) {
    const Rect r(-100, -50, 200, 100);
    struct Case { TextAnchor a; int column; } cases[] = {
        {TextAnchor::UpperLeft, 0}, {TextAnchor::MiddleCenter, 1}, {TextAnchor::LowerRight, 2},
        {TextAnchor::UpperCenter, 1}, {TextAnchor::MiddleRight, 2}, {TextAnchor::LowerLeft, 0}};
    for (const Case& c : cases) {
        Text* t = Label("Hello", r.Size(), c.a);
        const auto& lines = t->Lines();
        ASSERT_EQ(lines.size(), 1u);
        float width = lines[0].width;
        EXPECT_GT(width, 20.0f);
        float expectX = c.column == 0 ? r.XMin() : c.column == 1 ? -width / 2 : r.XMax() - width;
        EXPECT_NEAR(lines[0].x, expectX, 1e-3f) << int(c.a);
        EXPECT_NEAR(t->PreferredWidth(), width, 1e-3f);
        t->GetObject()->SetActive(false);
    }
}

TEST_F(TextTest, VerticalAlignmentAndLineSpacing) {
    auto font = Font::Default();
    // Font metrics are in baked pixels, so they are scaled to the label's size of 20. Descent is
    // negative, measured down from the baseline, which is why it is added to reach a line's bottom
    // and subtracted to get a height.
    float s = 20.0f / font->BakeHeight();
    float ascent = font->Ascent() * s, descent = font->Descent() * s;

    Text* upper = Label("A\nB", {200, 200}, TextAnchor::UpperLeft);
    ASSERT_EQ(upper->Lines().size(), 2u);
    EXPECT_NEAR(upper->Lines()[0].baseline, 100 - ascent, 1e-3f);
    EXPECT_NEAR(upper->Lines()[0].baseline - upper->Lines()[1].baseline, upper->LineHeight(), 1e-3f);

    Text* lower = Label("A\nB", {200, 200}, TextAnchor::LowerLeft);
    EXPECT_NEAR(lower->Lines()[1].baseline + descent, -100, 1e-3f);

    Text* middle = Label("A", {200, 200}, TextAnchor::MiddleLeft);
    float top = middle->Lines()[0].baseline + ascent, bottom = middle->Lines()[0].baseline + descent;
    // The single line's top and bottom are equally far from the middle of the rectangle, so they
    // cancel out.
    EXPECT_NEAR(top + bottom, 0.0f, 1e-3f);

    float single = upper->LineHeight();
    upper->SetLineSpacing(2.0f);
    EXPECT_NEAR(upper->Lines()[0].baseline - upper->Lines()[1].baseline, 2 * single, 1e-3f);
    // Spacing stretches only the gap between baselines. The height is one doubled gap plus the
    // ascent above the first baseline and the descent below the last.
    EXPECT_NEAR(upper->PreferredHeight(), 2 * single + ascent - descent, 1e-3f);
}

TEST_F(TextTest, WrapsAtWordsWithinTheWidthOrOverflows) {
    Text* t = Label("one two three four five six", {90, 300}, TextAnchor::UpperLeft);
    const auto& lines = t->Lines();
    ASSERT_GT(lines.size(), 2u);
    for (const auto& l : lines) EXPECT_LE(l.width, 90.0f + 1e-3f);
    // Lines break between words: the first line is whole words.
    std::vector<uint32_t> cps;
    // A line's first and count index code points, not bytes, so the text is decoded before looking
    // up the character after the line.
    DecodeUtf8(t->GetText(), cps);
    // A break inside a word would leave a letter here instead of a space.
    EXPECT_TRUE(lines[0].first + lines[0].count == cps.size() || cps[lines[0].first + lines[0].count] == ' ');

    // One long word breaks inside itself rather than overflowing.
    t->SetText("abcdefghijklmnopqrstuvwxyz");
    EXPECT_GT(t->Lines().size(), 1u);
    for (const auto& l : t->Lines()) EXPECT_LE(l.width, 90.0f + 1e-3f);

    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(t->Lines().size(), 1u);
    EXPECT_GT(t->Lines()[0].width, 90.0f);
}

TEST_F(TextTest, TruncateDropsLinesThatDoNotFit) {
    Text* t = Label("1\n2\n3\n4\n5", {100, 60}, TextAnchor::UpperLeft);
    t->SetVerticalOverflow(VerticalWrapMode::Truncate);
    // How many lines fit in 60 pixels depends on the font's line height, so only the bounds are
    // checked.
    size_t fit = t->Lines().size();
    EXPECT_GE(fit, 1u);
    EXPECT_LT(fit, 5u);
    // Truncation must leave the text itself alone, so all five lines come back.
    t->SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(t->Lines().size(), 5u);
}

TEST_F(TextTest, BadFontFileAndBadUtf8AreHarmless) {
    // Has to exist before the loads, so that it catches the one error each of them logs.
    LogCapture cap;
    EXPECT_EQ(Font::Load("/no/such/font.ttf"), nullptr);
    EXPECT_EQ(Font::FromMemory({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "junk"), nullptr);
    EXPECT_EQ(cap.Errors().size(), 2u);
    std::vector<uint32_t> cps;
    DecodeUtf8(std::string("a\xFF\xE2\x88", 4), cps);
    // Each bad byte becomes its own U+FFFD: one for FF and two for the cut-off sequence E2 88.
    EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xFFFD, 0xFFFD, 0xFFFD}));
    Text* t = Label(std::string("x\xC3", 2), {100, 40}, TextAnchor::UpperLeft);
    // The x alone needs four vertices. Whether the broken byte draws anything is left open.
    EXPECT_GE(t->GetMesh().VertexCount(), 4u);
}
