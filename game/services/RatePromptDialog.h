#pragma once
// The in-game "rate us" dialog of the rating prompt: asks once per install,
// after the set number of significant events, a moment after the event and
// never over an ad. Pauses the game while open. Sits on the services'
// overlay canvas and builds its panel when it wakes.

#include "engine/core/Component.h"
#include "game/services/RatingPrompt.h"

namespace engine {
class RectTransform;
class Text;
} // namespace engine

class RatePromptDialog : public engine::Component, public rating_prompt::IPresenter {
    ENGINE_COMPONENT(RatePromptDialog)
public:
    // Significant events before the dialog is shown.
    int significantEventsBeforePrompt = rating_prompt::DEFAULT_EVENTS_BEFORE_PROMPT;
    // Real seconds between the event and the dialog.
    float showDelay = 0.8f;

    ~RatePromptDialog() override;

    void Fields(engine::FieldVisitor& v) override;

    bool PresentRateDialog(bool now) override;
    // The dialog's buttons.
    void RateNow();
    void Later();

    bool IsOpen() const { return m_Open; }
    bool IsPending() const { return m_Pending; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Build();
    void Open();
    void Close();

    engine::RectTransform* m_Panel = nullptr;
    engine::Text* m_Title = nullptr;
    engine::Text* m_Body = nullptr;
    engine::RectTransform* m_Buttons = nullptr;
    bool m_Pending = false;
    bool m_Open = false;
    bool m_Thanking = false;
    bool m_HoldingPause = false;
    float m_Wait = 0.0f;
};
