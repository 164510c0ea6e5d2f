// FighterMissileSystem: the aim HUD (unit markers, lock cursors and the
// multi-target state images), drawn each frame after the target search.

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/weapons/FighterMissileSystem.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/PoolManager.h"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {
// False for null, destroyed and inactive units alike, so a unit that switches itself off loses its
// marker just as a destroyed one does.
bool Present(const SceneObject* o) { return engine::Alive(o) && o->ActiveInHierarchy(); }

// Tests the object's own switch and not the hierarchy, so a cursor under a hidden panel is
// switched off as well and does not reappear with the panel.
void Hide(engine::RectTransform* rect) {
    if (engine::Alive(rect) && rect->GetObject()->ActiveSelf()) rect->GetObject()->SetActive(false);
}

// UpdateUIItem relies on the child order of the marker: child 0 shows the type label, child 1 the
// name. A missing child or Text gives null, and that label is skipped.
engine::Text* TextOfChild(SceneObject* marker, size_t index) {
    engine::Transform* child = marker->GetTransform()->GetChild(index);
    return child ? child->GetObject()->GetComponent<engine::Text>() : nullptr;
}
} // namespace

// Prepares what the draw methods need: the marker size, the marker pool, the cursors' rest
// positions and one state image per special missile. The size comes first because the cursors take
// it over.
void FighterMissileSystem::InitializeHUD() {
    AimSystemHUDInfo& h = m_AimSystemHUDInfo;
    h.AimSystemGameObject_UIItemDic.clear();
    h.ClearInvalidUIItemList.clear();
    UpdateUIItemSize();
    // Stays null without a marker template or a pool manager; drawing then shows no new markers,
    // while the cursors and state images still work.
    h.UIItemPool = nullptr;
    if (engine::Alive(h.UIItemPrefab) && PoolManager::GetInstance())
        h.UIItemPool = PoolManager::GetInstance()->GetPool_AutoCreate(h.UIItemPrefab);

    // Walks over the addresses of the two cursor fields, so that the address can tell below which
    // rest position belongs to the cursor.
    for (auto* info : {&h.aimSingleTargetHUDInfo.aimCursor, &h.aimMultiTargetHUDInfo.aimCursor}) {
        engine::RectTransform* cursor = *info;
        if (!engine::Alive(cursor)) continue;
        cursor->SetSizeDelta(h.UnitUIItemSize);
        // Read before anything moves the cursor; ResetCursor returns it to this place.
        const Vector2 rest = cursor->AnchoredPosition();
        Vector3& stored = (info == &h.aimSingleTargetHUDInfo.aimCursor)
                              ? h.aimSingleTargetHUDInfo.AimCursorOriginalAnchoredPos
                              : h.aimMultiTargetHUDInfo.AimCursorOriginalAnchoredPos;
        stored = Vector3(rest, 0.0f);
        Hide(cursor);
    }

    auto& multi = h.aimMultiTargetHUDInfo;
    multi.MissileAimUIImageArray.clear();
    for (size_t i = 0; i < specialMissileInfoArray.size(); ++i) {
        engine::Image* image = nullptr;
        if (engine::Alive(multi.missileAimUI) && engine::Alive(multi.missileAimUIPanel)) {
            SceneObject* copy = GetScene()->Instantiate(multi.missileAimUI, multi.missileAimUIPanel->GetObject());
            if (copy) {
                // The template may be kept inactive, and its copy would then be inactive too.
                if (!copy->ActiveSelf()) copy->SetActive(true);
                image = copy->GetComponentInChildren<engine::Image>(true);
            }
        }
        if (image) image->SetColor(multi.missileAimUIItemUnLockedColor);
        // Pushed even when null, so the array has one entry for each special missile and an index
        // always means the same place in the row.
        multi.MissileAimUIImageArray.push_back(image);
    }
}

