/*
 * Reads a TrueType file and bakes its glyphs into a single texture. Load passes the bytes to
 * FromMemory, whose Bake step sets the metrics, packs the glyphs and fills the glyph table; a
 * failure at any of these steps yields a null font. After that GetGlyph and Kerning only read, and
 * both work in baked pixels. DecodeUtf8 supplies the code points that such lookups take.
 */
#include "engine/ui/Font.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

// Defined here so that the header does not need stb_truetype.
struct Font::Info {
    // Points into the font bytes rather than copying them, so m_Data must stay unchanged for as
    // long as this is used.
    stbtt_fontinfo font;
};

namespace {

// Both ends are inclusive.
struct Range {
    uint32_t first, last;
};
// Latin-1 plus the symbols the game's texts use.
constexpr Range RANGES[] = {
    {0x20, 0x7E},     {0xA0, 0xFF},     {0x2013, 0x2014}, {0x2018, 0x201D}, {0x2022, 0x2022},
    {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0x2190, 0x2193}, {0x2212, 0x2212}, {0x221E, 0x221E},
    {0x25B2, 0x25B2}, {0x25BA, 0x25BA}, {0x25BC, 0x25BC}, {0x25C4, 0x25C4}, {0xFFFD, 0xFFFD},
};

// A non-empty environment variable wins without a check that the folder exists. If the search
// finds nothing, a relative path is returned and Load reports the error.
std::filesystem::path FontsFolder() {
    namespace fs = std::filesystem;
    if (const char* root = std::getenv("AERODUEL_ROOT"); root && *root) return fs::path(root) / "assets" / "fonts";
    // Walk up from the working directory, then from the executable, to find
    // the repository's assets.
    std::error_code ec;
    // Where the link cannot be read the second start is an empty path, which the loop skips.
    fs::path starts[2] = {fs::current_path(ec), fs::read_symlink("/proc/self/exe", ec).parent_path()};
    for (fs::path p : starts) {
        for (int i = 0; i < 6 && !p.empty(); ++i) {
            if (fs::exists(p / "assets" / "fonts", ec)) return p / "assets" / "fonts";
            // A file system root is its own parent, so climbing stops there.
            if (p == p.parent_path()) break;
            p = p.parent_path();
        }
    }
    return fs::path("assets") / "fonts";
}

} // namespace

// Has to be defined where Info is complete, because unique_ptr deletes it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, float bakePixelHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font.Load: cannot open font file '{0}'", path);
        return nullptr;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto font = FromMemory(std::move(data), path, bakePixelHeight);
    if (font) font->SetAssetPath(path);
    return font;
}

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> ttf, const std::string& name, float bakePixelHeight) {
    // The constructor is private, so make_shared cannot be used.
    std::shared_ptr<Font> font(new Font());
    font->m_Data = std::move(ttf);
    // Heights of 4 or less, and NaN, use the default.
    font->m_BakeHeight = bakePixelHeight > 4.0f ? bakePixelHeight : DEFAULT_BAKE_HEIGHT;
    if (!font->Bake(name)) return nullptr;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // A failed load is remembered as well: the null stays and the file is not tried again.
    static std::shared_ptr<Font> font = Load((FontsFolder() / "DejaVuSans.ttf").string());
    return font;
}
std::shared_ptr<Font> Font::DefaultBold() {
    static std::shared_ptr<Font> font = Load((FontsFolder() / "DejaVuSans-Bold.ttf").string());
    return font;
}

