/*
 * Links volume groups into a tree by child-to-parent pointers and finds a group's loudness by
 * walking up them. The built-in groups are made together on the first lookup and shared
 * afterwards. A child holds a reference to its parent, so ancestors outlive their descendants.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct BuiltIns {
    std::shared_ptr<AudioMixerGroup> master, music, sfx, ui;
    BuiltIns() {
        // Uses the constructor directly: Create with a null parent would call Master() and
        // re-enter Groups() while its static is still being built.
        master = std::make_shared<AudioMixerGroup>("Master", nullptr);
        music = std::make_shared<AudioMixerGroup>("Music", master);
        sfx = std::make_shared<AudioMixerGroup>("SFX", master);
        ui = std::make_shared<AudioMixerGroup>("UI", master);
    }
};
BuiltIns& Groups() {
    static BuiltIns g;
    return g;
}
} // namespace

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : m_Name(std::move(name)), m_Parent(std::move(parent)) {
    SetAssetPath("AudioMixer/" + m_Name);
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Create(const std::string& name,
                                                         std::shared_ptr<AudioMixerGroup> parent) {
    return std::make_shared<AudioMixerGroup>(name, parent ? std::move(parent) : Master());
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Find(const std::string& name) {
    BuiltIns& g = Groups();
    if (name == "Master") return g.master;
    if (name == "Music") return g.music;
    if (name == "SFX") return g.sfx;
    if (name == "UI") return g.ui;
    return nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Master() { return Groups().master; }

// NaN would pass through std::clamp, so non-finite input becomes silence.
void AudioMixerGroup::SetVolume(float volume) { m_Volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

// A group at 0.5 under one at 0.8 under Master at 1 gives 0.4.
float AudioMixerGroup::EffectiveVolume() const {
    float v = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->m_Parent.get()) {
        if (g->m_Mute) return 0.0f;
        v *= g->m_Volume;
    }
    return v;
}

} // namespace engine