// Markers are squares whose side is the panel's diagonal times the scale: a panel of 800 by 600
// has a diagonal of 1000, so a scale of 0.05 gives 50 by 50. Both draw methods call this first, so
// the size follows a resized panel. Without a panel it is zero.
void FighterMissileSystem::UpdateUIItemSize() {
    AimSystemHUDInfo& h = m_AimSystemHUDInfo;
    if (!engine::Alive(h.UIPanel)) {
        h.UnitUIItemSize = Vector2(0.0f);
        return;
    }
    const Vector2 size = h.UIPanel->Size();
    const float d = std::sqrt(size.x * size.x + size.y * size.y);
    h.UnitUIItemSize = Vector2(d, d) * h.unitUIItemSizeScale;
}

// Goes from world to screen with the main camera, then from screen to the panel's local space with
// the UI camera, or with null if there is none. False means `panelPoint` must not be used.
bool FighterMissileSystem::WorldToPanelPoint(const Vector3& world, Vector2& panelPoint) const {
    const AimSystemHUDInfo& h = m_AimSystemHUDInfo;
    engine::Camera* main = engine::Camera::Main();
    if (!main || !engine::Alive(h.UIPanel)) return false;
    const Vector3 screen = main->WorldToScreenPoint(world);
    const engine::Camera* uiCamera = engine::Alive(h.UICamera) ? h.UICamera : nullptr;
    return engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(h.UIPanel, Vector2(screen.x, screen.y),
                                                                           uiCamera, panelPoint);
}

void FighterMissileSystem::ClearGameObjectCorrespondingUIItem(SceneObject* gameObject) {
    auto& map = m_AimSystemHUDInfo.AimSystemGameObject_UIItemDic;
    auto it = map.find(gameObject);
    if (it == map.end()) return;
    SceneObject* marker = it->second;
    // Removed from the map before the marker is recycled, so the map never points to a marker that
    // already waits in the pool for another unit.
    map.erase(it);
    if (engine::Alive(marker))
        if (PoolItem* item = marker->GetComponent<PoolItem>()) item->Recycle();
}

// Returns the markers of units that are gone or switched off. It runs before drawing, so those
// markers are free for units that appear in the same frame.
void FighterMissileSystem::ClearInvalidTargetAndUIItemInDictionary() {
    AimSystemHUDInfo& h = m_AimSystemHUDInfo;
    for (auto& [unit, marker] : h.AimSystemGameObject_UIItemDic) {
        if (Present(unit)) continue;
        if (engine::Alive(marker))
            if (PoolItem* item = marker->GetComponent<PoolItem>()) item->Recycle();
        // Only noted here: erasing from the map inside the loop would invalidate the iterator in
        // use. The unit may be destroyed already, but it serves merely as a key.
        h.ClearInvalidUIItemList.push_back(unit);
    }
    for (SceneObject* unit : h.ClearInvalidUIItemList) h.AimSystemGameObject_UIItemDic.erase(unit);
    h.ClearInvalidUIItemList.clear();
}

void FighterMissileSystem::DrawAllyUI() {
    const AimSystemHUDInfo& h = m_AimSystemHUDInfo;
    for (SceneObject* ally : m_AllyInSightViewList) {
        if (!Present(ally)) continue;
        DrawGameObjectCorrespondingUIItemOnScreen(ally, h.allyUILabelName, ally->Name(), h.allyUILabelColor,
                                                  h.allyUISpriteItem, false);
    }
}

