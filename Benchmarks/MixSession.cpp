/*
 * Builds a many-track render graph from in-memory noise, for benchmarks to pull blocks from. The
 * `MixSession` constructor works from the leaves up: media becomes sources, sources become items,
 * items make a track, and tracks and optional buses feed a master. Tracks, delays and offsets
 * travel in parallel lists that must match by index. A send and its bus are tied only by a shared
 * key object. Factory results go through `Check`, so a failed step throws out of the constructor.
 */
#include "MixSession.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace Cx::Benchmarks {
namespace {

using namespace CantrixFactory;
using Context = InterfaceRef<IAudioRenderContext>;
using Generator = InterfaceRef<IAudioGenerator>;

// The value is fixed at construction, so `Clone` can hand out the same object and
// `GetNextKeyframeTime` can report no change before the end of time.
template <class T>
class Constant final : public Brel::Implements<Constant<T>, IRenderableAudioComponentParam> {
public:
    explicit Constant(T inValue)
        : mValue(inValue)
    {
    }

    InterfaceRef<IRenderableAudioComponentParam> Clone(bool) override { return this->GetSelfRef(); }
    void Setup(unsigned, const FrameRate&, bool) override {}
    void Evaluate(const TickTime&, Vq::KeyframeCacheBase*, Vq::KeyframeBase* outKeyframe) override
    {
        // The cast is unchecked: the caller's keyframe must be of type `T`, so a switch needs
        // `MakeConstant(false)`, not `MakeConstant(0.0f)`.
        static_cast<Vq::Keyframe<T>*>(outKeyframe)->SetValue(mValue);
    }
    TickTime GetNextKeyframeTime(const TickTime&, Vq::KeyframeCacheBase*) override { return kTime_Max; }
    bool IsLive() override { return false; }
    void AttachControl(Brel::ObjectPtr<Vq::ParamValue<float>>, bool) override {}
    void Detach() override {}

private:
    T mValue;
};

class Delay final : public Brel::Implements<Delay, IAudioFilter> {
public:
    explicit Delay(int inLatency)
        : mLatency(inLatency)
    {
    }

    void SetParameter(unsigned, float) override {}
    float GetParameter(unsigned) override { return 0.0f; }
    std::u16string GetParameterText(unsigned) override { return {}; }
    int GetLatency() override { return mLatency; }
    InterfaceRef<IAudioFilter> Clone() override { return Brel::MakeRef<Delay>(mLatency); }
    bool IsStateful() override { return true; }
    void PrepareToProcess(unsigned, const FrameRate&, std::uint64_t inNumChannels) override
    {
        // One ring of `mLatency` zeros for each channel, so the first frames out are silent. The
        // clamp keeps a negative latency from becoming a huge unsigned size.
        mHistory.assign(inNumChannels, std::vector<float>(static_cast<std::size_t>(std::max(mLatency, 0))));
        mPosition = 0;
    }
    void EndProcessing() override {}
    unsigned GetNumChannels() override { return 2; }

