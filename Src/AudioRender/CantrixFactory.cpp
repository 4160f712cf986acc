/*
 * Creates the nodes of an audio render graph and hands each back through an out-parameter,
 * together with a `Result`. The functions keep no state of their own: they regroup loose arguments
 * into the structs that the renderer classes take, and drop a few that have no use there. A graph
 * grows from its inputs: the context comes first, then sources, processors and panners, which are
 * in turn passed to the functions for clip items, tracks and groups. Only the two panner functions
 * that take a type choose between classes here.
 */
#include <Cantrix/CantrixFactory.h>

#include "AudioRender/Items/AudioTransitionRenderer.h"
#include "AudioRender/Items/RealtimeAudioClipTrackItemRenderer.h"
#include "AudioRender/Items/TimeAlteredAudioClipTrackItemRenderer.h"
#include "AudioRender/Panner/AudioPanner51To16Channel.h"
#include "AudioRender/Panner/AudioPannerBalance.h"
#include "AudioRender/Panner/AudioPannerChannelMap.h"
#include "AudioRender/Panner/AudioPannerDefaultMultiChannel.h"
#include "AudioRender/Panner/AudioPannerDownMixMixin.h"
#include "AudioRender/Panner/AudioPannerMonoTo16Channel.h"
#include "AudioRender/Panner/AudioPannerMonoTo51.h"
#include "AudioRender/Panner/AudioPannerMonoTo51Direct.h"
#include "AudioRender/Panner/AudioPannerMonoToStereo.h"
#include "AudioRender/Panner/AudioPannerNone.h"
#include "AudioRender/Panner/AudioPannerStereoTo16Channel.h"
#include "AudioRender/Panner/AudioPannerStereoTo51.h"
#include "AudioRender/Panner/AudioPannerStereoToStereo.h"
#include "AudioRender/Processors/AudioChannelMatrixRenderer.h"
#include "AudioRender/Processors/AudioFaderRenderer.h"
#include "AudioRender/Processors/AudioFilterRenderer.h"
#include "AudioRender/Processors/AudioMeterRenderer.h"
#include "AudioRender/Processors/AudioSendRenderer.h"
#include "AudioRender/Sources/AudioClipRenderer.h"
#include "AudioRender/Sources/AudioContentMulticamRenderer.h"
#include "AudioRender/Sources/AudioMediaContentRenderer.h"
#include "AudioRender/Sources/AudioSourceRenderer.h"
#include "AudioRender/Sources/AudioStreamRenderer.h"
#include "AudioRender/Sources/SilentRenderer.h"
#include "AudioRender/Tracks/AudioClipTrackRenderer.h"
#include "AudioRender/Tracks/AudioMixTrackRenderer.h"
#include "AudioRender/Tracks/AudioTrackGroupRenderer.h"
#include "AudioRender/Tracks/AudioTrackInletRenderer.h"