// The order matters: size and clean-up first, then the lock update, then the markers, which read
// the state that SingleTargetLock leaves.
void FighterMissileSystem::DrawAimSingleTargetUI() {
    UpdateUIItemSize();
    ClearInvalidTargetAndUIItemInDictionary();
    DrawAllyUI();
    SingleTargetLock();
    const AimSystemHUDInfo& h = m_AimSystemHUDInfo;
    const SingleTargetStateInfo& s = singleTargetStateInfo;
    for (SceneObject* target : m_TargetInSightViewList) {
        if (!Present(target)) continue;
        const bool selected = target == s.target;
        // Gives three looks: an unselected target has the plain sprite, the selected one flashes
        // with the plain sprite, and once locked and in attack range it shows the locked sprite
        // without flashing.
        const bool locked = selected && s.isTargetInAttackRange && s.isTargetLocked;
        DrawGameObjectCorrespondingUIItemOnScreen(
            target, h.targetUILabelName, target->Name(), h.targetUILabelColor,
            locked ? h.aimSingleTargetHUDInfo.targetLockedUISpriteItem : h.targetUISpriteItem, selected && !locked);
    }
}

// Same order as for a single target, but several targets can show the locked sprite at once and
// none flashes.
void FighterMissileSystem::DrawAimMultiTargetUI() {
    UpdateUIItemSize();
    ClearInvalidTargetAndUIItemInDictionary();
    DrawAllyUI();
    MultiTargetLock();
    const AimSystemHUDInfo& h = m_AimSystemHUDInfo;
    for (SceneObject* target : m_TargetInSightViewList) {
        if (!Present(target)) continue;
        DrawGameObjectCorrespondingUIItemOnScreen(
            target, h.targetUILabelName, target->Name(), h.targetUILabelColor,
            IsLockedBySlot(target) ? h.aimMultiTargetHUDInfo.targetLockedUISpriteItem : h.targetUISpriteItem, false);
    }
    // Comes after MultiTargetLock, because it counts the locks of this frame.
    DrawMultiTargetMissileAimStateImageUI();
}

// Finds or takes the marker of one unit and refreshes it. The map keeps the pairing from frame to
// frame, so a unit holds on to its marker and the pool is asked only for new units.
void FighterMissileSystem::DrawGameObjectCorrespondingUIItemOnScreen(
    SceneObject* go, const std::string& tgtType, const std::string& tgtName, const engine::Color& tgtTypeColor,
    const AimSystemHUDInfo::UISpriteItem& aimUISpriteItem, bool flash) {
    AimSystemHUDInfo& h = m_AimSystemHUDInfo;
    Vector2 p;
    // Tested before a marker is taken, so none is spent on a unit that cannot be placed. Success
    // also proves that the panel is alive, which the code below relies on.
    if (!WorldToPanelPoint(go->GetTransform()->Position(), p)) return;
    SceneObject* marker = nullptr;
    auto it = h.AimSystemGameObject_UIItemDic.find(go);
    // A marker destroyed in the meantime counts as missing; its entry is overwritten with the new
    // one.
    if (it != h.AimSystemGameObject_UIItemDic.end() && engine::Alive(it->second)) {
        marker = it->second;
    } else {
        if (!engine::Alive(h.UIItemPool)) return;
        marker = h.UIItemPool->SpawnGameObjectPoolItem(h.UIPanel->GetTransform()->Position(),
                                                       engine::Quaternion(1, 0, 0, 0));
        if (!marker) return;
        h.AimSystemGameObject_UIItemDic[go] = marker;
    }
    UpdateUIItem(aimUISpriteItem.sprite, tgtType, tgtName, aimUISpriteItem.color, tgtTypeColor, p, marker);
    // Set on every draw, since a marker may come from the pool with the state of its previous
    // unit.
    if (auto* animator = marker->GetComponent<engine::Animator>()) animator->SetBool("flash", flash);
}

