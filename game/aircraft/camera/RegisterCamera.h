#pragma once
// Registers the camera rig and the camera shaker with the type registry
// (idempotent), so scene files and template copies can create them.

void RegisterCameraTypes();