namespace Cx::CantrixFactory {

// The arguments part three ways: general values go into `Settings`, the parameter flags into
// `ComponentFlags`, and the recording range, prefetcher and name travel on their own.
Result CreateAudioRenderContext(unsigned inMaxBufferSize, bool inIsRealtime, bool inCreateFlag,
    const TickTime& inStartTime, const TickTime& inRecordStart, const TickTime& inRecordEnd,
    unsigned inParameterBlockSize, const TickTime& inMeterTime, Prefetcher* inPrefetcher,
    const kelocore::utility::ImmutableString& inName, bool inFaderParamFlag, bool inPanParamFlag,
    bool inFilterParamFlag, bool inSendParamFlag, kelomediatypes::RenderQuality inRenderQuality,
    InterfaceRef<IAudioRenderContext>* outContext)
{
    // Designated initialisers must follow the order in which `Settings` declares its members, so
    // reordering them there means reordering them here.
    const AudioRenderContext::Settings settings{.mMaxBufferSize = inMaxBufferSize,
        .mIsRealtime = inIsRealtime,
        .mCreateFlag = inCreateFlag,
        .mStartTime = inStartTime,
        .mParameterBlockSize = inParameterBlockSize,
        .mMeterTime = inMeterTime,
        .mRenderQuality = inRenderQuality};
    // `ComponentFlags` is filled by position, in the order fader, pan, filter, send. All four are
    // `bool`, so a swap would compile without a word.
    return CreateAndInit<AudioRenderContext>(outContext, settings, inRecordStart, inRecordEnd, inPrefetcher,
        inName, ComponentFlags{inFaderParamFlag, inPanParamFlag, inFilterParamFlag, inSendParamFlag});
}

// Unlike the other generators here, this one takes no context and no frame rate; the layout is all
// it gets.
Result CreateSilentRenderer(const AudioChannelLayout& inLayout, InterfaceRef<IAudioGenerator>* outRenderer)
{
    return SilentRenderer::Create(inLayout, outRenderer);
}

// The unnamed `double` is ignored, so its value makes no difference. The key goes to
// `AudioLeafMixin::Create` ahead of the context, not in the place it has in this signature.
Result CreateAudioSourceRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate,
    InterfaceRef<IBufferedAudioSource> inSource, Vq::AudioChannelType inChannelType, int inChannelIndex,
    double, InterfaceRef<Brel::BrelUnknown> inKey, InterfaceRef<IAudioGenerator>* outRenderer)
{
    return AudioLeafMixin::Create<AudioSourceRenderer>(
        outRenderer, inKey, inContext, inRate, inSource, inChannelType, inChannelIndex);
}

// Takes the same path as the buffered source, but for a plain `IAudioSource` and with no channel
// type to pass on. The unnamed `double` is ignored here too.
Result CreateAudioStreamRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate,
    InterfaceRef<IAudioSource> inSource, int inChannelIndex, double, InterfaceRef<Brel::BrelUnknown> inKey,
    InterfaceRef<IAudioGenerator>* outRenderer)
{
    return AudioLeafMixin::Create<AudioStreamRenderer>(
        outRenderer, inKey, inContext, inRate, inSource, inChannelIndex);
}

// Both rates are used twice: once beside the key and once in the `ContentTimeMap`, which also gets
// the offset and the flag that goes with it. `inRate` comes first in both places, and a swap would
// compile. The unnamed time is ignored.
Result CreateAudioContentRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate,
    const FrameRate& inContentRate, InterfaceRef<IAudioGenerator> inContent, bool inApplyOffset,
    const TickTime& inOffset, const TickTime&, InterfaceRef<Brel::BrelUnknown> inKey,
    InterfaceRef<IAudioGenerator>* outRenderer)
{
    return AudioMediaContentRenderer::Create(inContext, {inKey, inRate, inContentRate}, inContent,
        ContentTimeMap(inRate, inContentRate, inApplyOffset, inOffset), outRenderer);
}

// One `ContentTimeMap` serves the whole list of cameras, built from the same four values as for
// single content. The selected camera comes as an `AtomicValue` object, not as an index fixed at
// the time of this call. The unnamed time is ignored.
Result CreateAudioContentMulticamRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, const FrameRate& inContentRate, const AudioGeneratorList& inCameras,
    Brel::ObjectPtr<Brel::AtomicValue> inSelectedCamera, bool inApplyOffset, const TickTime& inOffset,
    const TickTime&, InterfaceRef<IAudioGenerator>* outRenderer)
{
    return CreateAndInit<AudioContentMulticamRenderer>(outRenderer, inContext, inRate, inCameras,
        inSelectedCamera, ContentTimeMap(inRate, inContentRate, inApplyOffset, inOffset));
}

// One layout, offset and gain go with the whole map of sources. The gain and the offset ratio are
// neighbours and convert into each other, so their order needs care.
Result CreateAudioClipRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate,
    const AudioClipSourceMap& inSources, const AudioChannelLayout& inLayout, const TickTime& inOffset,
    float inGain, double inOffsetRatio, InterfaceRef<IAudioGenerator>* outRenderer)
{
    return CreateAndInit<AudioClipRenderer>(
        outRenderer, inContext, inRate, inSources, inLayout, inOffset, inGain, inOffsetRatio);
}

