/*
 * Draws a top-down radar around the aircraft that carries this component and raises the missile
 * alert. LateUpdate redraws the whole map while it is shown; while hidden it only looks for
 * missiles aimed at the aircraft, so the alert works either way. A redraw moves the radar camera,
 * sizes the panel and rings, then gives units with the listed tags pooled markers on the content
 * panel. The unit-to-marker dictionary carries markers from frame to frame until their unit is
 * gone. The zoom that FadeScaleEvent changes feeds the camera, the rings and the marker size.
 */
#include "game/displays/FighterRadarSystem.h"

#include "game/displays/DisplayWidgets.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/weapons/Missile.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/PoolManager.h"

using engine::Alive;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// Moves a towards b by at most d and lands on b exactly once within reach, so the value cannot
// swing around its goal. With d 0.06 and b 2.0, 1.0 becomes 1.06 and 1.97 becomes 2.0.
float Approach(float a, float b, float d) {
    if (std::abs(b - a) <= d) return b;
    return a + Sign(b - a) * d;
}

// A deactivated unit counts as gone just like a destroyed one, so its marker is recycled too.
bool Present(const SceneObject* o) { return Alive(o) && o->ActiveInHierarchy(); }

float Yaw(const engine::Quaternion& q) { return engine::ToEuler(q).y; }

} // namespace

void FighterRadarSystem::CircleInfo::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "circleTransform", circleTransform);
    engine::Field(v, "radius", radius);
}

void FighterRadarSystem::CircleInfoArray::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "radarDetectCircle", radarDetectCircle);
    engine::Field(v, "missileAttackCircle", missileAttackCircle);
    engine::Field(v, "machineGunAttackCircle", machineGunAttackCircle);
}

void FighterRadarSystem::MapItemInfo::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "tag", tag);
    engine::Field(v, "unitSprite", unitSprite);
    engine::Field(v, "unitColor", unitColor);
    engine::Field(v, "useDirectionSprite", useDirectionSprite);
    engine::Field(v, "directionSprite", directionSprite);
    engine::Field(v, "directionSpriteColor", directionSpriteColor);
}

void FighterRadarSystem::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "radarCameraRoot", radarCameraRoot);
    engine::Field(v, "radarCamera", radarCamera);
    engine::Field(v, "rootPanel_WorldSpace", rootPanel_WorldSpace);
    engine::Field(v, "contentPanel_WorldSpace", contentPanel_WorldSpace);
    engine::Field(v, "rootPanel", rootPanel);
    engine::Field(v, "backgroundPanel", backgroundPanel);
    engine::Field(v, "directionPanel", directionPanel);
    engine::Field(v, "circleInfoArray", circleInfoArray);
    engine::Field(v, "mapItemInfos", mapItemInfos);
    engine::Field(v, "mapItemPrefab", mapItemPrefab);
    engine::Field(v, "mapItemSize", mapItemSize);
    engine::Field(v, "mapSize", mapSize);
    engine::Field(v, "mapPositon", mapPositon);
    engine::Field(v, "mapPositonOffSet", mapPositonOffSet);
    engine::Field(v, "missileTag", missileTag);
    engine::Field(v, "missileAlertUI", missileAlertUI);
    engine::Field(v, "missileAlertAudio", missileAlertAudio);
    engine::Field(v, "showWhenGameStart", showWhenGameStart);
}

// ---------------------------------------------------------------- lifecycle

void FighterRadarSystem::Start() {
    // The pool has to be fetched before ShowMap below, which may draw at once: CanDraw refuses to
    // draw without a pool.
    if (Alive(mapItemPrefab)) {
        if (PoolManager* manager = PoolManager::GetInstance()) m_RadarUIItemPool = manager->GetPool_AutoCreate(mapItemPrefab);
    }
    UpdateCamera();
    SetPlayerRadarSystemPosition();
    // Not through the virtual operation: the start state is the radar's own
    // choice, not a call a subclass (or a test's stand-in) should see.
    ShowMap(showWhenGameStart);
}

