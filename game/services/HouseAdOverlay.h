#pragma once
// Puts the house ads on screen: a full-screen interstitial promoting the
// game's own aircraft, areas and weather, closable after a moment, and a
// short rewarded "video" that counts down to its reward. While an ad is
// open the game is paused and pointers cannot reach the game underneath.
// Sits on the services' overlay canvas and builds its panel when it wakes.

#include "engine/core/Component.h"
#include "game/services/sdk/HouseAdNetwork.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine

class HouseAdOverlay : public engine::Component, public services_sdk::IHouseAdPresenter {
    ENGINE_COMPONENT(HouseAdOverlay)
public:
    ~HouseAdOverlay() override;

    void Present(const services_sdk::HouseAdShow& show) override;
    // Closes the ad on screen once it may be closed (close button, Escape,
    // Enter, the gamepad's A or B).
    void CloseAd();

    bool IsOpen() const { return m_Show.id != 0; }
    bool CanClose() const;
    // The headline of the creative on screen ("" when closed).
    const std::string& Headline() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Build();
    void Refresh();
    void Hide(bool tellNetwork);

    services_sdk::HouseAdShow m_Show;
    float m_Elapsed = 0.0f;
    bool m_Rewarded = false;
    bool m_HoldingPause = false;

    engine::RectTransform* m_Panel = nullptr;
    engine::Text* m_Badge = nullptr;
    engine::Text* m_Headline = nullptr;
    engine::Text* m_Body = nullptr;
    engine::Text* m_CallToAction = nullptr;
    engine::Text* m_Countdown = nullptr;
    engine::Button* m_CloseButton = nullptr;
    engine::RectTransform* m_Progress = nullptr;
    engine::Image* m_ProgressFill = nullptr;
    engine::Text* m_RewardText = nullptr;
};