Result CreateAudioFaderRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate,
    const AudioParameterList& inParams, InterfaceRef<IAudioProcessor>* outProcessor)
{
    return CreateAndInit<AudioFaderRenderer>(outProcessor, inContext, inRate, inParams);
}

// Both filters are handed on without a check for null, so how a missing one is treated is decided
// in `AudioFilterRenderer`.
Result CreateAudioFilterRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate,
    InterfaceRef<IAudioFilter> inFilter, InterfaceRef<IAudioFilter> inSecondFilter, bool inLiveFlag,
    const AudioParameterList& inParams, const AudioChannelLayout& inLayout,
    InterfaceRef<IAudioProcessor>* outProcessor)
{
    return CreateAndInit<AudioFilterRenderer>(
        outProcessor, inContext, inRate, inFilter, inSecondFilter, inLiveFlag, inParams, inLayout);
}

// The frame rate is there only for the signature; the meter gets just the context and the setter
// that receives its readings.
Result CreateAudioMeterRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate&,
    InterfaceRef<IAudioMeterSetter> inSetter, InterfaceRef<IAudioProcessor>* outProcessor)
{
    return CreateAndInit<AudioMeterRenderer>(outProcessor, inContext, inSetter);
}

// Makes a processor, although the matrix has the same type as the one that the direct panners
// below take.
Result CreateAudioChannelMatrixRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate,
    const AudioChannelMatrix& inMatrix, InterfaceRef<IAudioProcessor>* outProcessor)
{
    return CreateAndInit<AudioChannelMatrixRenderer>(outProcessor, inContext, inRate, inMatrix);
}

// The panner is passed in ready-made, so it has to be created before the send that uses it.
Result CreateAudioSendRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate,
    InterfaceRef<Brel::BrelUnknown> inKey, const AudioParameterList& inParams,
    InterfaceRef<IAudioPanProcessor> inPanner, InterfaceRef<IAudioProcessor>* outProcessor)
{
    return CreateAndInit<AudioSendRenderer>(outProcessor, inContext, inRate, inKey, inParams, inPanner);
}

// Ignores the context. The caller may name any layout here, whereas the pass-through types of
// `CreateAudioPanProcessorRenderer` are tied to the standard layouts.
Result CreateNoneAudioPanProcessorRenderer(InterfaceRef<IAudioRenderContext>,
    const AudioChannelLayout& inLayout, InterfaceRef<IAudioPanProcessor>* outPanner)
{
    return CreateAndInit<AudioPannerNone>(outPanner, inLayout);
}

