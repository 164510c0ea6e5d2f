#pragma once
// What the browser build's start-up asks of the page around the game:
// device traits, the browser-driven main loop, storage that survives
// reloads, and a line of text for the player while the game cannot show
// its own. Only the web build has these (engine/platform/web).

#include <functional>
#include <string>

namespace engine::web {

// A phone or tablet (touch first, coarse pointer, or a mobile browser); a
// "touch=1" or "touch=0" in the page's query string overrides the guess.
bool IsTouchDevice();

// Calls `frame` at every animation frame the browser gives the page, from
// now on; the browser owns the loop (call it once, outside main).
void RunMainLoop(std::function<void()> frame);
// Stops the frames for good (the player quit).
void StopMainLoop();

// Mounts `folder` on the browser's persistent storage (IndexedDB) and
// loads what an earlier visit saved; `ready` runs once that is done,
// whether or not the storage could be read (a failure is logged and the
// folder starts empty).
void MountPersistentFolder(const std::string& folder, std::function<void()> ready);
// Writes the folder back to storage when something in it changed since
// the last write; cheap enough to call every frame (it looks a few times a
// second, or at once with `now`, as when the page is being hidden).
void SavePersistentFolderIfChanged(bool now = false);

// Shows (or, with an empty text, hides) a line over the canvas.
void SetPageStatus(const std::string& text);

} // namespace engine::web