void FighterRadarSystem::LateUpdate() {
    if (m_IsShowUIMap) ShowPlayerRadar();
    else DetectAllAttackPlayerMissile();
}

// ---------------------------------------------------------------- operations

void FighterRadarSystem::ShowUIMapOnScreen(bool show) { ShowMap(show); }

void FighterRadarSystem::ShowMap(bool show) {
    if (Alive(rootPanel_WorldSpace)) rootPanel_WorldSpace->GetObject()->SetActive(show);
    if (Alive(rootPanel)) rootPanel->GetObject()->SetActive(show);
    // Showing starts from an empty dictionary and draws immediately, so the panel does not appear
    // with markers left from before. Hiding leaves the markers in place; the next show recycles
    // them.
    if (show) {
        for (auto& [unit, marker] : m_UnitGameObject_RadarItemDic) RecycleMarker(marker);
        m_UnitGameObject_RadarItemDic.clear();
        ShowPlayerRadar();
    }
    m_IsShowUIMap = show;
}

void FighterRadarSystem::UpdateCamera() {
    const float scale = m_CurrentCircleScale > 0.0f ? m_CurrentCircleScale : 1.0f;
    // Zooming in narrows the camera's view: a detect radius of 1000 at scale 2 gives an
    // orthographic size of 500.
    if (Alive(radarCamera)) radarCamera->orthographicSize = circleInfoArray.radarDetectCircle.radius / scale;
    if (!Alive(radarCameraRoot)) return;
    engine::Transform* root = radarCameraRoot->GetTransform();
    const Vector3 aircraft = GetTransform()->Position();
    // The camera root follows the aircraft across the ground but keeps its own height, and below
    // it takes only the aircraft's yaw, so climbing, pitching or banking does not tilt the map.
    root->SetPosition(Vector3(aircraft.x, root->Position().y, aircraft.z));
    const Vector3 euler = root->EulerAngles();
    root->SetEulerAngles(Vector3(euler.x, GetTransform()->EulerAngles().y, euler.z));
}

void FighterRadarSystem::SetPlayerRadarSystemPosition() {
    if (!Alive(rootPanel) || !Alive(backgroundPanel)) return;
    const Vector2 size = rootPanel->Size();
    // The panel is a square measured from the root's shorter side. A 1920 x 1080 root with mapSize
    // 0.25 gives a side of 270 and R of 135, and TopRight then puts the anchored position at
    // (-135, -135) from that corner, before the offset.
    const float a = std::min(size.x, size.y) * mapSize;
    const float R = a * 0.5f;
    m_RadarRadius = R;
    Vector2 anchor{0.5f, 0.5f};
    Vector2 c{0.0f, 0.0f};
    switch (mapPositon) {
    case MapPosition::TopLeft: anchor = {0, 1}, c = {R, -R}; break;
    case MapPosition::TopRight: anchor = {1, 1}, c = {-R, -R}; break;
    case MapPosition::Center: anchor = {0.5f, 0.5f}, c = {0, 0}; break;
    case MapPosition::BottomLeft: anchor = {0, 0}, c = {R, R}; break;
    case MapPosition::BottomRight: anchor = {1, 0}, c = {-R, R}; break;
    }
    backgroundPanel->SetAnchors(anchor, anchor);
    m_RadarCenterPosition = c + mapPositonOffSet;
    backgroundPanel->SetSizeDelta(Vector2(a, a));
    backgroundPanel->SetAnchoredPosition(m_RadarCenterPosition);
    const float detect = circleInfoArray.radarDetectCircle.radius;
    for (const CircleInfo* ring : {&circleInfoArray.radarDetectCircle, &circleInfoArray.missileAttackCircle,
                                   &circleInfoArray.machineGunAttackCircle}) {
        if (!Alive(ring->circleTransform)) continue;
        // A zero detect radius would make every ring infinite: such rings collapse instead.
        const float d = detect > 0.0f ? a * (ring->radius / detect) * m_CurrentCircleScale : 0.0f;
        ring->circleTransform->SetSizeDelta(Vector2(d, d));
    }
}

