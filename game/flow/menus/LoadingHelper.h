#pragma once
// Holds the name of the scene the loading scene is to load next. The name is
// shared by every instance and lives for the whole run.

#include <string>

#include "engine/core/Component.h"

class LoadingHelper : public engine::Component {
    ENGINE_COMPONENT(LoadingHelper)
public:
    static constexpr int LOADING_SCENE_INDEX = 1;
    static constexpr const char* MAIN_MENU_SCENE = "MainMenu";

    static void SetName(const std::string& value);
    static const std::string& GetName();

    // Back to the main menu through the loading scene: counts an advert
    // occasion and a significant event first.
    void LoadMain();

private:
    static std::string ms_SceneName;
};
