#include "game/services/iOSReviewRequest.h"

#include "game/services/RatingPrompt.h"

void iOSReviewRequest::Request() {
#if defined(__ANDROID__)
    // The store's own flow asks for ratings there.
#else
    // Like the system prompt, it asks no more than once.
    if (!rating_prompt::WasShown()) rating_prompt::ShowRatePopup();
#endif
}