// Picks a zoom that fits the smallest ring the target is inside, and moves the current scale
// towards it a little per call. It changes only the scale; the next redraw applies it. Without a
// live target the scale eases back to 1.
void FighterRadarSystem::FadeScaleEvent(SceneObject* attackTarget) {
    const float step = engine::Time::DeltaTime() * 3.0f;
    if (!Alive(attackTarget)) {
        m_CurrentCircleScale = Lerp(m_CurrentCircleScale, 1.0f, step);
        return;
    }
    const Vector3 a = GetTransform()->Position();
    const Vector3 t = attackTarget->GetTransform()->Position();
    // Distance over the ground only, since the map shows no height.
    const float d = std::sqrt((t.x - a.x) * (t.x - a.x) + (t.z - a.z) * (t.z - a.z));
    const float rg = circleInfoArray.machineGunAttackCircle.radius;
    const float rm = circleInfoArray.missileAttackCircle.radius;
    const float rd = circleInfoArray.radarDetectCircle.radius;
    float r = rd;
    if (d <= rg) r = rg;
    else if (d < rm) r = rm;
    // A ring of no size has no zoom to offer: keep the reach.
    if (!(r > 0.0f) || !(rd > 0.0f)) r = rd > 0.0f ? rd : 1.0f;
    // With detect 1000 and missile range 500, a target at 400 and outside gun range gives a goal
    // of 2; beyond 500 the goal is 1, the full reach.
    const float goal = rd > 0.0f ? rd / r : 1.0f;
    m_CurrentCircleScale = Approach(m_CurrentCircleScale, goal, step);
}

