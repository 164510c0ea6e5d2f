/*
 * Turns UTF-8 text into placed lines and then into glyph quads. The setters just store a value and
 * mark the vertices dirty; the work happens in OnPopulateMesh, which runs Layout to decode, wrap
 * and align the text and then walks the lines with a pen. Lines, PreferredWidth and
 * PreferredHeight call GetMesh before they read m_Codepoints, m_Lines or m_Scale, because Layout
 * is what fills these.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SetText(const std::string& text) {
    if (text == m_Text) return;
    m_Text = text;
    SetVerticesDirty();
}
void Text::SetFont(std::shared_ptr<Font> font) {
    m_Font = std::move(font);
    SetVerticesDirty();
}
void Text::SetFontSize(int32_t size) {
    // A negative size becomes 0, for which Layout leaves no lines.
    m_FontSize = std::max(0, size);
    SetVerticesDirty();
}
void Text::SetAlignment(TextAnchor a) {
    m_Alignment = a;
    SetVerticesDirty();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    m_HorizontalOverflow = m;
    SetVerticesDirty();
}
void Text::SetVerticalOverflow(VerticalWrapMode m) {
    m_VerticalOverflow = m;
    SetVerticesDirty();
}
void Text::SetLineSpacing(float s) {
    // A NaN or infinite factor would spread into the baselines, so it falls back to 1.
    m_LineSpacing = std::isfinite(s) ? s : 1.0f;
    SetVerticesDirty();
}
void Text::SetStyle(FontStyle s) {
    m_FontStyle = s;
    SetVerticesDirty();
}

// The style chooses between the two bundled fonts; a font that was set is used as it is, even when
// the style is Bold.
std::shared_ptr<Font> Text::EffectiveFont() const {
    if (m_Font) return m_Font;
    return m_FontStyle == FontStyle::Bold ? Font::DefaultBold() : Font::Default();
}

std::shared_ptr<Texture> Text::MainTexture() const {
    auto f = EffectiveFont();
    return f ? f->Atlas() : nullptr;
}

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    Field(v, "text", m_Text);
    Field(v, "font", m_Font);
    Field(v, "fontSize", m_FontSize);
    Field(v, "fontStyle", m_FontStyle);
    Field(v, "alignment", m_Alignment);
    Field(v, "horizontalOverflow", m_HorizontalOverflow);
    Field(v, "verticalOverflow", m_VerticalOverflow);
    Field(v, "lineSpacing", m_LineSpacing);
}

float Text::LineHeight() const {
    auto f = EffectiveFont();
    if (!f) return 0.0f;
    // Scales from the current size instead of m_Scale, so the result does not depend on a layout
    // having run. Ascent 40, descent -10 and gap 2 at scale 0.5 and spacing 1.5 give 52 * 0.5 *
    // 1.5 = 39.
    float s = static_cast<float>(m_FontSize) / f->BakeHeight();
    return (f->Ascent() - f->Descent() + f->LineGap()) * s * m_LineSpacing;
}

// Includes kerning with the code point before, so callers use the plain glyph advance at a line
// start, where that neighbour is on another line.
float Text::Advance(const Font& f, size_t i) const {
    float a = f.GetGlyph(m_Codepoints[i]).advance;
    if (i > 0) a += f.Kerning(m_Codepoints[i - 1], m_Codepoints[i]);
    return a * m_Scale;
}

// Takes the half-open range [a, b). The count keeps trailing spaces but the width leaves them out,
// so they don't shift centred or right-aligned lines.
void Text::AddLine(const Font& f, size_t a, size_t b) {
    size_t end = b;
    while (end > a && m_Codepoints[end - 1] == ' ') --end; // trailing spaces take no width
    float w = 0.0f;
    for (size_t i = a; i < end; ++i) w += i == a ? f.GetGlyph(m_Codepoints[i]).advance * m_Scale : Advance(f, i);
    m_Lines.push_back({a, b - a, 0.0f, 0.0f, w});
}

void Text::Layout(const Rect& r) {
    m_Lines.clear();
    DecodeUtf8(m_Text, m_Codepoints);
    auto font = EffectiveFont();
    if (!font || m_FontSize <= 0) return;
    const Font& f = *font;
    m_Scale = static_cast<float>(m_FontSize) / f.BakeHeight();
    const bool wrap = m_HorizontalOverflow == HorizontalWrapMode::Wrap;
    // The small slack keeps rounding from wrapping a line that exactly fits.
    const float maxWidth = r.width + 1e-3f;

    size_t n = m_Codepoints.size();
    size_t para = 0;
    // The test is <= so that empty text, or text ending in a newline, still gets a last empty
    // line.
    while (para <= n) {
        size_t paraEnd = para;
        while (paraEnd < n && m_Codepoints[paraEnd] != '\n') ++paraEnd;
        size_t lineStart = para, lastSpace = SIZE_MAX;
        float x = 0.0f;
        for (size_t i = para; i < paraEnd;) {
            uint32_t c = m_Codepoints[i];
            float adv = i == lineStart ? f.GetGlyph(c).advance * m_Scale : Advance(f, i);
            // A line takes at least one code point before it may break, so the loop advances even
            // in a rect narrower than a glyph.
            if (wrap && i > lineStart && c != ' ' && x + adv > maxWidth) {
                // Breaks at the last space, which then belongs to neither line, or inside the word
                // if there is none. With glyphs 10 wide and a width of 40, "ab cd" overflows at d
                // (50), so "ab" is added and scanning resumes at c.
                if (lastSpace != SIZE_MAX && lastSpace > lineStart) {
                    AddLine(f, lineStart, lastSpace);
                    lineStart = lastSpace + 1;
                } else {
                    AddLine(f, lineStart, i);
                    lineStart = i;
                }
                i = lineStart;
                x = 0.0f;
                lastSpace = SIZE_MAX;
                continue;
            }
            if (c == ' ') lastSpace = i;
            x += adv;
            ++i;
        }
        AddLine(f, lineStart, paraEnd);
        para = paraEnd + 1;
    }

    const float ascent = f.Ascent() * m_Scale, descent = f.Descent() * m_Scale;
    const float lineHeight = LineHeight();
    // Spacing counts between lines only. The loop above added at least one line, so size() - 1
    // cannot wrap.
    const float block = (m_Lines.size() - 1) * lineHeight + (ascent - descent);
    // The anchors are numbered row by row: MiddleRight is 5, giving row 1 and column 2.
    int row = static_cast<int>(m_Alignment) / 3, col = static_cast<int>(m_Alignment) % 3;
    float top = row == 0 ? r.YMax() : row == 1 ? r.Center().y + block * 0.5f : r.YMin() + block;
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        Line& line = m_Lines[i];
        line.baseline = top - ascent - static_cast<float>(i) * lineHeight;
        line.x = col == 0 ? r.XMin() : col == 1 ? r.Center().x - line.width * 0.5f : r.XMax() - line.width;
    }
    if (m_VerticalOverflow == VerticalWrapMode::Truncate) {
        const float eps = 0.5f;
        // Removes whole lines that stick out by more than half a unit at either edge. Baselines
        // are already set, so the lines left keep their places.
        std::erase_if(m_Lines, [&](const Line& l) {
            return l.baseline + descent < r.YMin() - eps || l.baseline + ascent > r.YMax() + eps;
        });
    }
}

const std::vector<Text::Line>& Text::Lines() {
    GetMesh();
    return m_Lines;
}

float Text::PreferredWidth() {
    GetMesh();
    auto font = EffectiveFont();
    if (!font) return 0.0f;
    // Widest paragraph, unwrapped.
    float best = 0.0f, w = 0.0f;
    for (size_t i = 0; i < m_Codepoints.size(); ++i) {
        if (m_Codepoints[i] == '\n') {
            best = std::max(best, w);
            w = 0.0f;
            continue;
        }
        // Trailing spaces count here, unlike in AddLine.
        w += (i == 0 || m_Codepoints[i - 1] == '\n') ? font->GetGlyph(m_Codepoints[i]).advance * m_Scale
                                                       : Advance(*font, i);
    }
    return std::max(best, w);
}

float Text::PreferredHeight() {
    GetMesh();
    auto font = EffectiveFont();
    // Truncation may have removed all the lines; otherwise the height covers those that remain.
    if (!font || m_Lines.empty()) return 0.0f;
    float s = static_cast<float>(m_FontSize) / font->BakeHeight();
    return (m_Lines.size() - 1) * LineHeight() + (font->Ascent() - font->Descent()) * s;
}

void Text::OnPopulateMesh(UIMeshBuffer& vh) {
    Rect r = GetRectTransform()->GetRect();
    Layout(r);
    auto font = EffectiveFont();
    if (!font) return;
    const Font& f = *font;
    const Color c = GetColor();
    for (const Line& line : m_Lines) {
        float pen = line.x;
        for (size_t k = 0; k < line.count; ++k) {
            size_t i = line.first + k;
            const Font::Glyph& g = f.GetGlyph(m_Codepoints[i]);
            // Has to match the kerning in Advance, or the drawn line would differ from its
            // measured width.
            if (k > 0) pen += f.Kerning(m_Codepoints[i - 1], m_Codepoints[i]) * m_Scale;
            // A glyph without area, such as a space, adds no quad but still moves the pen.
            if (g.quadMax.x > g.quadMin.x && g.quadMax.y > g.quadMin.y) {
                Vector2 mn(pen + g.quadMin.x * m_Scale, line.baseline + g.quadMin.y * m_Scale);
                Vector2 mx(pen + g.quadMax.x * m_Scale, line.baseline + g.quadMax.y * m_Scale);
                vh.AddRect(mn, mx, c, g.uvMin, g.uvMax);
            }
            pen += g.advance * m_Scale;
        }
    }
}

} // namespace engine
