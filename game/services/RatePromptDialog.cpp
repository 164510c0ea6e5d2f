/*
 * Runs the rate-us dialog as a small state machine: idle, pending, open and thanking.
 * PresentRateDialog makes it pending, Update counts the wait down and calls Open, and the buttons
 * or keys lead to RateNow or Later and so to Close. One timer, m_Wait, serves both the delay
 * before opening and the time the thanks stay up. While open, the dialog owns one hold on the
 * shared pause, which Close gives back.
 */
#include "game/services/RatePromptDialog.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/services/ServicesUI.h"
#include "game/services/UIRoundedBox.h"
#include "game/services/UIStar.h"
#include "game/services/sdk/HouseAdNetwork.h"
#include "game/services/sdk/MainThread.h"

using namespace engine;
using namespace services_ui;

namespace {
const Color ACCENT{1.0f, 0.62f, 0.16f, 1.0f};
constexpr const char* TITLE = "Enjoying AeroDuel?";
constexpr const char* BODY = "If you have a moment, please rate us. It only takes a few seconds and helps a lot!";
constexpr float THANKS_SECONDS = 1.5f;
} // namespace

RatePromptDialog::~RatePromptDialog() { rating_prompt::ClearPresenter(this); }

void RatePromptDialog::Fields(FieldVisitor& v) {
    Field(v, "significantEventsBeforePrompt", significantEventsBeforePrompt);
    Field(v, "showDelay", showDelay);
}

void RatePromptDialog::Awake() {
    services_sdk::EnsurePump();
    // The component's own threshold replaces the prompt's default from here on; a value below 1 is
    // raised to 1 there.
    rating_prompt::SetEventsBeforePrompt(significantEventsBeforePrompt);
    Build();
}

void RatePromptDialog::OnEnable() { rating_prompt::SetPresenter(this); }

void RatePromptDialog::OnDisable() {
    // Closing first gives back the pause hold. Without it, a dialog disabled while open would
    // leave the game frozen, as Update no longer runs to close it.
    if (m_Open) Close();
    m_Pending = false;
    rating_prompt::ClearPresenter(this);
}

// Builds the panel once and leaves it hidden. Later calls return at once, so PresentRateDialog can
// call it again without making a second panel.
void RatePromptDialog::Build() {
    if (m_Panel) return;
    SceneObject* root = GetObject();
    EnsureCanvas(root);
    m_Panel = Stretched(root, "RatePrompt");
    // With no sprite this is a plain dark sheet over the whole canvas; it takes pointers, so
    // clicks beside the card stop here.
    Picture(m_Panel, nullptr, Color(0.0f, 0.0f, 0.02f, 0.6f), true);

    // The frame is 8 units larger than the card in both directions, which leaves a 4-unit accent
    // rim. Its corner radius of 22 is the card's 18 plus that rim, so the curves run parallel.
    Box(Element(m_Panel->GetObject(), "Frame", {648, 408}), ACCENT, 22.0f);
    RectTransform* card = Element(m_Panel->GetObject(), "Card", {640, 400});
    Box(card, Color(0.1f, 0.13f, 0.2f, 1.0f), 18.0f, true);
    SceneObject* c = card->GetObject();
    m_Title = Label(Element(c, "Title", {580, 60}, {0, 136}), TITLE, 40, TextAnchor::MiddleCenter, Color::White(), true);
    for (int i = 0; i < 5; ++i) {
        // Centres the row on the middle star: i = 0 to 4 gives x = -144, -72, 0, 72 and 144. Stars
        // 58 wide at a step of 72 leave gaps of 14.
        RectTransform* s = Element(c, "Star" + std::to_string(i + 1), {58, 58}, {(static_cast<float>(i) - 2.0f) * 72.0f, 56});
        auto* star = s->GetObject()->AddComponent<UIStar>();
        star->SetColor(ACCENT);
        star->raycastTarget = false;
    }
    m_Body = Label(Element(c, "Body", {540, 80}, {0, -30}), BODY, 24, TextAnchor::MiddleCenter,
                   Color(0.86f, 0.9f, 1.0f, 1.0f));
    m_Buttons = Element(c, "Buttons", {580, 72}, {0, -128});
    Button* rate = LabelButton(m_Buttons->GetObject(), "RateNow", "Rate now", {240, 66}, {-134, 0}, &ACCENT);
    rate->Clicked.Add(this, &RatePromptDialog::RateNow);
    Button* later = LabelButton(m_Buttons->GetObject(), "Later", "Later", {240, 66}, {134, 0}, nullptr);
    later->Clicked.Add(this, &RatePromptDialog::Later);
    m_Panel->GetObject()->SetActive(false);
}