// Picks the panner class from `inType`. The live flag and the parameters reach only the
// stereo-to-stereo, mono-to-stereo, mono-to-5.1, stereo-to-5.1 and balance panners; the
// pass-through, downmix and channel map cases drop both.
Result CreateAudioPanProcessorRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate,
    PanProcessorType inType, bool inLiveFlag, const AudioParameterList& inParams,
    InterfaceRef<IAudioPanProcessor>* outPanner)
{
    // Needs neither context nor rate. `kPanProcessorType_None51`, for example, becomes an
    // `AudioPannerNone` with the standard layout for `kAudioChannelType_51`.
    const auto passThrough = [&](Vq::AudioChannelType inChannelType) {
        return CreateAndInit<AudioPannerNone>(outPanner, GetStandardChannelLayout(inChannelType));
    };

    switch (inType) {
    // The default carries no channel type of its own and is treated as mono.
    case kPanProcessorType_NoneDefault:
    case kPanProcessorType_NoneMono: return passThrough(Vq::kAudioChannelType_Mono);
    case kPanProcessorType_NoneStereo: return passThrough(Vq::kAudioChannelType_Stereo);
    case kPanProcessorType_None51: return passThrough(Vq::kAudioChannelType_51);
    case kPanProcessorType_None16Channel: return passThrough(Vq::kAudioChannelType_16Channel);
    case kPanProcessorType_StereoToStereo:
        return CreateAndInit<AudioPannerStereoToStereo>(outPanner, inContext, inRate, inLiveFlag, inParams);
    case kPanProcessorType_MonoToStereo:
        return CreateAndInit<AudioPannerMonoToStereo>(outPanner, inContext, inRate, inLiveFlag, inParams);
    case kPanProcessorType_MonoTo51:
        return CreateAndInit<AudioPannerMonoTo51>(outPanner, inContext, inRate, inLiveFlag, inParams);
    case kPanProcessorType_StereoTo51:
        return CreateAndInit<AudioPannerStereoTo51>(outPanner, inContext, inRate, inLiveFlag, inParams);
    // Both types give the same class with the same arguments, so the panner is not told which of
    // them was asked for.
    case kPanProcessorType_16ChannelBalance:
    case kPanProcessorType_Balance:
        return CreateAndInit<AudioPannerBalance>(outPanner, inContext, inRate, inLiveFlag, inParams);
    case kPanProcessorType_StereoToMono:
        return CreateAndInit<AudioPannerStereoToMono>(outPanner, inContext, inRate);
    case kPanProcessorType_51ToMono: return CreateAndInit<AudioPanner51ToMono>(outPanner, inContext, inRate);
    case kPanProcessorType_51ToStereo:
        return CreateAndInit<AudioPanner51ToStereo>(outPanner, inContext, inRate);
    // The two 16-channel sources share one class and differ only in the target channel type handed
    // to it.
    case kPanProcessorType_16ChannelToMono:
        return CreateAndInit<AudioPannerChannelMap>(outPanner, inContext, inRate, Vq::kAudioChannelType_Mono);
    case kPanProcessorType_16ChannelTo51:
        return CreateAndInit<AudioPannerChannelMap>(outPanner, inContext, inRate, Vq::kAudioChannelType_51);
    // Types such as `kPanProcessorType_MonoTo16Channel` end here, since they need a channel count
    // and a matrix, which this function does not take. `outPanner` is left as it was.
    default: return kResult_Unsupported;
    }
}

// For panners that work from a matrix supplied by the caller. Only the four types listed are
// accepted, and the other panner function takes just one of them, `kPanProcessorType_MonoTo51`.
Result CreateDirectAudioPanProcessorRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, PanProcessorType inType, int inNumChannels, const AudioChannelMatrix& inMatrix,
    bool inLiveFlag, const AudioParameterList& inParams, InterfaceRef<IAudioPanProcessor>* outPanner)
{
    switch (inType) {
    // The same type gives `AudioPannerMonoTo51` in the function above and the direct class here,
    // so the choice of function matters as much as the type. `inNumChannels` is not used, because
    // the type already fixes the target.
    case kPanProcessorType_MonoTo51:
        return CreateAndInit<AudioPannerMonoTo51Direct>(
            outPanner, inContext, inRate, inMatrix, inLiveFlag, inParams);
    case kPanProcessorType_MonoTo16Channel:
        return CreateAndInit<AudioPannerMonoTo16Channel>(
            outPanner, inContext, inRate, inNumChannels, inMatrix, inLiveFlag, inParams);
    case kPanProcessorType_StereoTo16Channel:
        return CreateAndInit<AudioPannerStereoTo16Channel>(
            outPanner, inContext, inRate, inNumChannels, inMatrix, inLiveFlag, inParams);
    // Unlike the mono and stereo cases, this one passes on neither the live flag nor the
    // parameters.
    case kPanProcessorType_51To16Channel:
        return CreateAndInit<AudioPanner51To16Channel>(outPanner, inContext, inRate, inNumChannels, inMatrix);
    // Pass-through and downmix types are refused here, and `outPanner` is left as it was.
    default: return kResult_Unsupported;
    }
}

