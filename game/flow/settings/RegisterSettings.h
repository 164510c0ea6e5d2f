#pragma once
// Registers the settings panel and the quality button for scene files and
// template copies, with the operations their controls call. Idempotent.

void RegisterSettingsTypes();
