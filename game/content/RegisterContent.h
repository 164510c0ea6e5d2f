#pragma once
// Registers the content components (the rain effect) with the type
// registry; idempotent.

namespace content {
void RegisterContentTypes();
}