// True means the dialog is open or will open, not that it is on screen already. A disabled
// component refuses, since its Update would not run the wait down.
bool RatePromptDialog::PresentRateDialog(bool now) {
    if (!IsActiveAndEnabled()) return false;
    Build();
    if (m_Open) return true;
    // A further event while pending does not restart the wait: with a delay of 0.8, an event 0.3
    // seconds in still leaves 0.5. A request for now cuts it to zero, and the next Update opens
    // the dialog if no ad is showing.
    if (!m_Pending || now) m_Wait = now ? 0.0f : showDelay;
    m_Pending = true;
    return true;
}

void RatePromptDialog::Open() {
    m_Pending = false;
    m_Open = true;
    m_Thanking = false;
    // Both texts are set again because RateNow overwrites them and hides the buttons; a second
    // opening would otherwise still show the thanks.
    m_Title->SetText(TITLE);
    m_Body->SetText(BODY);
    m_Buttons->GetObject()->SetActive(true);
    m_Panel->GetObject()->SetActive(true);
    // The flag keeps this dialog to a single hold, so that Close releases exactly what Open took.
    if (!m_HoldingPause) {
        m_HoldingPause = true;
        HoldPause();
    }
    // Marked on opening, not on an answer, so choosing Later or quitting with the dialog up also
    // counts as having been asked.
    rating_prompt::MarkShown();
}

void RatePromptDialog::Close() {
    m_Open = false;
    m_Thanking = false;
    m_Panel->GetObject()->SetActive(false);
    if (m_HoldingPause) {
        m_HoldingPause = false;
        ReleasePause();
    }
}

void RatePromptDialog::RateNow() {
    if (!m_Open || m_Thanking) return;
    // There is no store on this platform to send the player to: thank them.
    m_Thanking = true;
    m_Wait = THANKS_SECONDS;
    m_Title->SetText("Thank you!");
    m_Body->SetText("Your support keeps AeroDuel flying.");
    m_Buttons->GetObject()->SetActive(false);
    Log::Info("The player chose to rate the game");
}

void RatePromptDialog::Later() {
    if (m_Open && !m_Thanking) Close();
}

void RatePromptDialog::Update() {
    // Unscaled time is needed because the pause sets the time scale to zero; scaled time would
    // stand still and the thanks would never close.
    float dt = Time::UnscaledDeltaTime();
    if (m_Pending) {
        // An ad on screen goes first; the dialog follows a moment after it.
        if (services_sdk::HouseAdNetwork::Get().IsShowing()) return;
        // Not reached while an ad is showing, so the wait stands still and its remainder runs once
        // the ad has gone.
        m_Wait -= dt;
        if (m_Wait <= 0.0f) Open();
        // Keys are not read in the frame that opens the dialog, so a press made just before it
        // appeared does not answer it.
        return;
    }
    if (!m_Open) return;
    if (m_Thanking) {
        m_Wait -= dt;
        if (m_Wait <= 0.0f) Close();
        return;
    }
    if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::KeypadEnter) ||
        Input::GetGamepadButtonDown(GamepadButton::A))
        RateNow();
    else if (Input::GetKeyDown(Key::Escape) || Input::GetGamepadButtonDown(GamepadButton::B))
        Later();
}
