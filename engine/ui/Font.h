#pragma once
// A TrueType font baked once into a glyph atlas (stb_truetype) at a fixed
// pixel height; text of any size scales the baked glyphs. The atlas holds
// Latin-1 and a few symbols the game shows (infinity, arrows, dashes...).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Types.h"

namespace engine {

class Texture;

class Font : public Asset {
public:
    struct Glyph {
        Vector2 quadMin{0, 0}, quadMax{0, 0}; // relative to the pen on the baseline, y up, baked pixels
        Vector2 uvMin{0, 0}, uvMax{0, 0};
        float advance = 0.0f;                  // baked pixels
    };

    static constexpr float DEFAULT_BAKE_HEIGHT = 48.0f;

    // Loads and bakes a .ttf file; null (with an error naming the file) when
    // it cannot be read or is no font.
    static std::shared_ptr<Font> Load(const std::string& path, float bakePixelHeight = DEFAULT_BAKE_HEIGHT);
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> ttf, const std::string& name,
                                            float bakePixelHeight = DEFAULT_BAKE_HEIGHT);
    // The bundled fonts (assets/fonts), loaded once; null if they are missing.
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> DefaultBold();

    ~Font() override;

    // The glyph of a code point; the replacement glyph ('?') when the font or
    // the atlas lacks it.
    const Glyph& GetGlyph(uint32_t codepoint) const;
    bool HasGlyph(uint32_t codepoint) const { return m_Glyphs.count(codepoint) != 0; }
    float Kerning(uint32_t a, uint32_t b) const; // baked pixels
    float BakeHeight() const { return m_BakeHeight; }
    float Ascent() const { return m_Ascent; }   // baked pixels above the baseline
    float Descent() const { return m_Descent; } // negative: below the baseline
    float LineGap() const { return m_LineGap; }
    const std::shared_ptr<Texture>& Atlas() const { return m_Atlas; }

private:
    Font() = default;
    bool Bake(const std::string& name);

    struct Info;
    std::unique_ptr<Info> m_Info;
    std::vector<uint8_t> m_Data;
    float m_BakeHeight = DEFAULT_BAKE_HEIGHT;
    float m_Scale = 1.0f;
    float m_Ascent = 0, m_Descent = 0, m_LineGap = 0;
    std::unordered_map<uint32_t, Glyph> m_Glyphs;
    Glyph m_Missing;
    std::shared_ptr<Texture> m_Atlas;
};

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out);

} // namespace engine