// There is no type to switch on: the two layouts describe the conversion. They have the same type
// and stand side by side, input first, so swapping them would compile.
Result CreateDefaultMultiChannelAudioPanProcessorRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, const AudioChannelMatrix& inMatrix, bool inLiveFlag,
    const AudioParameterList& inParams, const AudioChannelLayout& inInputLayout,
    const AudioChannelLayout& inOutputLayout, InterfaceRef<IAudioPanProcessor>* outPanner)
{
    return CreateAndInit<AudioPannerDefaultMultiChannel>(
        outPanner, inContext, inRate, inMatrix, inLiveFlag, inParams, inInputLayout, inOutputLayout);
}

// The variant without reversal or time scaler. Source, effects, panner and time transform are
// bundled by position into `AudioClipTrackItemInputs`; the unnamed frame rate is ignored.
Result CreateRealtimeAudioClipTrackItemRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, InterfaceRef<IAudioGenerator> inSource, const AudioProcessorList& inEffects,
    InterfaceRef<IAudioPanProcessor> inPanner, double inSpeed, const FrameRate&,
    InterfaceRef<Vq::ITimeTransform> inTimeTransform, const TickTime& inOffset,
    InterfaceRef<IAudioGenerator>* outRenderer)
{
    return CreateAndInit<RealtimeAudioClipTrackItemRenderer>(outRenderer, inContext, inRate,
        AudioClipTrackItemInputs{inSource, inEffects, inPanner, inTimeTransform}, inSpeed, inOffset);
}

// Takes two speeds, the item's own and that of the time scaler, and keeps them apart as `mSpeed`
// and `mTimeScalerSpeed`. The unnamed time after `inTimeOffset` is ignored.
Result CreateTimeAlteredAudioClipTrackItemRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, InterfaceRef<IAudioGenerator> inSource, const AudioProcessorList& inEffects,
    InterfaceRef<IAudioPanProcessor> inPanner, double inSpeed, bool inPlayReversed, bool inUseTimeScaler,
    InterfaceRef<Vq::ITimeTransform> inTimeTransform, const TickTime& inTimeOffset, const TickTime&,
    double inTimeScalerSpeed, const TickTime& inParameterTimeBase, const TickTime& inClipEnd,
    InterfaceRef<IAudioGenerator>* outRenderer)
{
    // The first braces are filled by position, in the order source, effects, panner, time
    // transform. The second use member names, which keeps the several flags, speeds and times from
    // being mixed up, but they must follow the order of declaration.
    return TimeAlteredAudioClipTrackItemRenderer::Create(inContext, inRate,
        {inSource, inEffects, inPanner, inTimeTransform},
        {.mSpeed = inSpeed,
            .mPlayReversed = inPlayReversed,
            .mUseTimeScaler = inUseTimeScaler,
            .mTimeOffset = inTimeOffset,
            .mTimeScalerSpeed = inTimeScalerSpeed,
            .mParameterTimeBase = inParameterTimeBase,
            .mClipEnd = inClipEnd},
        outRenderer);
}

// Each side is paired with a time of its own, the common time base less that side's offset. With a
// time base of 1000 ticks and offsets of 300 and 0, the outgoing side gets 700 and the incoming
// side 1000.
Result CreateAudioTransitionRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate,
    InterfaceRef<IAudioTransition> inTransition, InterfaceRef<IAudioGenerator> inOutgoing,
    InterfaceRef<IAudioGenerator> inIncoming, const TickTime& inOutgoingOffset,
    const TickTime& inIncomingOffset, const TickTime& inTimeBase, const TickTime& inDuration,
    InterfaceRef<IAudioGenerator>* outRenderer)
{
    using Side = AudioTransitionRenderer::Side;
    // `TickTime` subtraction saturates, so an extreme offset ends at the limit of the range
    // instead of wrapping round.
    return CreateAndInit<AudioTransitionRenderer>(outRenderer, inContext, inRate, inTransition,
        Side{inOutgoing, inTimeBase - inOutgoingOffset}, Side{inIncoming, inTimeBase - inIncomingOffset},
        inDuration);
}

