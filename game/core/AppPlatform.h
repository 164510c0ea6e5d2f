#pragma once
// Which kind of device the game runs on. The aircraft's hub uses it to pick
// touch controls on phones and tablets whatever the scene says; tests force
// the answer to run the phone path on a desktop machine.

namespace AppPlatform {

enum class Kind { Desktop = 0, Android = 1, IOS = 2, Web = 3 };

// The platform the game was built for (or the forced one, see below).
Kind Current();
// Android or iOS, or a browser on a phone or tablet.
bool IsMobilePlatform();

// Whether the browser the game runs in is on a phone or tablet; the web
// build's start-up sets it from what the browser reports. Only counts when
// Current() is Web.
void SetWebTouchDevice(bool touchDevice);
bool IsWebTouchDevice();

// Makes Current() answer `kind` until ClearForced(); for tests and tools.
void Force(Kind kind);
void ClearForced();

} // namespace AppPlatform
