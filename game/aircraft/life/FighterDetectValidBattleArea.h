#pragma once
// Watches whether the player's aircraft is inside the battle area of the
// scene's EnvironmentAreaSettings (height not counted). Outside it, a
// flashing warning counts down the seconds left; after maxStayTime seconds
// outside, `stayTimeOutEvent` is raised once for that stay. Flying back in
// clears everything, so the next stay outside starts a fresh count.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneEvent.h"

class EnvironmentAreaSettings;

namespace engine {
class RectTransform;
class Text;
} // namespace engine

class FighterDetectValidBattleArea : public engine::Component {
    ENGINE_COMPONENT(FighterDetectValidBattleArea)

    // None: the scene's first EnvironmentAreaSettings, found before the first frame.
    EnvironmentAreaSettings* environmentAreaSettings = nullptr;
    engine::RectTransform* alertPanel = nullptr;
    engine::RectTransform* countDownPanel = nullptr;
    engine::Text* stayTimeCountdownText = nullptr;
    float alertFlashInterval = 0.5f;
    float maxStayTime = 5.0f;
    engine::SceneEvent stayTimeOutEvent;

    bool IsOutOfValidBattleArea() const { return m_IsOutOfValidBattleArea; }
    float OutOfValidBattleAreaCurrentDuration() const { return m_OutOfValidBattleAreaCurrentDuration; }
    bool StayTimeOutEventRaised() const { return m_OutOfValidBattleAreaEventLock; }

    // The warning's text for `seconds` spent outside: "{0} s" with the whole
    // seconds left (0 … maxStayTime).
    std::string CountdownText(float seconds) const;

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;
    // A stopped watch (a destroyed aircraft) shows no warning, and starts a
    // fresh count if it runs again.
    void OnDisable() override;

private:
    void AlertPanelFlash(bool show);
    static void Show(engine::RectTransform* panel, bool show);

    float m_AlertPanelFlashTimer = 0.0f;
    bool m_AlertPanelInitTimerLock = false;
    bool m_IsOutOfValidBattleArea = false;
    float m_OutOfValidBattleAreaTimer = 0.0f;
    bool m_OutOfValidBattleAreaTimerInitLock = false;
    float m_OutOfValidBattleAreaCurrentDuration = 0.0f;
    bool m_OutOfValidBattleAreaEventLock = false;
};
