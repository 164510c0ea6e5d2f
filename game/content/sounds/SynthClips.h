#pragma once
// The generators behind the sound bank. Each returns mono samples at
// `rate` and depends only on its seed. Loops (marked) are seamless: their
// last sample flows into their first.

#include <cstdint>
#include <vector>

namespace content::synth {

std::vector<float> JetEngine(int rate, uint32_t seed);      // loop 2 s: turbine whine over broadband roar
std::vector<float> GunBurst(int rate, uint32_t seed);       // loop 0.5 s: 10 cannon rounds (20 per second)
std::vector<float> MissileLaunch(int rate, uint32_t seed);  // 1.6 s whoosh
std::vector<float> MissileMotor(int rate, uint32_t seed);   // loop 1 s: rocket roar with crackle
std::vector<float> Explosion(int rate, uint32_t seed);      // 2.5 s: thump and noise burst, decaying
std::vector<float> Hit(int rate, uint32_t seed);            // 0.5 s: metallic impact
std::vector<float> MissileWarning(int rate, uint32_t seed); // 0.8 s: 8 beeps alternating two tones
std::vector<float> LockTone(int rate, uint32_t seed);       // loop 1 s: steady high tone
std::vector<float> SeekingTone(int rate, uint32_t seed);    // loop 0.5 s: two beeps
std::vector<float> TypeClick(int rate, uint32_t seed);      // 0.09 s: one key click, then quiet
std::vector<float> MenuClick(int rate, uint32_t seed);      // 0.06 s: UI tick
std::vector<float> Rain(int rate, uint32_t seed);           // loop 3 s: hiss with droplet ticks
std::vector<float> Wind(int rate, uint32_t seed);           // loop 4 s: high-speed rush
std::vector<float> SwitchCue(int rate, uint32_t seed);      // 0.18 s: two rising blips
std::vector<float> Notify(int rate, uint32_t seed);         // 0.45 s: two-note chime
std::vector<float> MusicLoop(int rate, uint32_t seed);      // loop MUSIC_BARS bars at MUSIC_BPM: menus and missions

// Tone frequencies the tests check against.
inline constexpr double JET_WHINE_HZ = 1850.0;
inline constexpr double WARNING_LOW_HZ = 1150.0;
inline constexpr double WARNING_HIGH_HZ = 1550.0;
inline constexpr double LOCK_TONE_HZ = 1600.0;
inline constexpr double SEEKING_TONE_HZ = 1000.0;
inline constexpr int GUN_ROUNDS_PER_LOOP = 10;
inline constexpr double MUSIC_BPM = 128.0;
inline constexpr int MUSIC_BARS = 16;

} // namespace content::synth