// Everything but the items goes into one braced group, by position: key, mute, processors, panner,
// layout.
Result CreateAudioClipTrackRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate,
    const AudioTrackItemList& inItems, InterfaceRef<Brel::BrelUnknown> inKey,
    Brel::ObjectPtr<Brel::AtomicValue> inMute, const AudioProcessorList& inProcessors,
    InterfaceRef<IAudioPanProcessor> inPanner, const AudioChannelLayout& inLayout,
    InterfaceRef<IAudioGenerator>* outRenderer)
{
    return AudioClipTrackRenderer::Create(
        inContext, inRate, inItems, {inKey, inMute, inProcessors, inPanner, inLayout}, outRenderer);
}

// For callers that also have a channel type at hand. That type is ignored and the layout alone
// counts; the extra argument is what tells this overload from the one above, to which it forwards.
Result CreateAudioClipTrackRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate,
    const AudioTrackItemList& inItems, InterfaceRef<Brel::BrelUnknown> inKey,
    Brel::ObjectPtr<Brel::AtomicValue> inMute, const AudioProcessorList& inProcessors,
    InterfaceRef<IAudioPanProcessor> inPanner, Vq::AudioChannelType, const AudioChannelLayout& inLayout,
    InterfaceRef<IAudioGenerator>* outRenderer)
{
    return CreateAudioClipTrackRenderer(
        inContext, inRate, inItems, inKey, inMute, inProcessors, inPanner, inLayout, outRenderer);
}

// Takes one finished generator as input where a clip track takes a list of items. The
// `AudioTrackInputs` are filled in the same order as there, and the mute is again an `AtomicValue`
// object, not a plain flag.
Result CreateAudioMixTrackRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate,
    InterfaceRef<IAudioGenerator> inInput, InterfaceRef<Brel::BrelUnknown> inKey,
    Brel::ObjectPtr<Brel::AtomicValue> inMute, const AudioProcessorList& inProcessors,
    InterfaceRef<IAudioPanProcessor> inPanner, const AudioChannelLayout& inLayout,
    InterfaceRef<IAudioGenerator>* outRenderer)
{
    return CreateAndInit<AudioMixTrackRenderer>(outRenderer, inContext, inRate, inInput,
        AudioTrackInputs{inKey, inMute, inProcessors, inPanner, inLayout});
}

// The inputs come as bare `BrelUnknown` references, not as generators, so this signature does not
// promise which other interfaces they support.
Result CreateAudioTrackInletRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate,
    const std::vector<InterfaceRef<Brel::BrelUnknown>>& inInputs, const AudioChannelLayout& inLayout,
    InterfaceRef<IAudioGenerator>* outRenderer)
{
    return CreateAndInit<AudioTrackInletRenderer>(outRenderer, inContext, inRate, inInputs, inLayout);
}

// Tracks, delays and offsets arrive as separate collections and are passed on as they are, without
// a comparison of their sizes here.
Result CreateAudioTrackGroupRenderer(InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate,
    const AudioGeneratorList& inTracks, const TrackGroupDelays& inDelays,
    const std::vector<TickTime>& inOffsets, const AudioChannelLayout& inLayout,
    InterfaceRef<Brel::BrelUnknown> inKey, InterfaceRef<IAudioGenerator>* outRenderer)
{
    return AudioTrackGroupRenderer::Create(
        inContext, inRate, inTracks, inDelays, inOffsets, inLayout, inKey, outRenderer);
}

// Takes no tracks, delays or layout: the context and the key are all that `CreateViaCloning` gets
// to work from, so the key must be the right one for the group wanted. The frame rate is ignored.
Result CreateAudioTrackGroupRendererViaCloning(InterfaceRef<IAudioRenderContext> inContext, const FrameRate&,
    InterfaceRef<Brel::BrelUnknown> inKey, InterfaceRef<IAudioGenerator>* outRenderer)
{
    return AudioTrackGroupRenderer::CreateViaCloning(inContext, inKey, outRenderer);
}

} // namespace Cx::CantrixFactory
