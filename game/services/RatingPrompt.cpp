/*
 * Keeps two event counts, one in memory for this run and one in the preferences, and asks the
 * registered presenter for the dialog once the stored one reaches the threshold. The presenter
 * reports back through MarkShown, which ends the stored counting and the automatic prompts.
 */
#include "game/services/RatingPrompt.h"

#include <algorithm>

#include "engine/data/Preferences.h"

namespace rating_prompt {

namespace {
int g_Events = 0;
int g_EventsBeforePrompt = DEFAULT_EVENTS_BEFORE_PROMPT;
IPresenter* g_Presenter = nullptr;
} // namespace

void IncreaseEvent() {
    ++g_Events;
    if (WasShown()) return;
    int stored = StoredEventCount() + 1;
    engine::Preferences::SetInt(EVENTS_KEY, stored);
    // Without a dialog to show it with, the prompt waits for the next event.
    if (stored >= g_EventsBeforePrompt && g_Presenter) g_Presenter->PresentRateDialog(false);
}

int EventCount() { return g_Events; }

int StoredEventCount() { return std::max(0, engine::Preferences::GetInt(EVENTS_KEY, 0)); }

// Skips both the threshold and the shown mark, so it can bring the dialog back after it has been
// shown.
bool ShowRatePopup() { return g_Presenter && g_Presenter->PresentRateDialog(true); }

bool WasShown() { return engine::Preferences::GetInt(SHOWN_KEY, 0) != 0; }

void MarkShown() {
    if (!WasShown()) engine::Preferences::SetInt(SHOWN_KEY, 1);
}

void SetEventsBeforePrompt(int count) { g_EventsBeforePrompt = std::max(1, count); }
int EventsBeforePrompt() { return g_EventsBeforePrompt; }

void SetPresenter(IPresenter* presenter) { g_Presenter = presenter; }
void ClearPresenter(IPresenter* presenter) {
    // Clears only the presenter's own registration, so a dialog going away late cannot remove one
    // that has taken its place.
    if (g_Presenter == presenter) g_Presenter = nullptr;
}

void Reset() {
    g_Events = 0;
    g_EventsBeforePrompt = DEFAULT_EVENTS_BEFORE_PROMPT;
    g_Presenter = nullptr;
}

} // namespace rating_prompt
