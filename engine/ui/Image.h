#pragma once
// A sprite drawn in the element's rect: stretched (Simple), nine-sliced by
// the sprite's border (Sliced), or partly filled (Filled: horizontal,
// vertical or radial over 90/180/360 degrees from an origin, clockwise or
// not, by fillAmount 0..1). With no sprite it draws plain colour.

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

enum class ImageType : int32_t { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
// Fill origins by method: Horizontal 0 Left, 1 Right; Vertical 0 Bottom,
// 1 Top; Radial90 0 BottomLeft, 1 TopLeft, 2 TopRight, 3 BottomRight;
// Radial180 and Radial360 0 Bottom, 1 Left, 2 Top, 3 Right.
enum class FillOrigin : int32_t {
    Left = 0, Right = 1,
    Bottom = 0, Top = 1,
    BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3,
    RadialBottom = 0, RadialLeft = 1, RadialTop = 2, RadialRight = 3
};

template <>
inline const EnumInfo* EnumNames<ImageType>() {
    static EnumInfo i{{{"Simple", 0}, {"Sliced", 1}, {"Filled", 3}}};
    return &i;
}
template <>
inline const EnumInfo* EnumNames<FillMethod>() {
    static EnumInfo i{{{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}}};
    return &i;
}

class Image : public Graphic {
    ENGINE_COMPONENT(Image)

    const std::shared_ptr<Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<Sprite> s);
    ImageType Type() const { return m_Type; }
    void SetType(ImageType t);
    FillMethod GetFillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod m);
    int32_t FillOriginIndex() const { return m_FillOrigin; }
    void SetFillOrigin(int32_t origin);
    void SetFillOrigin(FillOrigin origin) { SetFillOrigin(static_cast<int32_t>(origin)); }
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount); // clamped to 0..1
    bool FillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool cw);
    bool PreserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool v);
    // Makes the element as big as the sprite's pixel rect.
    void SetNativeSize();

    std::shared_ptr<Texture> MainTexture() const override;
    void Fields(FieldVisitor& v) override;

protected:
    void OnPopulateMesh(UIMeshBuffer& vh) override;

private:
    void Simple(UIMeshBuffer& vh, const Rect& r);
    void Sliced(UIMeshBuffer& vh, const Rect& r);
    void Filled(UIMeshBuffer& vh, const Rect& r);

    std::shared_ptr<Sprite> m_Sprite;
    ImageType m_Type = ImageType::Simple;
    FillMethod m_FillMethod = FillMethod::Radial360;
    int32_t m_FillOrigin = 0;
    float m_FillAmount = 1.0f;
    bool m_FillClockwise = true;
    bool m_PreserveAspect = false;
};

} // namespace engine
