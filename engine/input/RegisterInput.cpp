/*
 * Makes sure the current engine has an InputModule: without an engine it logs an error and returns
 * null, and repeated calls return the existing module.
 */
#include "engine/input/RegisterInput.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

InputModule* InstallInputModule() {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Error("InstallInputModule: there is no engine");
        return nullptr;
    }
    if (auto* m = engine->GetModule<InputModule>()) return m;
    return engine->AddModule(std::make_unique<InputModule>());
}

} // namespace engine
