/*
 * Drives one mission from briefing to exit. Awake prepares the briefing, Update fades the
 * background and types the sentences, and when the last one has stood long enough the start event
 * fires. Success or failure is accepted once, stored in MissionResults and then announced through
 * its event. Pausing stops both game time and sound, and both ways out of the scene undo that
 * before loading. The static instance gives other code access to the current mission.
 */
#include "game/flow/mission/MissionManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "game/core/MissionResults.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Preferences.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/menus/LoadingHelper.h"
#include "game/services/AdManager.h"
#include "game/services/RatingPrompt.h"

using namespace engine;

MissionManager* MissionManager::ms_Instance = nullptr;

namespace {

// The area texts of the map selection's two areas.
constexpr const char* DESERT_AREA = "Area : Atacama Desert";
constexpr const char* DESERT_LOCATION = "Location : 23.8634\u00b0 S, 69.1328\u00b0 W";
constexpr const char* MOUNTAIN_AREA = "Area : Alps Moutain";
constexpr const char* MOUNTAIN_LOCATION = "Location : 46.8876\u00b0 N, 9.6570\u00b0 E";

// Bytes of the UTF-8 sequence that starts with `lead` and the UTF-16 units
// of its character (a malformed byte counts as one character).
void Utf8Step(unsigned char lead, size_t& bytes, size_t& units) {
    if (lead < 0x80) { bytes = 1; units = 1; }
    else if ((lead >> 5) == 0x6) { bytes = 2; units = 1; }
    else if ((lead >> 4) == 0xE) { bytes = 3; units = 1; }
    else if ((lead >> 3) == 0x1E) { bytes = 4; units = 2; }
    else { bytes = 1; units = 1; }
}

// Calls fn(source) for every sound source active in the open scenes.
template <class F>
void ForEachActiveSource(F&& fn) {
    // The sources are gathered before fn runs on the first of them, so fn does not act while the
    // scenes are being searched.
    Engine* e = Engine::Current();
    if (!e) return;
    Scene* scenes[2];
    int n = e->Scenes().LoadedScenes(scenes);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < n; ++i) scenes[i]->FindComponents<AudioSource>(sources);
    for (AudioSource* s : sources) fn(*s);
}

} // namespace

// Counts characters as the typing does: the degree sign takes two bytes but one unit, and a
// four-byte character takes two units. A sequence cut off at the end of the text still counts
// once, because the loop stops when i passes the size.
size_t MissionManager::Utf16Length(const std::string& utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t b, u;
        Utf8Step(static_cast<unsigned char>(utf8[i]), b, u);
        i += b;
        units += u;
    }
    return units;
}

// Never splits a character: when the next one needs two units and only one is left, the prefix
// ends before it. The clamp on i covers a text whose last sequence is cut short.
std::string MissionManager::Utf16Prefix(const std::string& utf8, size_t units) {
    size_t i = 0, taken = 0;
    while (i < utf8.size()) {
        size_t b, u;
        Utf8Step(static_cast<unsigned char>(utf8[i]), b, u);
        if (taken + u > units) break;
        taken += u;
        i = std::min(utf8.size(), i + b);
    }
    return utf8.substr(0, i);
}

MissionManager::~MissionManager() {
    // Cleared only while it still points here, so a manager that has already taken over in a newly
    // loaded scene keeps its place. OnDestroy follows the same rule.
    if (ms_Instance == this) ms_Instance = nullptr;
}

void MissionManager::Fields(FieldVisitor& v) {
    Field(v, "loadingHelper", loadingHelper);
    Field(v, "describeMission", describeMission);
    Field(v, "missionBeforeStartEvent", missionBeforeStartEvent);
    Field(v, "missionStartEvent", missionStartEvent);
    Field(v, "missionSuccessEvent", missionSuccessEvent);
    Field(v, "missionFailureEvent", missionFailureEvent);
    Field(v, "pPTerrain", pPTerrain);
    Field(v, "BG", BG);
    Field(v, "BGFadeSpeed", BGFadeSpeed);
    Field(v, "typeText", typeText);
    Field(v, "lettersPerSecond", lettersPerSecond);
    Field(v, "sentenceInterval", sentenceInterval);
    Field(v, "finalSentenceWait", finalSentenceWait);
    Field(v, "sentenceArray", sentenceArray);
    Field(v, "typeAudio", typeAudio);
    Field(v, "audioPitch", audioPitch);
}

// "briefing" is true only while sentences are typed; BriefingRunning also covers the wait after
// the last one.
void MissionManager::TraceFields(FieldVisitor& v) {
    Field(v, "sentenceIndex", m_SentenceIndex);
    Field(v, "briefing", m_IsActive);
    Field(v, "paused", m_Paused);
}

MissionManager* MissionManager::GetInstance() { return Alive(ms_Instance) ? ms_Instance : nullptr; }

