/*
 * Draws the house adverts over the game and reports back to the ad network when a reward is earned
 * or an advert is closed. While enabled, the overlay is the network's presenter: Present fills the
 * one reusable panel and holds the game's pause, Update advances the clock, and Hide releases the
 * pause and reports the close. m_Show describes the advert on screen and m_Elapsed its age;
 * CanClose derives from them whether the player may leave. Clicks and keys both go through
 * CloseAd, so neither can skip the wait.
 */
#include "game/services/HouseAdOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/services/ServicesUI.h"
#include "game/services/UIRoundedBox.h"
#include "game/services/sdk/MainThread.h"

using namespace engine;
using namespace services_ui;
using services_sdk::HouseAdKind;
using services_sdk::HouseAdNetwork;

namespace {

struct Creative {
    const char* headline;
    const char* body;
    const char* callToAction;
};

// The house ads promote what the game itself offers.
const Creative CREATIVES[] = {
    {"THE F-22 IS WAITING", "Lock on, fire, break away. Take the Raptor over the Alps and clear the sky.",
     "FLY NOW"},
    {"RAIN OVER THE DUNES", "Switch the weather to rain and hunt the enemy squadrons low over the desert.",
     "CHANGE THE WEATHER"},
    {"STEALTH, MISSILES, SPEED", "The F-35 carries more missiles than any jet in your hangar. Try it next mission.",
     "PICK THE F-35"},
};
// Kept as a signed int because Present does remainder arithmetic with it; an unsigned count would
// turn a negative creative number into a huge one.
constexpr int CREATIVE_COUNT = static_cast<int>(sizeof(CREATIVES) / sizeof(CREATIVES[0]));

const Color ACCENT{1.0f, 0.62f, 0.16f, 1.0f};
const Color DIM_TEXT{0.86f, 0.9f, 1.0f, 1.0f};

} // namespace

// The network must not keep a pointer to a destroyed presenter, so the registration is withdrawn
// here as well as in OnDisable.
HouseAdOverlay::~HouseAdOverlay() { HouseAdNetwork::Get().ClearPresenter(this); }

void HouseAdOverlay::Awake() {
    services_sdk::EnsurePump();
    Build();
}

void HouseAdOverlay::OnEnable() { HouseAdNetwork::Get().SetPresenter(this); }

// An open advert is closed first, so the network hears of it and the pause is released before the
// overlay stops being the presenter.
void HouseAdOverlay::OnDisable() {
    if (IsOpen()) Hide(true);
    HouseAdNetwork::Get().ClearPresenter(this);
}

