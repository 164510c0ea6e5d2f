#pragma once
// Adds the InputModule to the current engine unless it already has one.
// Returns the module (null when there is no engine).

namespace engine {
class InputModule;
InputModule* InstallInputModule();
} // namespace engine