SceneObject* FighterRadarSystem::MarkerOf(SceneObject* unit) const {
    auto it = m_UnitGameObject_RadarItemDic.find(unit);
    return it == m_UnitGameObject_RadarItemDic.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- drawing

bool FighterRadarSystem::CanDraw() const {
    return Alive(radarCameraRoot) && Alive(contentPanel_WorldSpace) && m_RadarUIItemPool != nullptr;
}

void FighterRadarSystem::ShowPlayerRadar() {
    // The main view must never film the radar's panel, whichever camera came first.
    if (Alive(rootPanel_WorldSpace) && Alive(radarCamera))
        display_widgets::KeepLayerToCamera(rootPanel_WorldSpace->GetObject()->Layer(), radarCamera, m_Cameras);
    // The camera goes first because the markers below are placed using the camera root's position
    // and rotation, which must match the aircraft's in this frame.
    UpdateCamera();
    SetPlayerRadarSystemPosition();
    const float yaw = GetTransform()->EulerAngles().y;
    if (Alive(directionPanel)) {
        engine::Transform* rose = directionPanel->GetTransform();
        const Vector3 e = rose->LocalEulerAngles();
        // The rose turns by the yaw and each label turns back by the same angle, so the letters
        // stay upright: at yaw 90 the rose has 90 about Z and its labels -90.
        rose->SetLocalEulerAngles(Vector3(e.x, e.y, yaw));
        for (engine::Transform* label : rose->Children()) {
            const Vector3 le = label->LocalEulerAngles();
            label->SetLocalEulerAngles(Vector3(le.x, le.y, -yaw));
        }
    }
    for (const MapItemInfo& entry : mapItemInfos) {
        // The entry with the missile tag takes its own path, because it also decides the alert and
        // leaves out missiles aimed at others.
        if (entry.tag == missileTag) DrawRadarAllAttackPlayerMissile(entry);
        else DrawRadarAllUnit(entry);
    }
    // The loops above visit only units that are present, so markers of units that vanished since
    // the last frame have to be removed separately.
    ClearInvalidUIItem();
}

Vector3 FighterRadarSystem::LocalOffset(SceneObject* unit) const {
    const Vector3 d = unit->GetTransform()->Position() - GetTransform()->Position();
    if (!Alive(radarCameraRoot)) return d;
    // Undoing the camera root's rotation gives the offset as the radar sees it, x to the right and
    // z ahead. With the root turned 90 degrees about Y, a unit at world offset (100, 0, 0) comes
    // out as (0, 0, 100), straight ahead.
    return glm::inverse(radarCameraRoot->GetTransform()->Rotation()) * d;
}

bool FighterRadarSystem::WithinReach(const Vector3& l) const {
    const float rd = circleInfoArray.radarDetectCircle.radius;
    // The reach is a square, not a circle, and ignores height: with a radius of 1000, an offset of
    // 900 on both axes is inside. A unit exactly at the radius is outside.
    return std::abs(l.x) < rd && std::abs(l.z) < rd;
}

float FighterRadarSystem::MarkerSize() const {
    const float scale = m_CurrentCircleScale > 0.0f ? m_CurrentCircleScale : 1.0f;
    // Markers lie in the space the camera films, so they shrink as it zooms in and stay near the
    // same size on the display. The fixed tenth lets them grow slightly: size 10 gives 11 at scale
    // 1 and 6, not 5.5, at scale 2.
    return mapItemSize * 0.1f + mapItemSize / scale;
}

void FighterRadarSystem::SetUpMarker(SceneObject* marker, const std::shared_ptr<engine::Sprite>& sprite,
                                     const engine::Color& color) const {
    // Everything is set again on each draw, since a pooled marker may come from another unit and
    // the same marker switches between unit sprite and edge arrow.
    marker->GetTransform()->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    const float s = MarkerSize();
    if (auto* rt = marker->GetComponent<engine::RectTransform>()) rt->SetSizeDelta(Vector2(s, s));
    if (auto* image = marker->GetComponent<engine::Image>()) {
        image->SetSprite(sprite);
        image->SetColor(color);
    }
}

// Returns the unit's marker, spawning one if needed, or null when there is no pool or panel or the
// spawn fails. isNew is true in the null case too, so callers test the pointer first.
SceneObject* FighterRadarSystem::MarkerFor(SceneObject* unit, bool& isNew) {
    auto it = m_UnitGameObject_RadarItemDic.find(unit);
    if (it != m_UnitGameObject_RadarItemDic.end()) {
        PoolItem* item = Alive(it->second) ? it->second->GetComponent<PoolItem>() : nullptr;
        // A marker already back in the pool may be handed to another unit, so it must not be drawn
        // for this one.
        if (item && !item->IsInPool()) {
            isNew = false;
            return it->second;
        }
        // The marker itself went away or was taken back (pool teardown): forget it and make a new one.
        m_UnitGameObject_RadarItemDic.erase(it);
    }
    isNew = true;
    if (!m_RadarUIItemPool || !Alive(contentPanel_WorldSpace)) return nullptr;
    engine::Transform* content = contentPanel_WorldSpace->GetTransform();
    SceneObject* marker = m_RadarUIItemPool->SpawnGameObjectPoolItem(content->Position(), engine::Quaternion(1, 0, 0, 0));
    if (!marker) return nullptr;
    marker->GetTransform()->SetParent(content, false);
    m_UnitGameObject_RadarItemDic[unit] = marker;
    return marker;
}

void FighterRadarSystem::RecycleMarker(SceneObject* marker) {
    if (!Alive(marker)) return;
    if (auto* item = marker->GetComponent<PoolItem>()) item->Recycle();
}

// Draws one unit, either as a marker at its position or, when it is out of reach, as an arrow on
// the edge of the square if the entry allows arrows. RadarUIItemAnimationEvent is raised only for
// a marker that existed before this call, not on the frame it is spawned.
void FighterRadarSystem::DrawUnit(SceneObject* unit, const MapItemInfo& info, bool arrowFlashOff) {
    const Vector3 l = LocalOffset(unit);
    const float rd = circleInfoArray.radarDetectCircle.radius;
    if (WithinReach(l)) {
        bool isNew = false;
        SceneObject* marker = MarkerFor(unit, isNew);
        if (!marker) return;
        SetUpMarker(marker, info.unitSprite, info.unitColor);
        const Vector3 p = unit->GetTransform()->Position();
        // The panel uses world coordinates, with world z as its y, and the camera moves over it. A
        // heading of 90 becomes -90 about Z, which turns the sprite from up to right.
        marker->GetTransform()->SetLocalPosition(Vector3(p.x, p.z, 0.0f));
        marker->GetTransform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, -unit->GetTransform()->EulerAngles().y));
        if (!isNew) engine::SafeEvent::Invoke(RadarUIItemAnimationEvent, unit, marker);
        return;
    }
    // An entry without arrows drops the marker as soon as the unit leaves the reach; coming back
    // spawns a fresh one.
    if (!info.useDirectionSprite) {
        auto it = m_UnitGameObject_RadarItemDic.find(unit);
        if (it != m_UnitGameObject_RadarItemDic.end()) {
            SceneObject* marker = it->second;
            m_UnitGameObject_RadarItemDic.erase(it);
            RecycleMarker(marker);
        }
        return;
    }
    const float s = MarkerSize();
    const float ax = std::abs(l.x), az = std::abs(l.z);
    Vector3 p;
    float theta;
    // The larger axis decides which edge the arrow sits on, and the other coordinate is scaled to
    // keep the direction. With rd 1000, marker size 100 and offset (2000, 0, 500), the arrow lands
    // at (950, 0, 250), half a marker inside the right edge. Being out of reach, the larger axis
    // is at least rd, so a positive radius keeps the divisor above zero.
    if (ax >= az) {
        p = Vector3(rd * Sign(l.x) - s * Sign(l.x) * 0.5f, 0.0f, az * rd * Sign(l.z) / ax);
        theta = 90.0f * Sign(l.x);
    } else {
        p = Vector3(ax * rd * Sign(l.x) / az, 0.0f, rd * Sign(l.z) - s * Sign(l.z) * 0.5f);
        // 0 for the far edge ahead and 180 for the one behind; the side edges use 90 and -90.
        theta = 90.0f - 90.0f * Sign(l.z);
    }
    engine::Transform* root = radarCameraRoot->GetTransform();
    // The edge point is in the radar's frame, so it is taken back to world space, where the
    // panel's markers are laid out.
    const Vector3 P = root->TransformPoint(p);
    const float phi = Yaw(root->Rotation() * engine::AngleAxis(theta, Vector3(0.0f, 1.0f, 0.0f)));
    bool isNew = false;
    SceneObject* marker = MarkerFor(unit, isNew);
    if (!marker) return;
    SetUpMarker(marker, info.directionSprite, info.directionSpriteColor);
    marker->GetTransform()->SetLocalPosition(Vector3(P.x, P.z, 0.0f));
    marker->GetTransform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, -phi));
    if (isNew) return;
    // Missile arrows have their flash switched off here instead of raising the event; a missile
    // within reach still raises it.
    if (arrowFlashOff) {
        if (auto* animator = marker->GetComponent<engine::Animator>()) animator->SetBool("flash", false);
    } else {
        engine::SafeEvent::Invoke(RadarUIItemAnimationEvent, unit, marker);
    }
}

