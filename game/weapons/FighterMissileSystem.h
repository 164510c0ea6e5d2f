/*
 * Keeps the settings, target lists and lock state that the aiming, launching and HUD code share
 * through one component. The aim pass refills the lists and writes the wanted targets into one of
 * two state structs, one for each aim mode, and the lock methods then move the flags in that
 * struct forward. Outside code acts through the public operations, reads the lists through the
 * const views and learns the attack target from AttackTargetEvent. Scene objects are held as plain
 * pointers that do not keep them alive, so a stored one has to be checked before it is used.
 */
#pragma once
// The player's missile system: finds targets in the aim cone, locks one of
// them (single-target mode, general missiles) or one per slot (multi-target
// mode, special missiles) with a HUD cursor that chases the target's screen
// position, fires the mounts, reloads them and draws the aim HUD markers.
// Driven by the aircraft's hub through the public operations below.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {
// Forward declarations are enough because these types appear here only behind pointers and a
// shared_ptr, which spares includers the engine headers.
class AudioSource;
class Camera;
class Image;
class RectTransform;
class SceneObject;
class Sprite;
class Text;
class Transform;
} // namespace engine

class FighterAnimationSystem;
class Pool;
class PoolItem;

class FighterMissileSystem : public engine::Component {
    ENGINE_COMPONENT(FighterMissileSystem)

public:
    // The numbers matter: SwitchMissileType_AnimationEvent reads 0 as single-target and anything
    // else as multi-target, and the name table at the end of this header repeats them.
    enum class AimMode : int32_t { SingleTarget = 0, MultiTarget = 1 };

    // One mount of a missile kind.
    struct MissileInfo {
        engine::Transform* mountPoint = nullptr;
        engine::Image* stateImage = nullptr; // fill 1 loaded, 0 just fired, rising while reloading

        engine::SceneObject* MissileGameObject = nullptr;
        float ReloadTimer = 0.0f;
        bool CanReload = false;

        void Fields(engine::FieldVisitor& v);
    };

    // The flags build on one another: selected, then in attack range, then locked. Leaving attack
    // range clears the last two, and losing the target clears all three.
    struct SingleTargetStateInfo {
        // A position in the sight list, read only when a new target has to be picked. It outlives
        // an unlock so that SwitchTarget can step on from it.
        int32_t currentTargetIndex = 0;
        engine::SceneObject* target = nullptr;
        // While true, the aim pass keeps the present target; clearing it makes the next pass
        // choose again by index.
        bool isSelectTarget = false;
        bool isTargetInAttackRange = false;
        bool isTargetLocked = false;
    };

    struct MultiTargetStateInfo {
        struct TargetStateInfo {
            // newTarget is what the aim pass assigned this frame, currentTarget is what the slot
            // is chasing or has locked. A difference between them means that the lock work has to
            // start again.
            engine::SceneObject* newTarget = nullptr;
            engine::SceneObject* currentTarget = nullptr;
            // Both flags false means idle, this one alone means the cursor is on its way, and the
            // next one alone means locked.
            bool isLockingCurrentTarget = false;
            bool isLockedCurrentTarget = false;

            bool IsLocked() const {
                // The pointers are compared as well as the flags, so a lock on the previous unit
                // stops counting as soon as the slot is given another one.
                return newTarget != nullptr && currentTarget == newTarget && !isLockingCurrentTarget &&
                       isLockedCurrentTarget;
            }
        };

        MultiTargetStateInfo() = default;
        // A negative count becomes zero slots; cast straight to size_t, -1 would ask for an
        // enormous vector.
        explicit MultiTargetStateInfo(int32_t totalTargetNum)
            : targetStateInfoArray(static_cast<size_t>(totalTargetNum > 0 ? totalTargetNum : 0)) {}

        std::vector<TargetStateInfo> targetStateInfoArray;
        // Index of the slot the cursor is working on. It counts slots, whereas
        // selectTargetStartIndex counts units in the attack list, so the two must not be mixed.
        int32_t currentIndex = 0;
        // The unit that fills the first slot; the other slots continue from there and wrap round.
        // It is brought back into range at each use because the list changes size.
        int32_t selectTargetStartIndex = 0;
        // True while no slot has been given a target. It lets MultiTargetLock stop early and keeps
        // the aim pass from resetting empty slots again and again.
        bool isAllNewTargetNull = true;