// Builds the panel once and leaves it hidden; Present calls this too, so an advert can arrive
// before Awake has run. Texts that depend on the advert start empty and are filled by Present and
// Refresh.
void HouseAdOverlay::Build() {
    if (m_Panel) return;
    SceneObject* root = GetObject();
    EnsureCanvas(root);
    m_Panel = Stretched(root, "HouseAd");
    Picture(m_Panel, nullptr, Color(0.02f, 0.03f, 0.06f, 0.94f), true); // keeps pointers off the game

    // At 1052 by 597 against the card's 1040 by 585, the frame leaves an accent rim 6 units wide
    // on each side.
    Box(Element(m_Panel->GetObject(), "Frame", {1052, 597}), ACCENT, 14.0f);
    RectTransform* card = Element(m_Panel->GetObject(), "Card", {1040, 585});
    auto* art = card->GetObject()->AddComponent<RawImage>();
    art->SetTexture(content::SpriteAtlas::MenuBackgroundTexture());
    art->raycastTarget = false;
    SceneObject* c = card->GetObject();

    RectTransform* badge = Element(c, "Badge", {112, 32}, {84, -40}, {0, 1}, {0, 1});
    Box(badge, ACCENT, 8.0f);
    m_Badge = Label(Stretched(badge->GetObject(), "Text"), "AD", 18, TextAnchor::MiddleCenter,
                    Color(0.1f, 0.07f, 0.02f, 1.0f), true);
    Label(Element(c, "SmallPrint", {300, 32}, {300, -40}, {0, 1}, {0, 1}), "AeroDuel house ad", 18,
          TextAnchor::MiddleLeft, Color(0.86f, 0.9f, 1.0f, 0.75f));

    m_Headline = Label(Element(c, "Headline", {980, 96}, {0, 150}), "", 64, TextAnchor::MiddleCenter, Color::White(),
                       true);
    m_Body = Label(Element(c, "Body", {820, 90}, {0, 66}), "", 28, TextAnchor::MiddleCenter, DIM_TEXT);

    RectTransform* cta = Element(c, "CallToAction", {380, 72}, {0, -34});
    auto* ctaButton = cta->GetObject()->AddComponent<Button>();
    ctaButton->targetGraphic = Box(cta, ACCENT, 22.0f, true);
    // It leads back into the game it promotes, once the ad may be left.
    ctaButton->Clicked.Add(this, &HouseAdOverlay::CloseAd);
    m_CallToAction = Label(Stretched(cta->GetObject(), "Text"), "", 28, TextAnchor::MiddleCenter, Color::White(), true);

    // What the game offers, on the dark ground of the picture.
    static const char* const FEATURES[3][2] = {
        {"3 JETS", "F-18, F-22, F-35"}, {"2 AREAS", "Alps and desert"}, {"SUN OR RAIN", "Your choice of sky"}};
    // Offsets are -304, 0 and 304; with chips 280 wide this leaves gaps of 24 between them.
    for (int i = 0; i < 3; ++i) {
        RectTransform* chip = Element(c, std::string("Feature") + std::to_string(i + 1), {280, 86},
                                      {(static_cast<float>(i) - 1.0f) * 304.0f, -164});
        Box(chip, Color(1, 1, 1, 0.08f), 14.0f);
        Label(Element(chip->GetObject(), "Title", {260, 36}, {0, 16}), FEATURES[i][0], 26, TextAnchor::MiddleCenter,
              ACCENT, true);
        Label(Element(chip->GetObject(), "Text", {260, 30}, {0, -18}), FEATURES[i][1], 20, TextAnchor::MiddleCenter,
              DIM_TEXT);
    }

    m_Countdown = Label(Element(c, "CloseCountdown", {260, 40}, {-150, -40}, {1, 1}, {1, 1}), "", 22,
                        TextAnchor::MiddleRight, DIM_TEXT);
    RectTransform* close = Element(c, "CloseButton", {64, 64}, {-44, -44}, {1, 1}, {1, 1});
    Image* closeImage = Picture(close, content::sprites::ROUND_BUTTON, Color::White(), true);
    m_CloseButton = close->GetObject()->AddComponent<Button>();
    m_CloseButton->targetGraphic = closeImage;
    m_CloseButton->Clicked.Add(this, &HouseAdOverlay::CloseAd);
    Label(Stretched(close->GetObject(), "Text"), "\xC3\x97", 44, TextAnchor::MiddleCenter, Color::White(), true);

    m_RewardText = Label(Element(c, "RewardText", {700, 36}, {0, 62}, {0.5f, 0}, {0.5f, 0}), "", 24,
                         TextAnchor::MiddleCenter, Color::White(), true);
    m_Progress = Element(c, "Progress", {-96, 10}, {0, 30}, {0, 0}, {1, 0});
    Picture(m_Progress, nullptr, Color(1, 1, 1, 0.22f));
    m_ProgressFill = Picture(Stretched(m_Progress->GetObject(), "Fill"), nullptr, ACCENT);
    m_ProgressFill->SetType(ImageType::Filled);
    m_ProgressFill->SetFillMethod(FillMethod::Horizontal);
    m_ProgressFill->SetFillAmount(0.0f);

    // Only the panel is switched off, not the object carrying this component, so the overlay can
    // stay registered as presenter while no advert shows.
    m_Panel->GetObject()->SetActive(false);
}

// An advert still open is closed and reported before the new one takes over the panel. State left
// from the last advert is reset here, since the widgets are reused.
void HouseAdOverlay::Present(const services_sdk::HouseAdShow& show) {
    Build();
    if (IsOpen()) Hide(true);
    m_Show = show;
    m_Elapsed = 0.0f;
    m_Rewarded = false;
    // The double remainder maps any number, negative ones too, into the table: 4 gives 1, and -1
    // gives -1, then 2, then 2 again, the last creative.
    const Creative& cr = CREATIVES[((show.creative % CREATIVE_COUNT) + CREATIVE_COUNT) % CREATIVE_COUNT];
    bool rewarded = show.kind == HouseAdKind::RewardedVideo;
    m_Badge->SetText(show.test ? "TEST AD" : "AD");
    m_Headline->SetText(cr.headline);
    m_Body->SetText(cr.body);
    m_CallToAction->SetText(cr.callToAction);
    m_Progress->GetObject()->SetActive(rewarded);
    m_RewardText->GetObject()->SetActive(rewarded);
    m_Panel->GetObject()->SetActive(true);
    // The flag pairs each HoldPause with one ReleasePause in Hide, so the pause is never taken
    // twice for one advert.
    if (!m_HoldingPause) {
        m_HoldingPause = true;
        HoldPause();
    }
    Refresh();
}

