#include "game/services/RatingPrompt.h"

namespace rating_prompt {

namespace {
int g_Events = 0;
}

void IncreaseEvent() { ++g_Events; }
int EventCount() { return g_Events; }
void Reset() { g_Events = 0; }

} // namespace rating_prompt