void MissionManager::Awake() {
    // Set before the early return, so GetInstance also works in missions without a briefing.
    ms_Instance = this;
    if (!describeMission) return;
    if (lettersPerSecond <= 0.0f)
        Log::Warning("MissionManager on {0}: lettersPerSecond is {1}, not above 0; each briefing sentence appears whole",
                     Name(), lettersPerSecond);
    missionBeforeStartEvent.Invoke();
    Bg_Initialize();
    Describer_Initialize();
    Describer_Start();
}

void MissionManager::Start() {
    // Overrides the value loaded from the scene with the helper on this same object, or with null
    // when there is none.
    loadingHelper = GetComponent<LoadingHelper>();
    if (!describeMission) m_MissionStartTime = Time::GameTime();
    // Area 1 is the desert and 0, also the default when nothing is stored, is the mountains;
    // another value leaves the scene's sentences alone. Awake has already started the briefing,
    // but that set only timers and flags, and the text itself is read in Describer_Update.
    int area = Preferences::GetInt(pPTerrain, 0);
    if (area != 0 && area != 1) return;
    if (sentenceArray.size() < 2) {
        // The area's two lines replace the first two sentences; a shorter
        // briefing keeps what the scene wrote.
        if (!sentenceArray.empty())
            Log::Warning("MissionManager on {0}: the briefing has {1} sentence, fewer than the two that name the "
                         "area; its sentences are kept as they are",
                         Name(), sentenceArray.size());
        return;
    }
    sentenceArray[0] = area == 1 ? DESERT_AREA : MOUNTAIN_AREA;
    sentenceArray[1] = area == 1 ? DESERT_LOCATION : MOUNTAIN_LOCATION;
}

void MissionManager::Update() {
    if (!describeMission) return;
    BG_Update();
    if (m_IsActive) Describer_Update();
    // Runs after the typing step, so with a finalSentenceWait of 0 the mission starts in the same
    // frame in which the last sentence completes.
    Describer_CheckEnd();
}

void MissionManager::OnDestroy() {
    if (ms_Instance == this) ms_Instance = nullptr;
}

void MissionManager::Bg_Initialize() {
    if (Alive(BG)) BG->GetObject()->SetActive(true);
}

void MissionManager::BG_Update() {
    if (!Alive(BG) || !BG->GetObject()->ActiveInHierarchy()) return;
    Color c = BG->GetColor();
    // At the default speed of 1 an opaque background takes one second to fade. The lower bound of
    // 0 keeps a negative speed from moving the alpha away from its target.
    c.a = MoveTowards(c.a, 0.0f, std::max(0.0f, Time::DeltaTime() * BGFadeSpeed));
    BG->SetColor(c);
    // The exact comparison works because MoveTowards stops at the target instead of passing it.
    // Once inactive, the background is skipped by the check at the top.
    if (c.a == 0.0f) BG->GetObject()->SetActive(false);
}

void MissionManager::Describer_Initialize() {
    if (typeAudio) {
        m_TypeAudioSource = GetObject()->AddComponent<AudioSource>();
        m_TypeAudioSource->playOnAwake = false;
        m_TypeAudioSource->clip = typeAudio;
        m_TypeAudioSource->pitch = audioPitch;
    }
    ShowTyped("");
}

void MissionManager::Describer_Start() {
    double now = Time::GameTime();
    // Without sentences the end is marked at once and its timer set back by the full wait, so the
    // start event fires at the next Update rather than from inside Awake.
    if (sentenceArray.empty()) {
        m_IsActive = false;
        m_DescriberEnd = true;
        m_FinalSentenceWaitTimer = now - finalSentenceWait;
        return;
    }
    m_IsActive = true;
    m_Continue = false;
    m_SentenceIndex = 0;
    // Set back by a whole interval so that the first sentence does not wait for the pause that
    // separates the others.
    m_SentencePauseTimer = now - sentenceInterval;
}

// Alternates between two states: m_Continue false waits out the pause before a sentence, true
// types it. What is shown is worked out from the time elapsed, not added up per frame, so a slow
// frame shows several characters at once and the pace holds.
void MissionManager::Describer_Update() {
    double now = Time::GameTime();
    if (!m_Continue) {
        if (now - m_SentencePauseTimer >= sentenceInterval) {
            m_SentenceStartTimer = now;
            m_Continue = true;
        }
        return;
    }
    if (m_SentenceIndex < 0 || static_cast<size_t>(m_SentenceIndex) >= sentenceArray.size()) {
        m_IsActive = false; // the scene emptied the array while typing
        m_DescriberEnd = true;
        m_FinalSentenceWaitTimer = now;
        return;
    }
    const std::string& sentence = sentenceArray[m_SentenceIndex];
    size_t length = Utf16Length(sentence);
    size_t shown = length;
    if (lettersPerSecond > 0.0f) {
        // Despite its name, lettersPerSecond is the seconds per character. At 0.1, 0.55 s gives
        // floor(5.5001) = 5 characters; at 0.3 s the division can land just under 3, and the
        // tolerance lifts it to 3.
        double count = std::floor((now - m_SentenceStartTimer) / lettersPerSecond + TYPE_COUNT_EPSILON);
        // The limit is checked before the cast, so a very large count never has to fit in size_t.
        shown = count <= 0.0 ? 0 : count >= static_cast<double>(length) ? length : static_cast<size_t>(count);
    }
    if (shown < length) {
        ShowTyped(Utf16Prefix(sentence, shown));
        PlayTypeAudio();
        return;
    }
    // An empty sentence also arrives here at once, as its length of 0 is already reached.
    ShowTyped(sentence);
    PlayTypeAudio();
    m_Continue = false;
    m_SentencePauseTimer = now;
    ++m_SentenceIndex;
    if (static_cast<size_t>(m_SentenceIndex) >= sentenceArray.size()) {
        m_IsActive = false;
        m_DescriberEnd = true;
        m_FinalSentenceWaitTimer = now;
    }
}