    // A ring slot holds the sample from `mLatency` frames ago; the swap gives it out and stores
    // the new one in its place. With a latency of 3, the block 1 2 3 4 5 comes out as 0 0 0 1 2.
    // The ring is left as 4 5 3 and `mPosition` as 2, so the next block starts with 3.
    void ProcessAudioData(AudioBuffer& ioBuffer) override
    {
        if (mLatency <= 0)
            return;
        std::size_t position = mPosition;
        for (unsigned channel = 0;
             channel < std::min<std::size_t>(ioBuffer.GetNumChannels(), mHistory.size()); ++channel) {
            std::vector<float>& history = mHistory[channel];
            // Every channel starts from the same slot; the shared position moves on only after the
            // last channel.
            position = mPosition;
            for (float& sample : std::span(ioBuffer[channel], ioBuffer.GetBufferSize())) {
                std::swap(sample, history[position]);
                position = position + 1 == history.size() ? 0 : position + 1;
            }
        }
        mPosition = position;
    }

private:
    int mLatency;
    std::vector<std::vector<float>> mHistory;
    std::size_t mPosition = 0;
};

/// What a send names its bus by.
struct Key final : Brel::Implements<Key, Brel::BrelUnknown> {};

void Check(Result inResult)
{
    if (Failed(inResult))
        throw std::runtime_error("The session could not be built.");
}

/// Each item reads its media from `inLead` after its start, at its offset, through a delay of `inLatency`
/// frames if that is not 0.
AudioTrackItemList MakeItems(const Context& inContext, const InterfaceRef<Media>& inMedia, unsigned inClips,
    TickTime inOffset, TickTime inLead, int inLatency)
{
    AudioTrackItemList items{CreateSilentAudioTrackRenderableItem(kTime_Min, kTime_Zero, kRate)};
    for (unsigned clip = 0; clip < inClips; ++clip) {
        Generator source, item;
        AudioProcessorList effects;
        Check(CreateAudioSourceRenderer(
            inContext, kRate, inMedia, Vq::kAudioChannelType_Stereo, kAllChannels, 0.0, nullptr, &source));
        if (inLatency > 0)
            Check(CreateAudioFilterRenderer(inContext, kRate, MakeDelay(inLatency), nullptr, false,
                {MakeConstant(false)}, kelomediatypes::CreateStereoChannelLayout(), &effects.emplace_back()));
        Check(CreateRealtimeAudioClipTrackItemRenderer(inContext, kRate, source, effects,
            MakePassThrough(inContext), 1.0, kRate, MakeSameTime(), inOffset, &item));
        // Read before the new item is added, since `back()` is then that item. The leading silence
        // ends at zero, so clips start at frames 0, 48000, 96000 and so on.
        const TickTime start = items.back()->GetEnd();
        // The third time is the item's origin. With a lead of 32 frames, the first clip sounds
        // from frame 0 but has its origin at -32, so it begins 32 frames into its own time.
        items.emplace_back(item)->SetTimes(
            start, start.AddFrames(kMediaFrames, kRate), start - inLead, kRate);
    }
    items.push_back(CreateSilentAudioTrackRenderableItem(items.back()->GetEnd(), kTime_Max, kRate));
    return items;
}

/// A level and a switch that is off.
AudioParameterList MakeLevel(float inLevel)
{
    return {MakeConstant(inLevel), MakeConstant(false)};
}

/// With a send to the bus of `inBusKey`, if there is one.
Generator MakeTrack(const Context& inContext, const AudioTrackItemList& inItems,
    const InterfaceRef<Brel::BrelUnknown>& inBusKey)
{
    AudioProcessorList processors(1);
    InterfaceRef<IAudioPanProcessor> balance;
    Generator track;
    Check(CreateAudioFaderRenderer(inContext, kRate, MakeLevel(0.7f), &processors[0]));
    if (inBusKey)
        Check(CreateAudioSendRenderer(inContext, kRate, inBusKey, MakeLevel(0.5f), MakePassThrough(inContext),
            &processors.emplace_back()));
    Check(CreateAudioPanProcessorRenderer(
        inContext, kRate, kPanProcessorType_StereoToStereo, false, {MakeConstant(0.4f)}, &balance));
    Check(CreateAudioClipTrackRenderer(inContext, kRate, inItems, nullptr,
        Brel::MakeObject<Brel::AtomicValue>(), processors, balance,
        kelomediatypes::CreateStereoChannelLayout(), &track));
    return track;
}

/// A track whose signal is the sum of `inInputs`.
Generator MakeBus(const Context& inContext, const std::vector<InterfaceRef<Brel::BrelUnknown>>& inInputs)
{
    const AudioChannelLayout stereo = kelomediatypes::CreateStereoChannelLayout();
    Generator inlet, bus;
    Check(CreateAudioTrackInletRenderer(inContext, kRate, inInputs, stereo, &inlet));
    Check(CreateAudioMixTrackRenderer(inContext, kRate, inlet, nullptr, Brel::MakeObject<Brel::AtomicValue>(),
        {}, MakePassThrough(inContext), stereo, &bus));
    return bus;
}

TickTime GetItemOffset(Offsets inOffsets, std::int64_t inTrack, std::int64_t inTracks)
{
    switch (inOffsets) {
    // This groups as 10 + ((track * 7) % 40), so track 6 gets 10 + 2 = 12. As 7 and 40 share no
    // factor, 40 tracks in a row all differ.
    case Offsets::kVaried: return TickTime::FromFrames(10 + inTrack * 7 % 40, kRate);
    case Offsets::kLongItems:
        // Five tracks get 32, 536, 1040, 1544 and 2048. A lone track gets 32, which also avoids a
        // division by zero.
        return TickTime::FromFrames(32 + (inTracks > 1 ? inTrack * 2016 / (inTracks - 1) : 0), kRate);
    default: return kTime_Zero;
    }
}

TickTime GetTrackOffset(Offsets inOffsets, std::int64_t inTrack, std::int64_t inTracks)
{
    switch (inOffsets) {
    case Offsets::kVaried: return TickTime::FromFrames(20 + inTrack * 5 % 32, kRate);
    case Offsets::kLong:
        return TickTime::FromFrames(inTracks > 1 ? inTrack * 2048 / (inTracks - 1) : 0, kRate);
    default: return kTime_Zero;
    }
}

} // namespace

InterfaceRef<IRenderableAudioComponentParam> MakeConstant(float inValue)
{
    return Brel::MakeRef<Constant<float>>(inValue);
}

InterfaceRef<IRenderableAudioComponentParam> MakeConstant(bool inValue)
{
    return Brel::MakeRef<Constant<bool>>(inValue);
}

InterfaceRef<Vq::ITimeTransform> MakeSameTime()
{
    struct SameTime final : Brel::Implements<SameTime, Vq::ITimeTransform> {
        TickTime TransformTime(const TickTime& inTime, int) override { return inTime; }
    };
    return Brel::MakeRef<SameTime>();
}

InterfaceRef<IAudioPanProcessor> MakePassThrough(const Context& inContext)
{
    InterfaceRef<IAudioPanProcessor> panner;
    Check(
        CreateAudioPanProcessorRenderer(inContext, kRate, kPanProcessorType_NoneStereo, false, {}, &panner));
    return panner;
}

