/*
 * Asks the area settings each frame whether the aircraft is inside and, if not, measures the stay
 * from the first frame outside. One lock marks that the start time has been taken, another that
 * the time-out event has been raised; returning or disabling the component clears both. The
 * flashing panel runs on a timer and lock of its own, restarted whenever the warning is hidden.
 */
#include "game/aircraft/life/FighterDetectValidBattleArea.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/EnvironmentAreaSettings.h"

using engine::Field;

namespace {
float Now() { return static_cast<float>(engine::Time::GameTime()); }
} // namespace

void FighterDetectValidBattleArea::Fields(engine::FieldVisitor& v) {
    Field(v, "environmentAreaSettings", environmentAreaSettings);
    Field(v, "alertPanel", alertPanel);
    Field(v, "countDownPanel", countDownPanel);
    Field(v, "stayTimeCountdownText", stayTimeCountdownText);
    Field(v, "alertFlashInterval", alertFlashInterval);
    Field(v, "maxStayTime", maxStayTime);
    Field(v, "stayTimeOutEvent", stayTimeOutEvent);
}

void FighterDetectValidBattleArea::TraceFields(engine::FieldVisitor& v) {
    Field(v, "outOfArea", m_IsOutOfValidBattleArea);
    Field(v, "outOfAreaDuration", m_OutOfValidBattleAreaCurrentDuration);
}

// The fraction is cut off, not rounded: with a maximum of 5, 0 seconds outside gives "5 s" and
// 0.02 gives "4 s", so the final second reads "0 s". A non-finite rest becomes 0 before the
// integer cast, which would be undefined for it.
std::string FighterDetectValidBattleArea::CountdownText(float seconds) const {
    float left = maxStayTime - seconds;
    if (!std::isfinite(left)) left = 0.0f;
    left = std::clamp(left, 0.0f, std::max(0.0f, maxStayTime));
    return std::to_string(static_cast<int64_t>(left)) + " s";
}

void FighterDetectValidBattleArea::Start() {
    if (engine::Alive(environmentAreaSettings)) return;
    std::vector<EnvironmentAreaSettings*> found;
    if (engine::Scene* scene = GetScene()) scene->FindComponents(found);
    environmentAreaSettings = found.empty() ? nullptr : found.front();
    if (!environmentAreaSettings)
        engine::Log::Error("FighterDetectValidBattleArea on {0}: the scene has no EnvironmentAreaSettings; the battle "
                           "area is not watched",
                           Name());
}

void FighterDetectValidBattleArea::Show(engine::RectTransform* panel, bool show) {
    if (!engine::Alive(panel)) return;
    engine::SceneObject* o = panel->GetObject();
    // Switches only on a real change, so Update can call this every frame.
    if (o->ActiveSelf() != show) o->SetActive(show);
}

void FighterDetectValidBattleArea::Update() {
    // Without an area nothing is outside it (reported before the first frame).
    if (!engine::Alive(environmentAreaSettings)) return;
    m_IsOutOfValidBattleArea = !environmentAreaSettings->IsInValidBattleArea(GetTransform()->Position());

    if (!m_IsOutOfValidBattleArea) {
        AlertPanelFlash(false);
        Show(countDownPanel, false);
        m_OutOfValidBattleAreaTimerInitLock = false;
        m_OutOfValidBattleAreaEventLock = false;
        return;
    }

    const float now = Now();
    // Only the first frame of a stay sets the start time; without the lock the duration would stay
    // 0.
    if (!m_OutOfValidBattleAreaTimerInitLock) {
        m_OutOfValidBattleAreaTimer = now;
        m_OutOfValidBattleAreaTimerInitLock = true;
    }
    m_OutOfValidBattleAreaCurrentDuration = now - m_OutOfValidBattleAreaTimer;

    if (m_OutOfValidBattleAreaCurrentDuration >= maxStayTime) {
        // For the rest of this stay nothing more happens, and the panels remain hidden.
        if (m_OutOfValidBattleAreaEventLock) return;
        // Set before raising, so a target asking StayTimeOutEventRaised already gets true.
        m_OutOfValidBattleAreaEventLock = true;
        stayTimeOutEvent.Invoke();
        AlertPanelFlash(false);
        Show(countDownPanel, false);
    } else {
        AlertPanelFlash(true);
        Show(countDownPanel, true);
    }
}

void FighterDetectValidBattleArea::OnDisable() {
    AlertPanelFlash(false);
    Show(countDownPanel, false);
    m_IsOutOfValidBattleArea = false;
    m_OutOfValidBattleAreaTimerInitLock = false;
    m_OutOfValidBattleAreaEventLock = false;
}

void FighterDetectValidBattleArea::AlertPanelFlash(bool show) {
    if (!show) {
        Show(alertPanel, false);
        m_AlertPanelInitTimerLock = false;
        return;
    }
    const std::string text = CountdownText(m_OutOfValidBattleAreaCurrentDuration);
    const bool hasText = engine::Alive(stayTimeCountdownText);
    const float now = Now();
    // Each warning starts lit with fresh text, whatever state the previous one ended in.
    if (!m_AlertPanelInitTimerLock) {
        m_AlertPanelFlashTimer = now;
        Show(alertPanel, true);
        if (hasText) stayTimeCountdownText->SetText(text);
        m_AlertPanelInitTimerLock = true;
    }
    // With an interval of 0.5 the panel is lit for half a second and then dark for as long. The
    // timer restarts at the current frame, so a long frame causes one switch, not several.
    if (now - m_AlertPanelFlashTimer >= alertFlashInterval) {
        m_AlertPanelFlashTimer = now;
        if (engine::Alive(alertPanel)) Show(alertPanel, !alertPanel->GetObject()->ActiveSelf());
    }
    // Runs after the switch, so a panel that has just lit up shows the current count.
    if (hasText && engine::Alive(alertPanel) && alertPanel->GetObject()->ActiveSelf()) stayTimeCountdownText->SetText(text);
}