        int32_t LockedTargetNum() const;
    };

    // Settings and state of the aim HUD.
    struct AimSystemHUDInfo {
        struct UISpriteItem {
            std::shared_ptr<engine::Sprite> sprite;
            engine::Color color{1, 1, 1, 1};

            void Fields(engine::FieldVisitor& v);
        };

        struct AimSingleTargetHUDInfo {
            engine::RectTransform* aimCursor = nullptr;
            // Panel units per second: at 200 and a 0.02 s frame the cursor moves 4 units, so 100
            // units take 25 frames.
            float aimCursorSpeed = 200.0f;
            UISpriteItem targetLockedUISpriteItem;
            engine::Vector3 AimCursorOriginalAnchoredPos{0, 0, 0};

            void Fields(engine::FieldVisitor& v);
        };

        struct AimMultiTargetHUDInfo {
            engine::RectTransform* aimMultiTargetPanel = nullptr;
            engine::RectTransform* aimCursor = nullptr;
            // One cursor serves the slots in turn, so lock times add up: at 250, a chase of 100
            // units takes 0.4 s and three such chases about 1.2 s.
            float aimCursorSpeed = 250.0f;
            engine::Vector3 AimCursorOriginalAnchoredPos{0, 0, 0};
            UISpriteItem targetLockedUISpriteItem;
            engine::RectTransform* missileAimUIPanel = nullptr;
            engine::SceneObject* missileAimUI = nullptr; // template with an image
            std::vector<engine::Image*> MissileAimUIImageArray;
            engine::Color missileAimUIItemUnLockedColor{1, 1, 1, 0.4f};
            engine::Color missileAimUIItemLockedColor{1, 0, 0, 1};

            void Fields(engine::FieldVisitor& v);
        };

        engine::Camera* UICamera = nullptr;
        engine::RectTransform* UIPanel = nullptr;
        PoolItem* UIItemPrefab = nullptr;
        float unitUIItemSizeScale = 0.03f;
        UISpriteItem targetUISpriteItem;
        std::string targetUILabelName = "TGT";
        engine::Color targetUILabelColor{1, 0.2f, 0.2f, 1};
        UISpriteItem allyUISpriteItem;
        std::string allyUILabelName = "Ally";
        engine::Color allyUILabelColor{0.2f, 1, 0.2f, 1};
        AimSingleTargetHUDInfo aimSingleTargetHUDInfo;
        AimMultiTargetHUDInfo aimMultiTargetHUDInfo;

        engine::Vector2 UnitUIItemSize{0, 0};
        Pool* UIItemPool = nullptr;
        // The raw pointer keys neither keep their objects alive nor show that one was destroyed,
        // so entries have to be removed explicitly.
        std::unordered_map<engine::SceneObject*, engine::SceneObject*> AimSystemGameObject_UIItemDic;
        std::vector<engine::SceneObject*> ClearInvalidUIItemList;

        void Fields(engine::FieldVisitor& v);
    };

    // --- settings ---
    engine::Transform* aimSystemTransform = nullptr;
    // The outer limit for listing a unit. With 5000 here and an attack distance of 3000, a unit at
    // 4000 can be selected in single-target mode but not locked, and gets no slot in multi-target
    // mode.
    float sightViewDistance = 0.0f;
    float attackViewDistance = 0.0f;
    float fieldOfView = 0.0f;
    // Tag order decides the order of the sight list and so the order in which SwitchTarget steps
    // through it. A tag entered twice lists its units twice.
    std::vector<std::string> targetTagArray;
    std::vector<std::string> allyTagArray;
    AimSystemHUDInfo m_AimSystemHUDInfo;
    // Changes which slot gets which unit, not which units are chosen; the attack target is also
    // settled before the sort.
    bool sortTargetList = false;
    std::vector<MissileInfo> generalMissileInfoArray;
    // Its length sets the number of lock slots when the aim system is initialised. Changing it
    // later does not resize them.
    std::vector<MissileInfo> specialMissileInfoArray;
    engine::SceneObject* generalMissileUIPanel = nullptr;
    engine::SceneObject* specialMissileUIPanel = nullptr;
    engine::Text* generalMissileNumText = nullptr;
    engine::Text* specialMissileNumText = nullptr;
    PoolItem* generalMisslePrefab = nullptr;
    PoolItem* specialMisslePrefab = nullptr;
    float generalMissileReloadTime = 6.0f;
    float specialMissileReloadTime = 6.0f;
    int32_t generalMissileNum = 100;
    int32_t specialMissileNum = 36;
    bool generalMissileInfinite = false;
    bool specialMissileInfinite = false;
    // The targeting code works these sources by enabling and disabling them, not with a play call,
    // so each must be set up to sound when enabled.
    engine::AudioSource* switchToSpecialMissile = nullptr;
    engine::AudioSource* switchToGeneralMissle = nullptr;
    engine::AudioSource* targetLockedSound = nullptr;

