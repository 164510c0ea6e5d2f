#pragma once
// Runs a mission scene's phases: the typed briefing over a fading
// background, the start signal, success and failure, pause and resume, and
// the ways out (retry, main menu). Scenes and buttons call its operations;
// what each phase shows is wired to its scene-configurable events.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

namespace engine {
class AudioClip;
class AudioSource;
class Image;
class Text;
} // namespace engine

class LoadingHelper;

class MissionManager : public engine::Component {
    ENGINE_COMPONENT(MissionManager)
public:
    // Tolerance of the typing count, so that a count is reached at exactly
    // its time despite the clock's rounding.
    static constexpr double TYPE_COUNT_EPSILON = 1e-4;

    LoadingHelper* loadingHelper = nullptr;
    bool describeMission = false;
    engine::SceneEvent missionBeforeStartEvent;
    engine::SceneEvent missionStartEvent;
    engine::SceneEvent missionSuccessEvent;
    engine::SceneEvent missionFailureEvent;
    std::string pPTerrain = "pPTerrain";
    engine::Image* BG = nullptr;
    float BGFadeSpeed = 1.0f;
    engine::Text* typeText = nullptr;
    float lettersPerSecond = 0.1f; // seconds per character
    float sentenceInterval = 1.0f;
    float finalSentenceWait = 2.0f;
    std::vector<std::string> sentenceArray;
    std::shared_ptr<engine::AudioClip> typeAudio;
    float audioPitch = 1.0f;

    ~MissionManager() override;
    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

    static MissionManager* GetInstance();

    void MissileSuccess();
    void MissionFailure();
    void PauseGame();
    void UnPauseGame();
    void ReloadCurrentScene();
    void LoadMainMenu();

    // What the mission UI reads.
    bool IsPaused() const { return m_Paused; }
    bool HasEnded() const { return m_Ended; }
    bool BriefingRunning() const { return m_IsActive || m_DescriberEnd; }
    // Game time at which play began (the briefing's end, or the scene's
    // first frame without a briefing); negative before that.
    double MissionStartTime() const { return m_MissionStartTime; }
    int SentenceIndex() const { return m_SentenceIndex; }
    engine::AudioSource* TypeAudioSource() const { return m_TypeAudioSource; }

    // Length of a UTF-8 text in UTF-16 code units, and its longest prefix
    // of at most `units` code units that ends on a whole character.
    static size_t Utf16Length(const std::string& utf8);
    static std::string Utf16Prefix(const std::string& utf8, size_t units);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Bg_Initialize();
    void BG_Update();
    void Describer_Initialize();
    void Describer_Start();
    void Describer_Update();
    void Describer_CheckEnd();
    void ShowTyped(const std::string& text);
    void PlayTypeAudio();
    void CountLeaveOccasion();
    bool EndOnce(const char* what);
    void RestoreClockForNextScene();

    static MissionManager* ms_Instance;

    bool m_Continue = false;
    double m_SentencePauseTimer = 0.0;
    double m_FinalSentenceWaitTimer = 0.0;
    int m_SentenceIndex = 0;
    double m_SentenceStartTimer = 0.0;
    bool m_IsActive = false;
    engine::AudioSource* m_TypeAudioSource = nullptr;
    bool m_DescriberEnd = false;
    bool m_Paused = false;
    bool m_Ended = false; // success or failure has been decided
    double m_MissionStartTime = -1.0;
};
