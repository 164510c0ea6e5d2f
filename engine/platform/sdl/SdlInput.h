#pragma once
// Internal to the SDL back end: SDL events into engine::Input.

union SDL_Event;

namespace engine::sdl_detail {

struct InputContext {
    int windowWidth = 1, windowHeight = 1;   // window coordinates (events)
    int drawableWidth = 1, drawableHeight = 1; // pixels (Input positions)
};

// Opens the accelerometer (if any); controllers open as they are added.
void OpenSensors();
void CloseDevices();
// Feeds one event to Input; returns true when it was an input event.
bool FeedInputEvent(const SDL_Event& e, const InputContext& ctx);

} // namespace engine::sdl_detail
