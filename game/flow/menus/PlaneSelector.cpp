/*
 * Shows one of the object's child models and starts the mission that belongs to it. Start restores
 * the stored index and ChangePlane moves it by a step; both go through SelectPlane, which updates
 * buttons, models and text and stores the index. LoadGame reads that index back from the
 * preferences, picks a scene from the build list and leaves its name in LoadingHelper. The
 * children, planeList, missionScenes and standInScenes are matched by index, so a change of order
 * in one must be made in the others too.
 */
#include "game/flow/menus/PlaneSelector.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/menus/LoadingHelper.h"

using engine::Alive;
using engine::Preferences;

void PlaneSelector::Fields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "nextPlaneButton", nextPlaneButton);
    Field(v, "prevPlaneButton", prevPlaneButton);
    Field(v, "planeInfo", planeInfo);
    Field(v, "planeList", planeList);
    Field(v, "currentPlane", currentPlane);
    Field(v, "loadingHelper", loadingHelper);
    Field(v, "pPPlane", pPPlane);
    Field(v, "missionScenes", missionScenes);
    Field(v, "standInScenes", standInScenes);
}

// Each child counts as an aircraft, so an object of another kind placed below this one would be
// offered as a choice.
int PlaneSelector::ModelCount() const { return static_cast<int>(GetTransform()->ChildCount()); }

void PlaneSelector::Start() {
    loadingHelper = GetComponent<LoadingHelper>();
    int stored = Preferences::GetInt(pPPlane, 0);
    // With three models 0 to 2 are accepted, while -1 or 3 falls back to 0. With no models
    // SelectPlane reports the empty list.
    if (stored < 0 || stored >= ModelCount()) {
        engine::Log::Warning("PlaneSelector: the stored \"{0}\" is {1}, which is no aircraft of the {2}; using the first",
                             pPPlane, stored, ModelCount());
        stored = 0;
    }
    SelectPlane(stored);
}

void PlaneSelector::SelectPlane(int index) {
    const int count = ModelCount();
    if (count == 0) {
        engine::Log::Error("PlaneSelector: \"{0}\" has no aircraft models below it", GetObject()->Name());
        return;
    }
    if (index < 0 || index >= count) return; // the buttons never lead here
    // With three models, index 0 leaves only the next button enabled and index 2 only the previous
    // one; with a single model both are off.
    if (prevPlaneButton != nullptr && Alive(prevPlaneButton)) prevPlaneButton->SetInteractable(index != 0);
    if (nextPlaneButton != nullptr && Alive(nextPlaneButton)) nextPlaneButton->SetInteractable(index + 1 != count);
    // The loop runs over all children to switch the others off; the text and the stored index are
    // dealt with once, at the chosen child.
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* child = GetTransform()->GetChild(static_cast<size_t>(i))->GetObject();
        child->SetActive(i == index);
        if (i != index) continue;
        if (index < static_cast<int>(planeList.size())) {
            if (planeInfo != nullptr && Alive(planeInfo)) planeInfo->SetText(planeList[static_cast<size_t>(index)]);
        } else {
            // Without a description the model's object name is shown instead. The flag limits the
            // warning to one for this component, as this branch can run on many selections.
            if (!m_ShortListReported)
                engine::Log::Warning("PlaneSelector: planeList has {0} descriptions for {1} aircraft",
                                     planeList.size(), count);
            m_ShortListReported = true;
            if (planeInfo != nullptr && Alive(planeInfo)) planeInfo->SetText(child->Name());
        }
        Preferences::SetInt(pPPlane, index);
    }
    currentPlane = index;
}

void PlaneSelector::ChangePlane(int32_t change) {
    // A step past either end is dropped and does not wrap round to the other end.
    int next = currentPlane + change;
    if (next < 0 || next >= ModelCount()) return; // a button pressed by code past the ends
    SelectPlane(next);
}

std::string PlaneSelector::MissionSceneFor(int plane) const {
    if (plane < 0 || plane >= static_cast<int>(missionScenes.size())) return {};
    return missionScenes[static_cast<size_t>(plane)];
}

void PlaneSelector::LoadGame() {
    if (m_Loading) return; // one press, one load
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) {
        engine::Log::Error("PlaneSelector.LoadGame: no engine is running");
        return;
    }
    const int plane = Preferences::GetInt(pPPlane, 0);
    std::string scene = MissionSceneFor(plane);
    engine::SceneManager& sm = e->Scenes();
    if (!scene.empty() && sm.BuildIndexOf(scene) < 0 && plane < static_cast<int>(standInScenes.size())) {
        const std::string& standIn = standInScenes[static_cast<size_t>(plane)];
        if (sm.BuildIndexOf(standIn) >= 0) {
            engine::Log::Warning("PlaneSelector: the mission scene \"{0}\" is not in the build list; loading \"{1}\"",
                                 scene, standIn);
            scene = standIn;
        }
    }
    if (scene.empty() || sm.BuildIndexOf(scene) < 0) {
        engine::Log::Error("PlaneSelector: there is no mission scene for aircraft {0} (\"{1}\"); staying in the menu",
                           plane, scene);
        return;
    }
    // Set only once a scene in the build list has been found, so a refused press leaves the play
    // button usable.
    m_Loading = true;
    // The name must be in place before the loading scene is asked for, since it tells that scene
    // what to load.
    LoadingHelper::SetName(scene);
    sm.LoadScene(LoadingHelper::LOADING_SCENE_INDEX);
}