    // --- run-time state (public for the HUD, the tests and the trace) ---
    SingleTargetStateInfo singleTargetStateInfo;
    // Has no slots until Start replaces it with one sized to the special mounts.
    MultiTargetStateInfo multiTargetStateInfo;

    // Raised every frame with the current attack target (may be null).
    engine::CallbackList<engine::SceneObject*> AttackTargetEvent;

    AimMode CurrentAimMode() const { return m_CurrentAimMode; }
    // Sets the mode and nothing else: locks, panels and sounds stay as they are. SwitchMissileType
    // is the call that changes them together.
    void SetCurrentAimMode(AimMode mode) { m_CurrentAimMode = mode; }

    // Drops the current lock(s) and moves the selection on by one.
    void SwitchTarget();
    // Toggles aim mode and missile kind at once.
    void SwitchMissileType();
    // Starts the bay-door animation; the mode changes when it reports back.
    void SwitchMissileType_Animation();
    void SwitchMissileType_AnimationEvent(int32_t missileType);
    // A general missile, or the special salvo in multi-target mode.
    void LaunchMissile();
    void LaunchMissile_Animation();
    void LaunchGeneralMissile_Animation();
    void LaunchGeneralMissileAnimationEvent(int32_t generalMissileIndex);
    // Sets the radar marker's "flash" flag for the unit it shows.
    void RadarSystemUIItemAnimationEvent(engine::SceneObject* unitGameObject, engine::SceneObject* uiGameObject);

    // Read-only views for the HUD, radar and tests.
    const std::vector<engine::SceneObject*>& AllyInSightViewList() const { return m_AllyInSightViewList; }
    // The views return the live vectors, which the aim pass clears and refills in place. Iterators
    // and element references do not survive the next Update.
    const std::vector<engine::SceneObject*>& TargetInSightViewList() const { return m_TargetInSightViewList; }
    // Filled by the multi-target pass only; single-target mode leaves the contents of the last
    // such pass in place.
    const std::vector<engine::SceneObject*>& TargetInAttackViewList() const { return m_TargetInAttackViewList; }
    // One entry per slot whenever a unit is in attack range, so the same unit can appear several
    // times. Like the attack list, it is refilled in multi-target mode only.
    const std::vector<engine::SceneObject*>& TargetList() const { return m_TargetList; }
    int32_t GeneralMissileCurrentNum() const { return m_GeneraMissileCurrentNum; }
    int32_t SpecialMissileCurrentNum() const { return m_SpecialMissileCurrentNum; }
    int32_t GeneralMissileIndex() const { return m_GeneralMissileIndex; }
    // Measured from the change in position between fixed steps, so it covers any kind of movement,
    // including a sudden jump.
    engine::Vector3 FighterCurrentVelocity() const { return m_FighterCurrentVelocity; }
    FighterAnimationSystem* AnimationSystem() const { return m_FighterAnimationSystem; }
    // The attack target raised last frame.
    engine::SceneObject* CurrentAttackTarget() const { return m_CurrentAttackTarget; }

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    // Targeting (FighterMissileSystem.cpp).
    void InitializeAimSystem();
    void InitializeMissileSystem();
    bool IsInCone(const engine::Vector3& position) const;
    float DistanceFromAim(const engine::Vector3& position) const;
    void CollectUnits(const std::vector<std::string>& tags, std::vector<engine::SceneObject*>& list);
    void AimSingleTarget();
    void AimMultiTarget();
    void UnlockSingleTarget();
    void UnLockMultiTarget();
    void SingleTargetLock();
    void MultiTargetLock();
    // Moves a cursor toward the unit's HUD point; true once it arrived.
    bool ChaseCursor(engine::RectTransform* cursor, float speed, engine::SceneObject* unit);
    void ApplyMissileTypePanels();
    void SetLockTone(bool on);

