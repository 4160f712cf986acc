#pragma once

#include <Cantrix/Cantrix.h>

#include <array>
#include <span>
#include <vector>

namespace Cx::Benchmarks {

inline constexpr FrameRate kRate = kelomediatypes::kFrameRate_Audio48000;
inline constexpr unsigned kMediaFrames = 48000;

/// One second of stereo noise in memory.
class Media final : public Brel::Implements<Media, IBufferedAudioSource> {
public:
    explicit Media(unsigned inSeed);

    const float* GetSamples(unsigned inChannel) const { return mChannels[inChannel].data(); }

    void Prefetch(const TickTime*, unsigned) override {}
    void ReadAudio(const TickTime* inStart, AudioBuffer& outBuffer, bool) override;

private:
    std::array<std::vector<float>, 2> mChannels;
};

/// So many of the 1024 pieces of media that all benchmarks share.
std::span<const InterfaceRef<Media>> GetMedia(std::size_t inCount, std::size_t inFirst = 0);

/// A realtime sequence with a stereo track for each piece of media: source, item, a fader at 0.7 and a
/// balance at 0.4, into one master. Each track repeats its media as so many clips, from time zero on.
class MixSession {
public:
    MixSession(
        std::span<const InterfaceRef<Media>> inMedia, unsigned inBlockFrames, unsigned inClipsPerTrack = 1);

    void Pull(std::int64_t inFrame)
    {
        mSequence->GetAudio(TickTime::FromFrames(inFrame, kRate), mOutput, false);
    }
    const AudioBuffer& GetOutput() const { return mOutput; }

private:
    Prefetcher mPrefetcher;
    InterfaceRef<IAudioGenerator> mSequence;
    AudioBuffer mOutput;
};

} // namespace Cx::Benchmarks