// Rewrites everything that shows on the marker, because a pooled one still carries the look of its
// last use.
void FighterMissileSystem::UpdateUIItem(const std::shared_ptr<engine::Sprite>& sprite, const std::string& tgtType,
                                        const std::string& tgtName, const engine::Color& spriteColor,
                                        const engine::Color& tgtTypeColor, const Vector2& pos,
                                        SceneObject* UIItemOnAimSystem) {
    AimSystemHUDInfo& h = m_AimSystemHUDInfo;
    engine::Transform* t = UIItemOnAimSystem->GetTransform();
    engine::Transform* panel = h.UIPanel->GetTransform();
    // The pool hands markers out at the scene root, so a new one moves under the panel here; later
    // frames find it in place.
    if (t->Parent() != panel) t->SetParent(panel, false);
    t->SetLocalScale(Vector3(1.0f));
    if (auto* rect = UIItemOnAimSystem->GetComponent<engine::RectTransform>()) {
        // Both anchors at 0.5 make the position count from the middle of the panel and keep the
        // size independent of the panel's own.
        rect->SetAnchors(Vector2(0.5f), Vector2(0.5f));
        rect->SetAnchoredPosition(pos);
        rect->SetSizeDelta(h.UnitUIItemSize);
    }
    if (auto* image = UIItemOnAimSystem->GetComponent<engine::Image>()) {
        // Sprites and texts are replaced only when they differ, which spares the setters on the
        // many frames where nothing changed.
        if (image->GetSprite() != sprite) image->SetSprite(sprite);
        image->SetColor(spriteColor);
    }
    if (engine::Text* type = TextOfChild(UIItemOnAimSystem, 0)) {
        if (type->GetText() != tgtType) type->SetText(tgtType);
        type->SetColor(tgtTypeColor);
    }
    if (engine::Text* name = TextOfChild(UIItemOnAimSystem, 1))
        if (name->GetText() != tgtName) name->SetText(tgtName);
}

// Takes the current marker size, so a cursor reset after a panel resize fits the markers again. It
// ends hidden at its rest position.
void FighterMissileSystem::ResetCursor(engine::RectTransform* cursor, const Vector3& restPosition) {
    if (!engine::Alive(cursor)) return;
    cursor->SetSizeDelta(m_AimSystemHUDInfo.UnitUIItemSize);
    cursor->SetAnchoredPosition(Vector2(restPosition.x, restPosition.y));
    Hide(cursor);
}

void FighterMissileSystem::ResetAimSingleTargetCursorUI() {
    auto& info = m_AimSystemHUDInfo.aimSingleTargetHUDInfo;
    ResetCursor(info.aimCursor, info.AimCursorOriginalAnchoredPos);
}

void FighterMissileSystem::ResetAimMultiTargetCursorUI() {
    auto& info = m_AimSystemHUDInfo.aimMultiTargetHUDInfo;
    ResetCursor(info.aimCursor, info.AimCursorOriginalAnchoredPos);
}

void FighterMissileSystem::ShowAimMultiTargetUIPanel(bool value) {
    engine::RectTransform* panel = m_AimSystemHUDInfo.aimMultiTargetHUDInfo.aimMultiTargetPanel;
    // Switches only on a real change, so repeated calls with the same value do nothing.
    if (engine::Alive(panel) && panel->GetObject()->ActiveSelf() != value) panel->GetObject()->SetActive(value);
}

void FighterMissileSystem::DrawMultiTargetMissileAimStateImageUI() {
    auto& multi = m_AimSystemHUDInfo.aimMultiTargetHUDInfo;
    const int32_t locked = multiTargetStateInfo.LockedTargetNum();
    const int32_t n = static_cast<int32_t>(multiTargetStateInfo.targetStateInfoArray.size());
    // The tone needs every slot locked. The test for n > 0 keeps it silent without slots, where 0
    // locked of 0 would count as complete.
    SetLockTone(n > 0 && locked == n);
    for (size_t i = 0; i < multi.MissileAimUIImageArray.size(); ++i) {
        engine::Image* image = multi.MissileAimUIImageArray[i];
        if (!engine::Alive(image)) continue;
        // The row is a counter filled from the left, not a picture of single slots: with 2 of 4
        // locked, images 0 and 1 get the locked colour, whichever slots hold the locks.
        image->SetColor(static_cast<int32_t>(i) < locked ? multi.missileAimUIItemLockedColor
                                                         : multi.missileAimUIItemUnLockedColor);
    }
}
