/*
 * Keeps two lists of the panels it makes: m_Panels ties a template path to its instance, so a
 * living panel is reused, and m_Open holds the order of opening, so closing works from the top
 * down. Both hold plain pointers to objects that can be destroyed elsewhere, so a stored pointer
 * is checked with Alive before it is used.
 */
#include "game/flow/menus/MenuScreen.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/AssetRegistry.h"

using engine::Alive;

void MenuScreen::Fields(engine::FieldVisitor& v) { engine::Field(v, "panelParent", panelParent); }

engine::SceneObject* MenuScreen::PanelFor(const std::string& templatePath) const {
    for (const Panel& p : m_Panels)
        if (p.path == templatePath && p.object != nullptr && Alive(p.object)) return p.object;
    return nullptr;
}

engine::SceneObject* MenuScreen::OpenPanel(const std::string& templatePath) {
    engine::SceneObject* panel = PanelFor(templatePath);
    if (panel == nullptr) {
        std::string error;
        engine::SceneObject* original = engine::AssetRegistry::GetTemplate(templatePath, error);
        if (original == nullptr) {
            engine::Log::Error("MenuScreen: the panel \"{0}\" cannot be opened: {1}", templatePath, error);
            return nullptr;
        }
        engine::SceneObject* parent = panelParent != nullptr && Alive(panelParent) ? panelParent : GetObject();
        panel = GetScene()->Instantiate(original, parent);
        // PanelFor found no living panel, so an entry that still has this path is stale; removing
        // it keeps one entry for each path.
        std::erase_if(m_Panels, [&](const Panel& p) { return p.path == templatePath; });
        m_Panels.push_back({templatePath, panel});
    }
    panel->SetActive(true);
    // Opening a panel again moves it to the top instead of listing it twice: with A and B open,
    // opening A leaves B, A.
    std::erase(m_Open, panel);
    m_Open.push_back(panel);
    return panel;
}

void MenuScreen::CloseTopPanel() {
    // Entries already hidden or destroyed are dropped on the way, so a call hides one panel, or
    // none when the list runs out.
    while (!m_Open.empty()) {
        engine::SceneObject* top = m_Open.back();
        m_Open.pop_back();
        if (top != nullptr && Alive(top) && top->ActiveSelf()) {
            top->SetActive(false);
            return;
        }
    }
}

void MenuScreen::QuitGame() {
    if (engine::Engine* e = engine::Engine::Current()) e->Quit();
    else engine::Log::Error("MenuScreen.QuitGame: no engine is running");
}
