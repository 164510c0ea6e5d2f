#pragma once
// The rating prompt: counts the player's significant events (a mission won
// or lost, a retry, a return to the menu) and, once enough of them have
// happened, asks for a rating with an in-game "rate us" dialog, once per
// install. The count and the fact that the dialog was shown are kept in the
// preferences, so a player who plays a little each day is still asked.

namespace rating_prompt {

// Shows the dialog (the rate-us panel on the services overlay).
class IPresenter {
public:
    virtual ~IPresenter() = default;
    // Puts the dialog on screen: after a short pause (`now` false) or at
    // once, and never over an ad. False when it cannot.
    virtual bool PresentRateDialog(bool now) = 0;
};

inline constexpr const char* EVENTS_KEY = "RatePromptEvents";
inline constexpr const char* SHOWN_KEY = "RatePromptShown";
inline constexpr int DEFAULT_EVENTS_BEFORE_PROMPT = 5;

// Counts one significant event; shows the dialog when the count is reached.
void IncreaseEvent();
// Events counted in this run.
int EventCount();
// Events counted over all runs until the dialog was shown.
int StoredEventCount();
// Shows the dialog now, whatever the count (a button target). False when
// there is nothing to show it with.
bool ShowRatePopup();
// Whether the dialog has been shown on this install.
bool WasShown();
// Called by the presenter once the dialog is on screen.
void MarkShown();

void SetEventsBeforePrompt(int count); // values below 1 count as 1
int EventsBeforePrompt();

void SetPresenter(IPresenter* presenter);
void ClearPresenter(IPresenter* presenter);

// Back to a fresh run (tests); the preferences are left as they are.
void Reset();

} // namespace rating_prompt
