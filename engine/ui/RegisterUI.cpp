/*
 * Enters the UI component types in the TypeRegistry under string names, some with operations bound
 * to member functions that can then be reached by name. The strings are separate from the C++
 * names, so renaming a class does not change its registered name.
 */
#include "engine/ui/RegisterUI.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUITypes() {
    TypeRegistry::Register<RectTransform>("RectTransform");
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<CanvasScaler>("CanvasScaler");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<RectMask2D>("RectMask2D");
    TypeRegistry::Register<Image>("Image").Operation("SetFillAmount", &Image::SetFillAmount);
    TypeRegistry::Register<RawImage>("RawImage");
    TypeRegistry::Register<Text>("Text").Operation("SetText", &Text::SetText);
    // Registered as a type of its own as well as serving as the base of Button and Slider.
    TypeRegistry::Register<Selectable>("Selectable").Operation("SetInteractable", &Selectable::SetInteractable);
    TypeRegistry::Register<Button>("Button").Operation("Press", &Button::Press);
    TypeRegistry::Register<Slider>("Slider").Operation("SetValue", &Slider::SetValue);
    // The base links refer to types by their registered strings, so a name changed above must
    // change here too.
    TypeRegistry::SetBase("Button", "Selectable");
    TypeRegistry::SetBase("Slider", "Selectable");
    TypeRegistry::Register<EventTrigger>("EventTrigger");
    TypeRegistry::Register<EventSystem>("EventSystem");
}

} // namespace engine
