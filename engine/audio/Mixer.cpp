/*
 * Mixes voices into interleaved float output. Callers create voices and steer them by id, and
 * mix() then adds every playing voice into the buffer, resampling each from its clip's rate. One
 * mutex guards the voice list and the pause and master volume settings, so control calls and
 * mixing may come from different threads. Voices made by add() stay until removed, while one-shots
 * disappear once they end.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Non-finite volumes become 0, because std::clamp would let NaN through and it would spread into
// the whole mix.
float clamp01(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// Clips that carry no samples (their sound is made elsewhere) count as silence of their length.
std::size_t clipFrames(const AudioClip& clip) {
    if (!clip.samples().empty())
        return clip.samples().size() / static_cast<std::size_t>(clip.channels());
    return static_cast<std::size_t>(std::llround(clip.length() * clip.sampleRate()));
}

float sampleAt(const AudioClip& clip, std::size_t frame, int channel) {
    const std::vector<float>& samples = clip.samples();
    if (samples.empty()) return 0;
    const int channels = clip.channels();
    // A mono clip feeds each output channel from its single channel; with more channels, output
    // channel c reads clip channel c, and any beyond the last read the last.
    const int source = channels == 1 ? 0 : std::min(channel, channels - 1);
    return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(source)];
}

}  // namespace

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate) {
    if (sampleRate <= 0)
        throw std::invalid_argument("mixer: sample rate " + std::to_string(sampleRate) +
                                    " Hz is not positive");
}

Mixer::VoiceId Mixer::add(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                          bool loop) {
    if (!clip) throw std::invalid_argument("mixer: a voice needs a clip");
    std::lock_guard lock(mutex_);
    // A voice made here is silent until play() is called, whereas a one-shot starts out playing.
    voices_.push_back({nextId_, std::move(clip), clamp01(volume), pitch, loop, false});
    return nextId_++;
}

Mixer::VoiceId Mixer::playOneShot(std::shared_ptr<const AudioClip> clip, float volume,
                                  float pitch) {
    if (!clip) throw std::invalid_argument("mixer: a one-shot needs a clip");
    std::lock_guard lock(mutex_);
    voices_.push_back({nextId_, std::move(clip), clamp01(volume), pitch, false, true, true});
    return nextId_++;
}

void Mixer::remove(VoiceId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

// Takes no lock itself: callers hold mutex_, and the pointer is good only while they do, since
// adding or erasing voices can move the elements.
Mixer::Voice* Mixer::find(VoiceId id) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    return const_cast<Mixer*>(this)->find(id);
}

void Mixer::play(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) {
        v->playing = true;
        v->position = 0;
    }
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) {
        v->playing = false;
        v->position = 0;
    }
}

void Mixer::setVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->volume = clamp01(volume);
}

void Mixer::setPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    // A non-finite pitch becomes 0, which holds the voice where it is.
    if (Voice* v = find(id)) v->pitch = std::isfinite(pitch) ? pitch : 0.0f;
}

void Mixer::setLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->loop = loop;
}

bool Mixer::contains(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return find(id) != nullptr;
}

bool Mixer::playing(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v && v->playing;
}

int Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void Mixer::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool Mixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = clamp01(volume);
}

// Adds one voice to `out` and returns whether it is still playing afterwards. The caller holds
// mutex_ and resets the voice on false.
bool Mixer::mixVoice(Voice& voice, float* out, int frames) const {
    const AudioClip& clip = *voice.clip;
    const std::size_t length = clipFrames(clip);
    // An empty clip ends even when looping; this also keeps the fmod below from dividing by zero.
    if (length == 0) return false;
    const double end = static_cast<double>(length);
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 in a 44100 Hz mixer steps by 0.5,
    // so each clip frame spans two output frames.
    const double step = static_cast<double>(voice.pitch) * clip.sampleRate() / sampleRate_;
    // With pitch zero or below the voice adds nothing and keeps its position, yet still counts as
    // playing.
    if (step <= 0) return true;
    const float gain = voice.volume * masterVolume_;
    for (int i = 0; i < frames; ++i) {
        if (voice.position >= end) {
            if (!voice.loop) return false;
            // fmod rather than one subtraction, since a step may exceed the whole clip: position
            // 9.5 in a 4-frame clip becomes 1.5.
            voice.position = std::fmod(voice.position, end);
        }
        // Linear interpolation; a looping voice reads its first frame after its last.
        const auto frame = static_cast<std::size_t>(voice.position);
        const float t = static_cast<float>(voice.position - static_cast<double>(frame));
        std::size_t next = frame + 1;
        // A voice that does not loop has nothing after its last frame, so it holds that value
        // instead of reading past the samples.
        if (next >= length) next = voice.loop ? 0 : frame;
        for (int c = 0; c < outputChannels; ++c) {
            const float a = sampleAt(clip, frame, c);
            const float b = sampleAt(clip, next, c);
            // Position 2.25 between samples 0.4 and 0.8 gives 0.4 + 0.4 × 0.25 = 0.5 before gain.
            // Voices sum without a limit, so loud passages can go beyond ±1.
            out[i * outputChannels + c] += gain * (a + (b - a) * t);
        }
        voice.position += step;
    }
    // A voice that reaches its end exactly with the last output frame finishes now, not one mix
    // later.
    return voice.loop || voice.position < end;
}

void Mixer::mix(float* out, int frames) {
    // Cleared before the pause check, so a paused mixer delivers silence rather than old buffer
    // contents, and the voices have zeros to add to.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * outputChannels, 0.0f);
    std::lock_guard lock(mutex_);
    if (paused_) return;
    for (Voice& voice : voices_) {
        if (!voice.playing) continue;
        if (!mixVoice(voice, out, frames)) {
            voice.playing = false;
            voice.position = 0;
        }
    }
    // Erased after the loop, because erasing inside it would invalidate the iteration. Ended
    // voices from add() remain and can be played again.
    std::erase_if(voices_, [](const Voice& v) { return v.oneShot && !v.playing; });
}

}  // namespace engine
