/*
 * Passes the drag threshold to the UI module before its pointers are processed.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/UIModule.h"

namespace engine {

void EventSystem::Update() {
    UIModule* ui = InstallUIModule();
    if (!ui) return;
    ui->pixelDragThreshold = pixelDragThreshold;
    ui->ProcessPointers();
}

} // namespace engine
