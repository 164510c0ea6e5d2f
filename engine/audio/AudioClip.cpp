/*
 * Builds sound clips from sample arrays or WAV bytes and writes them back as 16-bit WAV. LoadWav
 * and the integer Create both convert to floats and end in the float Create, which checks channel
 * count, rate and frame alignment before it constructs the clip. The constructor itself checks
 * nothing, so calling it directly skips those rules. An atomic counter shared by the clips hands
 * out their ids.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Starts at 1, so a new clip does not get the 0 that m_Id defaults to.
std::atomic<uint64_t> g_NextClipId{1};

// Assembles little-endian bytes whatever the host's byte order. The top byte is cast first because
// a value of 128 or more shifted left by 24 does not fit a signed int.
uint32_t ReadU32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t ReadU16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}
} // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : m_Name(std::move(name)), m_Samples(std::move(samples)), m_Channels(channels), m_SampleRate(sampleRate),
      m_Id(g_NextClipId.fetch_add(1)) {
    SetAssetPath(m_Name);
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, std::vector<float> samples, int channels,
                                             int sampleRate) {
    if (channels < 1 || channels > 2) {
        Log::Error("Audio clip {0}: {1} channels (1 or 2 are supported)", name, channels);
        return nullptr;
    }
    if (sampleRate <= 0) {
        Log::Error("Audio clip {0}: sample rate {1} is not positive", name, sampleRate);
        return nullptr;
    }
    if (samples.size() % size_t(channels) != 0) {
        Log::Error("Audio clip {0}: {1} samples do not make whole frames of {2} channels", name, samples.size(),
                   channels);
        return nullptr;
    }
    // NaN and infinity become silence, since clamp would let NaN through; a float sample of 1.8 is
    // cut to 1.
    for (float& s : samples)
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return std::make_shared<AudioClip>(name, std::move(samples), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, const std::vector<int16_t>& samples,
                                             int channels, int sampleRate) {
    std::vector<float> f(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    for (size_t i = 0; i < samples.size(); ++i) f[i] = float(samples[i]) / 32768.0f;
    return Create(name, std::move(f), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Cannot open sound file {0}", path);
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        Log::Error("Sound file {0} is not a usable WAV file: {1}", path, why);
        return nullptr;
    };
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0)
        return fail("no RIFF/WAVE header");

    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* pcm = nullptr;
    size_t pcmSize = 0;
    size_t pos = 12;
    // Walks the chunks, each an 8-byte header plus a body, and skips those it does not know. The
    // checks wait until after the loop, so format and data may come in either order.
    while (pos + 8 <= data.size()) {
        const unsigned char* chunk = data.data() + pos;
        uint32_t size = ReadU32(chunk + 4);
        size_t body = pos + 8;
        size_t avail = data.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) return fail("truncated format chunk");
            format = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            rate = ReadU32(chunk + 12);
            bits = ReadU16(chunk + 22);
            // The extensible form keeps its real format code in the first two bytes of the
            // sub-format field, 24 bytes into the body.
            if (format == 0xFFFE && size >= 40 && avail >= 40) format = ReadU16(chunk + 8 + 24); // extensible
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = chunk + 8;
            pcmSize = std::min<size_t>(size, avail); // a truncated file keeps what it has
        }
        // Chunk bodies are padded to an even length: a size of 45 advances by 46. Without this the
        // next header would be read one byte early.
        pos = body + size + (size & 1);
        if (pos < body) break; // overflow on a corrupt size
    }
    if (!channels) return fail("no format chunk");
    if (!pcm) return fail("no data chunk");
    if (channels < 1 || channels > 2) return fail("only mono and stereo are supported");
    if (rate == 0 || rate > 384000) return fail("bad sample rate");
    bool isFloat = format == 3 && bits == 32;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat)
        return fail("unsupported sample format (PCM 8/16/24/32-bit or 32-bit float expected)");

    size_t bytes = size_t(bits / 8);
    size_t count = pcmSize / bytes;
    // Drops a partial last frame, such as the seventh sample of a stereo file, because Create
    // refuses counts that are not whole frames.
    count -= count % size_t(channels);
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = pcm + i * bytes;
        float v = 0.0f;
        if (isFloat) {
            uint32_t u = ReadU32(p);
            std::memcpy(&v, &u, 4);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 gives -1 and 255 just under
            // 1.
            v = (float(p[0]) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = float(int16_t(ReadU16(p))) / 32768.0f;
        } else if (bits == 24) {
            // Places the 24 bits at the top of the word so that the shift back down extends the
            // sign: bytes FF FF FF give -1, not 16777215.
            int32_t s = int32_t((uint32_t(p[0]) << 8) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 24)) >> 8;
            v = float(s) / 8388608.0f;
        } else {
            v = float(double(int32_t(ReadU32(p))) / 2147483648.0);
        }
        samples[i] = v;
    }
    return Create(path, std::move(samples), channels, int(rate));
}

bool AudioClip::SaveWav(const std::string& path) const {
    std::string out;
    uint32_t dataBytes = uint32_t(m_Samples.size() * 2);
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The 36 counts what follows this field before the samples: 4 bytes of WAVE, 24 of format
    // chunk and 8 of data header.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, uint16_t(m_Channels));
    PutU32(out, uint32_t(m_SampleRate));
    PutU32(out, uint32_t(m_SampleRate * m_Channels * 2));
    PutU16(out, uint16_t(m_Channels * 2));
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    // Scales by 32767, not 32768, because 1.0 would otherwise become 32768 and overflow int16_t.
    for (float s : m_Samples) PutU16(out, uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f || !f.write(out.data(), std::streamsize(out.size()))) {
        Log::Error("Cannot write sound file {0}", path);
        return false;
    }
    return true;
}

} // namespace engine