bool Font::Bake(const std::string& name) {
    m_Info = std::make_unique<Info>();
    const unsigned char* data = m_Data.data();
    // Data shorter than the 12-byte font header is rejected before stb reads it.
    int offset = m_Data.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&m_Info->font, data, offset)) {
        Log::Error("Font: '{0}' is not a TrueType font", name);
        return false;
    }
    // Converts font units to baked pixels so that ascent minus descent equals the bake height.
    // With ascent 1900, descent -500 and height 48 the scale is 0.02, giving 38 and -10.
    m_Scale = stbtt_ScaleForPixelHeight(&m_Info->font, m_BakeHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&m_Info->font, &ascent, &descent, &gap);
    m_Ascent = ascent * m_Scale;
    m_Descent = descent * m_Scale;
    m_LineGap = gap * m_Scale;

    std::vector<int> codepoints;
    // Glyph index 0 means the font lacks the character. The two spaces are kept regardless,
    // because text needs their advance.
    for (const Range& r : RANGES)
        for (uint32_t c = r.first; c <= r.last; ++c)
            if (stbtt_FindGlyphIndex(&m_Info->font, static_cast<int>(c)) != 0 || c == 0x20 || c == 0xA0)
                codepoints.push_back(static_cast<int>(c));

    std::vector<stbtt_packedchar> packed(codepoints.size());
    std::vector<uint8_t> alpha;
    int w = 512, h = 512;
    bool ok = false;
    // Doubles width and height in turn: 512x512, 1024x512, 1024x1024, then 2048x1024.
    for (int attempt = 0; attempt < 4 && !ok; ++attempt) {
        alpha.assign(static_cast<size_t>(w) * h, 0);
        stbtt_pack_context pc;
        // One pixel of padding keeps neighbouring glyphs from bleeding into each other when the
        // texture is filtered.
        if (!stbtt_PackBegin(&pc, alpha.data(), w, h, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pc, 1, 1);
        stbtt_pack_range range{};
        range.font_size = m_BakeHeight;
        range.array_of_unicode_codepoints = codepoints.data();
        range.num_chars = static_cast<int>(codepoints.size());
        range.chardata_for_range = packed.data();
        ok = stbtt_PackFontRanges(&pc, data, 0, &range, 1) != 0;
        stbtt_PackEnd(&pc);
        if (!ok) (attempt % 2 == 0 ? w : h) *= 2;
    }
    if (!ok) {
        Log::Error("Font: the glyphs of '{0}' do not fit an atlas of {1}x{2}", name, w, h);
        return false;
    }

    // The texture's rows run bottom-up, so flip the packer's top-down rows.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            // White with the coverage in alpha, so the vertex colour alone decides the text
            // colour.
            px[0] = px[1] = px[2] = 255;
            px[3] = alpha[static_cast<size_t>(y) * w + x];
        }
    m_Atlas = Texture::Create(w, h, rgba.data(), true, false);

    for (size_t i = 0; i < codepoints.size(); ++i) {
        const stbtt_packedchar& pc = packed[i];
        Glyph g;
        // The packer measures y downwards and the quads upwards, so the signs flip and top and
        // bottom swap: yoff -35 and yoff2 5 become -5 to 35. The v coordinates are mirrored to
        // match the flipped rows.
        g.quadMin = {pc.xoff, -pc.yoff2};
        g.quadMax = {pc.xoff2, -pc.yoff};
        g.uvMin = {pc.x0 / float(w), 1.0f - pc.y1 / float(h)};
        g.uvMax = {pc.x1 / float(w), 1.0f - pc.y0 / float(h)};
        g.advance = pc.xadvance;
        m_Glyphs[static_cast<uint32_t>(codepoints[i])] = g;
    }
    auto q = m_Glyphs.find('?');
    // Without a '?' in the font, m_Missing stays an empty glyph with no advance.
    if (q != m_Glyphs.end()) m_Missing = q->second;
    return true;
}

// Falls back from the code point to U+FFFD, then to m_Missing, so a reference is returned for any
// input.
const Font::Glyph& Font::GetGlyph(uint32_t codepoint) const {
    auto it = m_Glyphs.find(codepoint);
    if (it != m_Glyphs.end()) return it->second;
    if (codepoint != 0xFFFD) {
        auto r = m_Glyphs.find(0xFFFD);
        if (r != m_Glyphs.end()) return r->second;
    }
    return m_Missing;
}

float Font::Kerning(uint32_t a, uint32_t b) const {
    if (!m_Info) return 0.0f;
    return stbtt_GetCodepointKernAdvance(&m_Info->font, static_cast<int>(a), static_cast<int>(b)) * m_Scale;
}

// The lead byte gives the length and each following byte adds six bits: E2 82 AC builds 0x2, 0x82,
// 0x20AC.
void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        uint32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) { bad = true; break; }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Skips only the lead byte, so decoding resumes at the next one: E2 82 41 gives U+FFFD
        // twice, then 'A'.
        if (bad) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

} // namespace engine
