#pragma once
// A text label: UTF-8 text in a font at a size (canvas units of the font's
// ascent-to-descent height), aligned to one of nine anchors of the rect,
// wrapped at the rect's width or left to overflow, with a line spacing
// factor. Without a font it uses the bundled DejaVu Sans.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class Font;

enum class TextAnchor : int32_t {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };
enum class FontStyle : int32_t { Normal = 0, Bold = 1 };

template <>
inline const EnumInfo* EnumNames<TextAnchor>() {
    static EnumInfo i{{{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                       {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                       {"LowerRight", 8}}};
    return &i;
}
template <>
inline const EnumInfo* EnumNames<HorizontalWrapMode>() {
    static EnumInfo i{{{"Wrap", 0}, {"Overflow", 1}}};
    return &i;
}
template <>
inline const EnumInfo* EnumNames<VerticalWrapMode>() {
    static EnumInfo i{{{"Truncate", 0}, {"Overflow", 1}}};
    return &i;
}
template <>
inline const EnumInfo* EnumNames<FontStyle>() {
    static EnumInfo i{{{"Normal", 0}, {"Bold", 1}}};
    return &i;
}

class Text : public Graphic {
    ENGINE_COMPONENT(Text)

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text);
    const std::shared_ptr<Font>& GetFont() const { return m_Font; }
    void SetFont(std::shared_ptr<Font> font);
    int32_t FontSize() const { return m_FontSize; }
    void SetFontSize(int32_t size);
    TextAnchor Alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode HorizontalOverflow() const { return m_HorizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode VerticalOverflow() const { return m_VerticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);
    float LineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float s);
    FontStyle Style() const { return m_FontStyle; }
    void SetStyle(FontStyle s);

    // The laid-out lines of the current text (layout runs if needed).
    struct Line {
        size_t first = 0, count = 0; // code points of the text
        float x = 0.0f;              // left end of the line in local space
        float baseline = 0.0f;
        float width = 0.0f;
    };
    const std::vector<Line>& Lines();
    float LineHeight() const;
    // Size the text would take unwrapped (width) and as wrapped now (height).
    float PreferredWidth();
    float PreferredHeight();

    // The font actually used (the set one or the bundled default).
    std::shared_ptr<Font> EffectiveFont() const;
    std::shared_ptr<Texture> MainTexture() const override;
    void Fields(FieldVisitor& v) override;

protected:
    void OnPopulateMesh(UIMeshBuffer& vh) override;

private:
    void Layout(const Rect& r);
    float Advance(const Font& f, size_t i) const;
    void AddLine(const Font& f, size_t a, size_t b);

    std::string m_Text;
    std::shared_ptr<Font> m_Font;
    int32_t m_FontSize = 14;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode m_HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_VerticalOverflow = VerticalWrapMode::Overflow;
    float m_LineSpacing = 1.0f;
    FontStyle m_FontStyle = FontStyle::Normal;

    std::vector<uint32_t> m_Codepoints;
    std::vector<Line> m_Lines;
    float m_Scale = 1.0f;
};

} // namespace engine