void FighterRadarSystem::DrawRadarAllUnit(const MapItemInfo& mapItemInfo) {
    if (!CanDraw()) return;
    engine::Scene* scene = GetScene();
    if (!scene) return;
    // A copy (kept between frames, so no allocation): raising the event may change tags or activation.
    const std::vector<SceneObject*>& found = scene->FindObjectsWithTag(mapItemInfo.tag);
    m_UnitScratch.assign(found.begin(), found.end());
    for (SceneObject* unit : m_UnitScratch) {
        // The aircraft itself may carry a listed tag and gets no marker.
        if (!Present(unit) || unit == GetObject()) continue;
        DrawUnit(unit, mapItemInfo, false);
    }
}

void FighterRadarSystem::DrawRadarAllAttackPlayerMissile(const MapItemInfo& mapItemInfo) {
    // Even when nothing can be drawn, the alert still has to follow the missiles, so the plain
    // scan takes over.
    if (!CanDraw()) {
        DetectAllAttackPlayerMissile();
        return;
    }
    engine::Scene* scene = GetScene();
    if (!scene) return;
    bool alert = false;
    const std::vector<SceneObject*>& found = scene->FindObjectsWithTag(mapItemInfo.tag);
    m_UnitScratch.assign(found.begin(), found.end());
    for (SceneObject* unit : m_UnitScratch) {
        if (!Present(unit)) continue;
        auto* missile = unit->GetComponent<Missile>();
        if (!missile || missile->AttackTarget() != GetObject()) continue;
        // A missile out of reach is still drawn as an arrow but does not raise the alert, nor does
        // one that has this target without tracking it. One tracking missile is enough.
        if (WithinReach(LocalOffset(unit))) alert = alert || missile->AttackTargetTracking();
        DrawUnit(unit, mapItemInfo, true);
    }
    MissileAlertUpdate(alert);
}