    // Launching and reloading (FighterMissileLaunch.cpp).
    void LaunchGeneralMissile();
    void LaunchSpecialMissile();
    void LaunchGeneralMissile(int32_t generalMissileIndex, engine::SceneObject* target);
    void LaunchSpecialMissile(int32_t specialMissileIndex, engine::SceneObject* target);
    // The stock comes in by reference, so the function can write to whichever kind's counter it is
    // given.
    void FireMount(MissileInfo& info, engine::SceneObject* target, float reloadTime, int32_t& stock, size_t mounts,
                   bool infinite);
    void LoadGeneralMissile(int32_t generalMissileIndex);
    void LoadSpecialMissile(int32_t specialMissileIndex);
    void LoadMount(MissileInfo& info, Pool* pool);
    void MissileUpdate();
    void UpdateMounts(std::vector<MissileInfo>& mounts, float reloadTime, Pool* pool);

    // HUD (hud/FighterMissileSystemHUD.cpp).
    void InitializeHUD();
    void UpdateUIItemSize();
    void DrawAimSingleTargetUI();
    void DrawAimMultiTargetUI();
    void DrawAllyUI();
    void DrawGameObjectCorrespondingUIItemOnScreen(engine::SceneObject* go, const std::string& tgtType,
                                                   const std::string& tgtName, const engine::Color& tgtTypeColor,
                                                   const AimSystemHUDInfo::UISpriteItem& aimUISpriteItem, bool flash);
    void UpdateUIItem(const std::shared_ptr<engine::Sprite>& sprite, const std::string& tgtType,
                      const std::string& tgtName, const engine::Color& spriteColor, const engine::Color& tgtTypeColor,
                      const engine::Vector2& pos, engine::SceneObject* UIItemOnAimSystem);
    void ClearGameObjectCorrespondingUIItem(engine::SceneObject* gameObject);
    void ClearInvalidTargetAndUIItemInDictionary();
    void ResetAimSingleTargetCursorUI();
    void ResetAimMultiTargetCursorUI();
    void ResetCursor(engine::RectTransform* cursor, const engine::Vector3& restPosition);
    void ShowAimMultiTargetUIPanel(bool value);
    void DrawMultiTargetMissileAimStateImageUI();
    // World position → point in the HUD panel's plane; false when it cannot be placed.
    bool WorldToPanelPoint(const engine::Vector3& world, engine::Vector2& panelPoint) const;
    bool IsLockedBySlot(engine::SceneObject* unit) const;

    // These lists are members so that clearing and refilling them in each frame can reuse their
    // memory.
    std::vector<engine::SceneObject*> m_AllyInSightViewList;
    std::vector<engine::SceneObject*> m_TargetInSightViewList;
    std::vector<engine::SceneObject*> m_TargetInAttackViewList;
    std::vector<engine::SceneObject*> m_TargetList;
    AimMode m_CurrentAimMode = AimMode::SingleTarget;
    float m_HalfFieldOfView = 0.0f;
    int32_t m_GeneraMissileCurrentNum = 0;
    int32_t m_SpecialMissileCurrentNum = 0;
    Pool* m_GeneralMissilePool = nullptr;
    Pool* m_SpecialMissilePool = nullptr;
    int32_t m_GeneralMissileIndex = 0;
    engine::Vector3 m_FighterCurrentVelocity{0, 0, 0};
    engine::Vector3 m_FighterPreviousFramePos{0, 0, 0};
    FighterAnimationSystem* m_FighterAnimationSystem = nullptr;
    // In single-target mode this can be a unit beyond attack range, so a value here does not mean
    // that it can be locked.
    engine::SceneObject* m_CurrentAttackTarget = nullptr;
    // Set at the end of Start. Update waits for it, whereas FixedUpdate measures velocity
    // regardless.
    bool m_IsSetUp = false;
};

template <>
inline const engine::EnumInfo* engine::EnumNames<FighterMissileSystem::AimMode>() {
    // The static table is built on first use and lasts for the rest of the program, so the
    // returned pointer stays valid. A new aim mode needs an entry here with the same number as in
    // the enum.
    static EnumInfo info{{{"SingleTarget", 0}, {"MultiTarget", 1}}};
    return &info;
}