// A rewarded video can be left only after its reward was granted, an interstitial once
// closeButtonDelay seconds have passed. The delay is read from the settings on each call, so a
// change also affects an advert already showing.
bool HouseAdOverlay::CanClose() const {
    if (!IsOpen()) return false;
    if (m_Show.kind == HouseAdKind::RewardedVideo) return m_Rewarded;
    return m_Elapsed >= HouseAdNetwork::Get().settings.closeButtonDelay;
}

// The label keeps its text after the advert is hidden, hence the IsOpen check. The static empty
// string gives the returned reference something lasting to refer to.
const std::string& HouseAdOverlay::Headline() const {
    static const std::string NONE;
    return IsOpen() && m_Headline ? m_Headline->GetText() : NONE;
}

void HouseAdOverlay::CloseAd() {
    if (CanClose()) Hide(true);
}

void HouseAdOverlay::Hide(bool tellNetwork) {
    // The id is saved before m_Show is cleared, and the network is told last. If Closed led
    // straight to another Present, that call would find the panel hidden and the pause released.
    // An id of 0 is not reported.
    uint64_t id = m_Show.id;
    m_Show = services_sdk::HouseAdShow{};
    if (m_Panel) m_Panel->GetObject()->SetActive(false);
    if (m_HoldingPause) {
        m_HoldingPause = false;
        ReleasePause();
    }
    if (tellNetwork && id) HouseAdNetwork::Get().Closed(id);
}

void HouseAdOverlay::Update() {
    if (!IsOpen()) return;
    // Unscaled time keeps the countdown running even when the game's time scale is 0.
    m_Elapsed += Time::UnscaledDeltaTime();
    const auto& settings = HouseAdNetwork::Get().settings;
    // m_Rewarded makes sure the reward is reported once per advert. Setting it here, before the
    // close key is read, also lets a key pressed in this same frame close the video.
    if (m_Show.kind == HouseAdKind::RewardedVideo && !m_Rewarded && m_Elapsed >= settings.rewardedVideoSeconds) {
        m_Rewarded = true;
        HouseAdNetwork::Get().Rewarded(m_Show.id);
    }
    Refresh();
    bool closeKey = Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Enter) ||
                    Input::GetKeyDown(Key::KeypadEnter) || Input::GetGamepadButtonDown(GamepadButton::A) ||
                    Input::GetGamepadButtonDown(GamepadButton::B);
    if (closeKey) CloseAd();
}

void HouseAdOverlay::Refresh() {
    const auto& settings = HouseAdNetwork::Get().settings;
    bool closable = CanClose();
    m_CloseButton->GetObject()->SetActive(closable);
    if (m_Show.kind == HouseAdKind::RewardedVideo) {
        // The floor of 0.01 avoids a division by zero. For a 6 second video at 4.5 seconds the bar
        // is filled to 0.75.
        float length = std::max(0.01f, settings.rewardedVideoSeconds);
        m_ProgressFill->SetFillAmount(m_Elapsed / length);
        int left = static_cast<int>(std::ceil(std::max(0.0f, settings.rewardedVideoSeconds - m_Elapsed)));
        m_RewardText->SetText(m_Rewarded ? "Reward earned!" : "Reward in " + std::to_string(left) + " s");
        m_Countdown->SetText("");
    } else {
        // Rounding up shows a started second as a whole one: with a delay of 3 and 0.2 elapsed,
        // 2.8 reads "Close in 3". The text vanishes as soon as the close button appears.
        int left = static_cast<int>(std::ceil(std::max(0.0f, settings.closeButtonDelay - m_Elapsed)));
        m_Countdown->SetText(closable ? "" : "Close in " + std::to_string(left));
    }
}
