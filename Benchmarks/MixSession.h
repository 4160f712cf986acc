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

/// A parameter that holds its value for good.
InterfaceRef<IRenderableAudioComponentParam> MakeConstant(float inValue);
InterfaceRef<IRenderableAudioComponentParam> MakeConstant(bool inValue);

/// A time transform that leaves the time as it is.
InterfaceRef<Vq::ITimeTransform> MakeSameTime();

/// The panner that passes stereo through.
InterfaceRef<IAudioPanProcessor> MakePassThrough(const InterfaceRef<IAudioRenderContext>& inContext);

/// A stereo effect that only delays, by its latency: all that delay compensation sees of an effect.
InterfaceRef<IAudioFilter> MakeDelay(int inLatency);

/// So many of the 1024 pieces of media that all benchmarks share.
std::span<const InterfaceRef<Media>> GetMedia(std::size_t inCount, std::size_t inFirst = 0);

/// Whether the tracks read ahead, as if to make up for latency. They differ from track to track, so that a
/// loop cuts the tracks' pulls at other frames.
enum class Offsets {
    kNone,
    kVaried,           ///< each item by 10 to 49 frames, and each track in the group by 20 to 51
    kLong,             ///< each track in the group by 0 to 2048 frames, spread evenly
    kLongItems,        ///< each item by 32 to 2048 frames, spread evenly
    kLongItemsInPlace, ///< none, but each item lies where it reads the frames of `kLongItems`, and sounds the same
};

struct SessionShape {
    unsigned mClipsPerTrack = 1;
    Offsets mOffsets = Offsets::kNone;
    unsigned mBuses
        = 0; ///< each track sends at 0.5 to one of so many buses, in turn, and they feed the master
    /// Each item with an offset runs an effect that delays it by as much, which the offset makes up for; with
    /// `kLongItemsInPlace`, by the offset of `kLongItems`, which nothing makes up for.
    bool mDelays = false;
};

/// A realtime sequence with a stereo track for each piece of media: source, item, a fader at 0.7 and a
/// balance at 0.4, into one master. Each track repeats its media as so many clips, from time zero on.
class MixSession {
public:
    MixSession(std::span<const InterfaceRef<Media>> inMedia, unsigned inBlockFrames,
        const SessionShape& inShape = {});

    void Pull(std::int64_t inFrame)
    {
        mSequence->GetAudio(TickTime::FromFrames(inFrame, kRate), mOutput, false);
    }

    /// Pulls so many frames, at most a block, and leaves the output that long.
    void Pull(std::int64_t inFrame, unsigned inFrames)
    {
        mOutput.SetUseSize(inFrames);
        Pull(inFrame);
    }

    const AudioBuffer& GetOutput() const { return mOutput; }

    /// Makes the host loop over these frames from the next pull on.
    void Loop(std::int64_t inStart, std::int64_t inEnd)
    {
        mPrefetcher.mLoopStart = TickTime::FromFrames(inStart, kRate);
        mPrefetcher.mLoopEnd = TickTime::FromFrames(inEnd, kRate);
        mPrefetcher.mLoopActive = true;
    }

private:
    Prefetcher mPrefetcher;
    InterfaceRef<IAudioGenerator> mSequence;
    AudioBuffer mOutput;
};

} // namespace Cx::Benchmarks