void FighterRadarSystem::DetectAllAttackPlayerMissile() {
    bool alert = false;
    if (engine::Scene* scene = GetScene()) {
        // No copy is needed here, as the loop raises no event, and it can stop at the first match
        // because nothing is drawn.
        for (SceneObject* unit : scene->FindObjectsWithTag(missileTag)) {
            if (!Present(unit)) continue;
            auto* missile = unit->GetComponent<Missile>();
            if (!missile || missile->AttackTarget() != GetObject()) continue;
            if (WithinReach(LocalOffset(unit)) && missile->AttackTargetTracking()) {
                alert = true;
                break;
            }
        }
    }
    MissileAlertUpdate(alert);
}

void FighterRadarSystem::MissileAlertUpdate(bool alert) {
    const bool hasAudio = Alive(missileAlertAudio);
    const bool playing = hasAudio && missileAlertAudio->IsPlaying();
    const float now = static_cast<float>(engine::Time::GameTime());
    if (alert) {
        if (!playing) {
            if (hasAudio) missileAlertAudio->Play();
            // The timer restarts with each play of the sound, which makes the warning blink: with
            // a 2 s clip it is hidden for the first second and shown for the second, then hidden
            // again when the clip ends and is replayed.
            m_MissileAlertTimer = now;
        }
        const float clipLength =
            hasAudio && missileAlertAudio->clip ? static_cast<float>(missileAlertAudio->clip->Length()) : 0.0f;
        if (Alive(missileAlertUI)) missileAlertUI->GetObject()->SetActive(now - m_MissileAlertTimer > clipLength * 0.5f);
        return;
    }
    // Once the alert ends, the sound is left to finish and the warning goes only after it has
    // stopped.
    if (!playing && Alive(missileAlertUI)) missileAlertUI->GetObject()->SetActive(false);
}

void FighterRadarSystem::ClearInvalidUIItem() {
    for (auto& [unit, marker] : m_UnitGameObject_RadarItemDic) {
        if (Present(unit)) continue;
        RecycleMarker(marker);
        // Erasing inside the loop would invalidate its iterator, so the units are collected first
        // and erased afterwards. The list is a member emptied on each call, which keeps its
        // storage for the next frame.
        m_ClearInvalidUIItemList.push_back(unit);
    }
    for (SceneObject* unit : m_ClearInvalidUIItemList) m_UnitGameObject_RadarItemDic.erase(unit);
    m_ClearInvalidUIItemList.clear();
}
