#include "MixSession.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace Cx::Benchmarks {
namespace {

using namespace CantrixFactory;
using Context = InterfaceRef<IAudioRenderContext>;
using Generator = InterfaceRef<IAudioGenerator>;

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
        static_cast<Vq::Keyframe<T>*>(outKeyframe)->SetValue(mValue);
    }
    TickTime GetNextKeyframeTime(const TickTime&, Vq::KeyframeCacheBase*) override { return kTime_Max; }
    bool IsLive() override { return false; }
    void AttachControl(Brel::ObjectPtr<Vq::ParamValue<float>>, bool) override {}
    void Detach() override {}

private:
    T mValue;
};

void Check(Result inResult)
{
    if (Failed(inResult))
        throw std::runtime_error("The session could not be built.");
}

AudioTrackItemList MakeItems(
    const Context& inContext, const InterfaceRef<Media>& inMedia, unsigned inClips, TickTime inOffset)
{
    AudioTrackItemList items{CreateSilentAudioTrackRenderableItem(kTime_Min, kTime_Zero, kRate)};
    for (unsigned clip = 0; clip < inClips; ++clip) {
        Generator source, item;
        Check(CreateAudioSourceRenderer(
            inContext, kRate, inMedia, Vq::kAudioChannelType_Stereo, kAllChannels, 0.0, nullptr, &source));
        Check(CreateRealtimeAudioClipTrackItemRenderer(inContext, kRate, source, {},
            MakePassThrough(inContext), 1.0, kRate, MakeSameTime(), inOffset, &item));
        const TickTime start = items.back()->GetEnd();
        items.emplace_back(item)->SetTimes(start, start.AddFrames(kMediaFrames, kRate), start, kRate);
    }
    items.push_back(CreateSilentAudioTrackRenderableItem(items.back()->GetEnd(), kTime_Max, kRate));
    return items;
}

Generator MakeTrack(const Context& inContext, const AudioTrackItemList& inItems)
{
    InterfaceRef<IAudioProcessor> fader;
    InterfaceRef<IAudioPanProcessor> balance;
    Generator track;
    Check(CreateAudioFaderRenderer(inContext, kRate, {MakeConstant(0.7f), MakeConstant(false)}, &fader));
    Check(CreateAudioPanProcessorRenderer(
        inContext, kRate, kPanProcessorType_StereoToStereo, false, {MakeConstant(0.4f)}, &balance));
    Check(CreateAudioClipTrackRenderer(inContext, kRate, inItems, nullptr,
        Brel::MakeObject<Brel::AtomicValue>(), {fader}, balance, kelomediatypes::CreateStereoChannelLayout(),
        &track));
    return track;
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

Media::Media(unsigned inSeed)
{
    std::minstd_rand random(inSeed + 1);
    std::uniform_real_distribution<float> sample(-0.01f, 0.01f);
    for (std::vector<float>& channel : mChannels)
        std::generate_n(std::back_inserter(channel), kMediaFrames, [&] { return sample(random); });
}

void Media::ReadAudio(const TickTime* inStart, AudioBuffer& outBuffer, bool)
{
    const std::int64_t first = inStart->ToFrame64(kRate);
    for (unsigned channel = 0; channel < 2; ++channel)
        std::copy_n(GetSamples(channel) + first, outBuffer.GetBufferSize(), outBuffer[channel]);
    outBuffer.NoLongerZero();
}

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

MixSession::MixSession(std::span<const InterfaceRef<Media>> inMedia, unsigned inBlockFrames,
    unsigned inClipsPerTrack, Offsets inOffsets)
{
    Context context;
    Check(CreateAudioRenderContext(inBlockFrames, true, false, kTime_Zero, kTime_Zero, kTime_Zero, 32,
        kTime_Zero, &mPrefetcher, {}, false, false, false, false, kelomediatypes::kRenderQuality_CubicHigh,
        &context));

    AudioGeneratorList tracks;
    std::vector<TickTime> offsets;
    for (std::int64_t i = 0; i < std::ssize(inMedia); ++i) {
        const bool varied = inOffsets == Offsets::kVaried;
        const TickTime itemOffset = TickTime::FromFrames(varied ? 10 + i * 7 % 40 : 0, kRate);
        tracks.push_back(MakeTrack(context, MakeItems(context, inMedia[i], inClipsPerTrack, itemOffset)));
        offsets.push_back(TickTime::FromFrames(varied ? 20 + i * 5 % 32 : 0, kRate));
    }

    const AudioChannelLayout stereo = kelomediatypes::CreateStereoChannelLayout();
    Generator inlet;
    Check(CreateAudioTrackInletRenderer(context, kRate, {tracks.begin(), tracks.end()}, stereo, &inlet));
    Check(CreateAudioMixTrackRenderer(context, kRate, inlet, nullptr, Brel::MakeObject<Brel::AtomicValue>(),
        {}, MakePassThrough(context), stereo, &tracks.emplace_back()));
    offsets.push_back(kTime_Zero);
    Check(CreateAudioTrackGroupRenderer(context, kRate, tracks,
        TrackGroupDelays(tracks.size(), TrackDelays(1)), offsets, stereo, nullptr, &mSequence));
    context->ReleaseConstructor();
    mOutput.Init(2, inBlockFrames);
}

} // namespace Cx::Benchmarks
