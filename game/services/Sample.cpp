/*
 * Forwards two parameterless calls to the rating prompt and logs a warning when no dialog accepts
 * the request.
 */
#include "game/services/Sample.h"

#include "engine/core/Log.h"
#include "game/services/RatingPrompt.h"

void Sample::IncreaseEvent() { rating_prompt::IncreaseEvent(); }

void Sample::ShowRatePopup() {
    if (!rating_prompt::ShowRatePopup())
        engine::Log::Warning("Sample on {0}: there is no rate-us dialog open to show", Name());
}
