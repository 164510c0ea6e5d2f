#pragma once
// An output group of the sound mix with its own volume, nested under a
// parent group. Every source plays into one group (Master when it names
// none); a group's effective volume is the product of its own and its
// ancestors' volumes. The built-in groups "Master", "Music", "SFX" and "UI"
// (the last three under Master) exist for the life of the process.

#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

class AudioMixerGroup final : public Asset {
public:
    // A new group under `parent` (Master when null).
    static std::shared_ptr<AudioMixerGroup> Create(const std::string& name,
                                                   std::shared_ptr<AudioMixerGroup> parent = nullptr);
    // A built-in group by name ("Master", "Music", "SFX", "UI"), or null.
    static std::shared_ptr<AudioMixerGroup> Find(const std::string& name);
    static std::shared_ptr<AudioMixerGroup> Master();

    const std::string& Name() const { return m_Name; }
    const std::shared_ptr<AudioMixerGroup>& Parent() const { return m_Parent; }

    float Volume() const { return m_Volume; }
    void SetVolume(float volume); // clamped to 0..1
    bool Mute() const { return m_Mute; }
    void SetMute(bool mute) { m_Mute = mute; }
    // Own volume times every ancestor's; 0 when this or an ancestor is muted.
    float EffectiveVolume() const;

    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

private:
    std::string m_Name;
    std::shared_ptr<AudioMixerGroup> m_Parent;
    float m_Volume = 1.0f;
    bool m_Mute = false;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

} // namespace engine