InterfaceRef<IAudioFilter> MakeDelay(int inLatency)
{
    return Brel::MakeRef<Delay>(inLatency);
}

Media::Media(unsigned inSeed)
{
    // The engine turns a seed of 0 into 1, so without the `+ 1` media 0 and 1 would hold the same
    // noise.
    std::minstd_rand random(inSeed + 1);
    std::uniform_real_distribution<float> sample(-0.01f, 0.01f);
    for (std::vector<float>& channel : mChannels)
        std::generate_n(std::back_inserter(channel), kMediaFrames, [&] { return sample(random); });
}

void Media::ReadAudio(const TickTime* inStart, AudioBuffer& outBuffer, bool)
{
    // The copy below has no bounds check: the start must not be negative, and start plus block
    // length must stay within the 48000 frames.
    const std::int64_t first = inStart->ToFrame64(kRate);
    for (unsigned channel = 0; channel < 2; ++channel)
        std::copy_n(GetSamples(channel) + first, outBuffer.GetBufferSize(), outBuffer[channel]);
    outBuffer.NoLongerZero();
}

// `inFirst + inCount` must not exceed 1024. The pool is static, so the spans stay valid until the
// program exits. The first call makes all of it, about 393 MB of floats, however few are asked
// for.
std::span<const InterfaceRef<Media>> GetMedia(std::size_t inCount, std::size_t inFirst)
{
    static const auto sMedia = [] {
        std::vector<InterfaceRef<Media>> media;
        for (unsigned seed = 0; seed < 1024; ++seed)
            media.push_back(Brel::MakeRef<Media>(seed));
        return media;
    }();
    return std::span(sMedia).subspan(inFirst, inCount);
}

MixSession::MixSession(
    std::span<const InterfaceRef<Media>> inMedia, unsigned inBlockFrames, const SessionShape& inShape)
{
    Context context;
    // The context gets the address of `mPrefetcher`, whose loop fields `Loop` sets later. That
    // member is declared before `mSequence`, and so is destroyed after it.
    Check(CreateAudioRenderContext(inBlockFrames, true, false, kTime_Zero, kTime_Zero, kTime_Zero, 32,
        kTime_Zero, &mPrefetcher, {}, false, false, false, false, kelomediatypes::kRenderQuality_CubicHigh,
        &context));

    std::vector<InterfaceRef<Brel::BrelUnknown>> busKeys;
    std::generate_n(std::back_inserter(busKeys), inShape.mBuses, [] { return Brel::MakeRef<Key>(); });
    AudioGeneratorList tracks;
    std::vector<TickTime> offsets;
    TrackGroupDelays delays;
    for (std::int64_t i = 0; i < std::ssize(inMedia); ++i) {
        const TickTime itemOffset = GetItemOffset(inShape.mOffsets, i, std::ssize(inMedia));
        const TickTime lead = inShape.mOffsets == Offsets::kLongItemsInPlace
            ? GetItemOffset(Offsets::kLongItems, i, std::ssize(inMedia))
            : kTime_Zero;
        // At most one of the two is above zero. With `kLongItems` and five tracks, the second
        // reads 536 frames ahead and is delayed by 536; with `kNone` or `kLong` both are zero, and
        // `MakeItems` adds no effect.
        const int latency = inShape.mDelays ? std::max(itemOffset, lead).ToFrame32(kRate) : 0;
        const auto items = MakeItems(context, inMedia[i], inShape.mClipsPerTrack, itemOffset, lead, latency);
        // Tracks take the buses in turn: with 3 buses, tracks 0 to 4 send to 0, 1, 2, 0, 1.
        const auto busKey = busKeys.empty() ? nullptr : busKeys[static_cast<std::size_t>(i) % busKeys.size()];
        tracks.push_back(MakeTrack(context, items, busKey));
        offsets.push_back(GetTrackOffset(inShape.mOffsets, i, std::ssize(inMedia)));
        // One delay for the output and one more for a send, so this must agree with the processors
        // that `MakeTrack` sets up.
        delays.push_back(TrackDelays(busKey ? 2 : 1));
    }

    std::vector<InterfaceRef<Brel::BrelUnknown>> masterInputs(tracks.begin(), tracks.end());
    for (const auto& key : busKeys) {
        masterInputs.push_back(tracks.emplace_back(MakeBus(context, {key})));
        offsets.push_back(kTime_Zero);
        delays.push_back(TrackDelays(1));
    }
    // The master goes last, after everything that feeds it. For 8 tracks and 2 buses, each of the
    // three lists ends with 11 entries.
    tracks.push_back(MakeBus(context, masterInputs));
    offsets.push_back(kTime_Zero);
    delays.push_back(TrackDelays(1));
    Check(CreateAudioTrackGroupRenderer(context, kRate, tracks, delays, offsets,
        kelomediatypes::CreateStereoChannelLayout(), nullptr, &mSequence));
    context->ReleaseConstructor();
    // A block is the longest pull. The two-argument `Pull` may shorten the buffer, and that length
    // holds for later one-argument pulls.
    mOutput.Init(2, inBlockFrames);
}

} // namespace Cx::Benchmarks