void MissionManager::Describer_CheckEnd() {
    if (!m_DescriberEnd || Time::GameTime() - m_FinalSentenceWaitTimer < finalSentenceWait) return;
    ShowTyped("");
    // The flag and the start time are set before the event, so listeners see BriefingRunning as
    // false and a valid MissionStartTime, and the event cannot fire again on the next frame.
    m_DescriberEnd = false;
    m_MissionStartTime = Time::GameTime();
    missionStartEvent.Invoke();
}

void MissionManager::ShowTyped(const std::string& text) {
    if (Alive(typeText) && typeText->GetText() != text) typeText->SetText(text);
}

// Called on every frame of typing; the clip starts again only after it has run out, which keeps
// the sound going for as long as the sentence takes.
void MissionManager::PlayTypeAudio() {
    // A paused source reports "not playing"; it is the pause's to resume.
    AudioSource* s = m_TypeAudioSource;
    if (Alive(s) && s->IsActiveAndEnabled() && !s->IsPlaying() && !s->IsPaused()) s->Play();
}

// Runs when a result is decided and again when the scene is left, so a mission that is won and
// then retried counts two occasions.
void MissionManager::CountLeaveOccasion() {
    if (AdManager* ads = AdManager::MyInstance()) ads->ShowInterstitialVideoAd();
    rating_prompt::IncreaseEvent();
}

bool MissionManager::EndOnce(const char* what) {
    // A mission ends once: a wreck drifting out of the battle area after the
    // player's death, or the last enemy falling after a failure, must not
    // count a second advert occasion or put a second result on screen.
    if (m_Ended) {
        Log::Info("MissionManager: the mission has ended already; {0} ignored", what);
        return false;
    }
    m_Ended = true;
    return true;
}

void MissionManager::MissileSuccess() {
    if (!EndOnce("success")) return;
    // The result is stored before the event goes out, so listeners can already read it.
    MissionResults::SetResult(MissionResults::Result::Success);
    CountLeaveOccasion();
    missionSuccessEvent.Invoke();
}

void MissionManager::MissionFailure() {
    if (!EndOnce("failure")) return;
    MissionResults::SetResult(MissionResults::Result::Failure);
    CountLeaveOccasion();
    missionFailureEvent.Invoke();
}

void MissionManager::PauseGame() {
    Time::SetTimeScale(0.0f);
    // Menu sounds (ignoreListenerPause) keep playing, so the pause menu's
    // own clicks are heard.
    ForEachActiveSource([](AudioSource& s) {
        if (!s.ignoreListenerPause) s.Pause();
    });
    // Holds the sounds that game code starts while paused, too.
    Audio::SetPauseAll(true);
    m_Paused = true;
}

void MissionManager::UnPauseGame() {
    Time::SetTimeScale(1.0f);
    // The global hold is lifted before the sources are resumed one by one, the reverse of the
    // order in PauseGame.
    Audio::SetPauseAll(false);
    ForEachActiveSource([](AudioSource& s) { s.UnPause(); });
    m_Paused = false;
}

void MissionManager::RestoreClockForNextScene() {
    // The loading scene waits in game time and the next scene's sounds
    // must be heard: a paused mission is resumed before it is left.
    if (m_Paused || Time::TimeScale() != 1.0f || Audio::PauseAll()) UnPauseGame();
}

void MissionManager::ReloadCurrentScene() {
    CountLeaveOccasion();
    // Comes before the scene check, so time and sound run again even when there is no scene to
    // reload.
    RestoreClockForNextScene();
    Engine* e = Engine::Current();
    if (!e || !e->Scenes().ActiveScene()) {
        Log::Error("MissionManager: no running scene to load again");
        return;
    }
    e->Scenes().LoadScene(e->Scenes().ActiveScene()->Name());
}

void MissionManager::LoadMainMenu() {
    CountLeaveOccasion();
    RestoreClockForNextScene();
    if (!Alive(loadingHelper))
        Log::Warning("MissionManager on {0}: no LoadingHelper beside it; the main menu is named for the loading "
                     "scene all the same",
                     Name());
    // The name is static and must be set before the loading scene opens; this is why a missing
    // helper gives only a warning.
    LoadingHelper::SetName(LoadingHelper::MAIN_MENU_SCENE);
    if (Engine* e = Engine::Current()) e->Scenes().LoadScene(LoadingHelper::LOADING_SCENE_INDEX);
}
