#pragma once
// Which kind of device the game runs on. The aircraft's hub uses it to pick
// touch controls on phones and tablets whatever the scene says; tests force
// the answer to run the phone path on a desktop machine.

namespace AppPlatform {

enum class Kind { Desktop = 0, Android = 1, IOS = 2, Web = 3 };

// The platform the game was built for (or the forced one, see below).
Kind Current();
// Android or iOS.
bool IsMobilePlatform();

// Makes Current() answer `kind` until ClearForced(); for tests and tools.
void Force(Kind kind);
void ClearForced();

} // namespace AppPlatform
