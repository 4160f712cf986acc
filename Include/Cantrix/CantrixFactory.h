#pragma once

#include <Brel/AtomicValue.h>
#include <Brel/ObjectPtr.h>
#include <Cantrix/AudioChannelMatrix.h>
#include <Cantrix/AudioClipSourceMap.h>
#include <Cantrix/DelayDependency.h>
#include <Cantrix/Host/IAudioFilter.h>
#include <Cantrix/Host/IAudioMeterSetter.h>
#include <Cantrix/Host/IAudioSource.h>
#include <Cantrix/Host/IAudioTransition.h>
#include <Cantrix/Host/IBufferedAudioSource.h>
#include <Cantrix/Host/IRenderableAudioComponentParam.h>
#include <Cantrix/IAudioGenerator.h>
#include <Cantrix/IAudioPanProcessor.h>
#include <Cantrix/IAudioProcessor.h>
#include <Cantrix/IAudioRenderContext.h>
#include <Cantrix/IAudioTrackRenderableItem.h>
#include <Cantrix/PanProcessorType.h>
#include <Vq/ITimeTransform.h>

#include <vector>

namespace Cx {

/// The channel index that picks no single channel of a source.
inline constexpr int kAllChannels = -1;

} // namespace Cx

/// Builds a graph, from the leaves up, on the thread that has its context.
///
/// Each function returns 0 and the new object, or a negative result and leaves its last argument as it was.
/// A rate of zero gives `kResult_Unsupported`, except in a fader, a filter and a meter, which take any rate.
/// So does a track, an item, a clip, content or a send that would have to work on more than 32 channels.
/// An empty reference where an object is needed throws `Brel::NullInterfaceException` when it is first used.
///
/// A key is any object of the host's, such as the track that a renderer stands for; only its identity counts.
/// A parameter that a list leaves out has its neutral value: a gain of 1, the centre, a switch that is not
/// set.
namespace Cx::CantrixFactory {

/// @param inMaxBufferSize       The most frames that one pull may ask for.
/// @param inIsRealtime          Playback: sources must not block, and the host's switches and parameters are
///                              live. Otherwise the graph renders copies, taken as it is built; only a
///                              stateful effect keeps the host's parameters.
/// @param inStartTime           Where rendering will start; `Preroll` renders the lead-in before it.
/// @param inParameterBlockSize  While automation moves, it steps every so many frames; with 0, every block.
/// @param inMeterTime           Handed to each meter.
/// @param inPrefetcher          Must outlive the context.
///
/// The four parameter flags are handed to `IRenderableAudioComponentParam::Setup`, by kind of owner. The
/// other arguments are only kept for the getters of `IAudioRenderContext`.
CANTRIX_API Result CreateAudioRenderContext(unsigned inMaxBufferSize, bool inIsRealtime, bool inCreateFlag,
    const TickTime& inStartTime, const TickTime& inRecordStart, const TickTime& inRecordEnd,
    unsigned inParameterBlockSize, const TickTime& inMeterTime, Prefetcher* inPrefetcher,
    const kelocore::utility::ImmutableString& inName, bool inFaderParamFlag, bool inPanParamFlag,
    bool inFilterParamFlag, bool inSendParamFlag, kelomediatypes::RenderQuality inRenderQuality,
    InterfaceRef<IAudioRenderContext>* outContext);

// --- Sources -----------------------------------------------------------------------------------------------

/// The one silent renderer of the process. It has one layout for all its holders: the one given last.
CANTRIX_API Result CreateSilentRenderer(
    const AudioChannelLayout& inLayout, InterfaceRef<IAudioGenerator>* outRenderer);

/// Plays a buffered source: silence before time zero. Without a source it is silent throughout, but
/// prefetching it throws.
///
/// @param inChannelIndex  `kAllChannels`, or the one to play as mono. For that, every pull reads a largest
///                        block of all channels.
/// @param inKey           May be empty. A context has one renderer for a key: asking again gives that one,
///                        whatever the other arguments.
CANTRIX_API Result CreateAudioSourceRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, InterfaceRef<IBufferedAudioSource> inSource, Vq::AudioChannelType inChannelType,
    int inChannelIndex, double inUnused, InterfaceRef<Brel::BrelUnknown> inKey,
    InterfaceRef<IAudioGenerator>* outRenderer);

/// The same for a stream, which is read ahead on the prefetch worker if it answers `IAsyncAudioSource`.
CANTRIX_API Result CreateAudioStreamRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, InterfaceRef<IAudioSource> inSource, int inChannelIndex, double inUnused,
    InterfaceRef<Brel::BrelUnknown> inKey, InterfaceRef<IAudioGenerator>* outRenderer);

/// Maps time onto a generator of another rate: scales it by the content's frames per second over its own, and
/// then adds `inOffset` if `inApplyOffset` is set. It does not resample, so at unequal rates the content's
/// frames are repeated or skipped. What maps before time zero is silent.
///
/// A context has one renderer for a key, which may be empty, and two rates. It is its own clone, so all
/// instances of a nested sequence share whatever history lies below it.
CANTRIX_API Result CreateAudioContentRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, const FrameRate& inContentRate, InterfaceRef<IAudioGenerator> inContent,
    bool inApplyOffset, const TickTime& inOffset, const TickTime& inUnused,
    InterfaceRef<Brel::BrelUnknown> inKey, InterfaceRef<IAudioGenerator>* outRenderer);

/// The same mapping onto the selected camera; an index that names none gives silence. All cameras are
/// prefetched, and the first gives the layout. Where the host's objects are live, a switch from any thread is
/// heard from the next pull on. Without cameras: a contract report, then `kResult_Unsupported`.
CANTRIX_API Result CreateAudioContentMulticamRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, const FrameRate& inContentRate, const AudioGeneratorList& inCameras,
    Brel::ObjectPtr<Brel::AtomicValue> inSelectedCamera, bool inApplyOffset, const TickTime& inOffset,
    const TickTime& inUnused, InterfaceRef<IAudioGenerator>* outRenderer);

/// Assembles a clip from channels of several sources, which it plays at its own time plus `inOffset`, times a
/// linear gain. Where two sources feed one channel, the later in the map wins.
///
/// @param inOffsetRatio  Scales the offset. With 1, it is scaled by the last source's rate over `inRate`.
CANTRIX_API Result CreateAudioClipRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, const AudioClipSourceMap& inSources, const AudioChannelLayout& inLayout,
    const TickTime& inOffset, float inGain, double inOffsetRatio, InterfaceRef<IAudioGenerator>* outRenderer);

// --- Processors --------------------------------------------------------------------------------------------

/// @param inParams  A linear gain, and an off switch.
CANTRIX_API Result CreateAudioFaderRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, const AudioParameterList& inParams, InterfaceRef<IAudioProcessor>* outProcessor);

/// Runs a host's effect.
///
/// @param inSecondFilter  May be empty. It is only prepared and ended with the first; clones share it.
/// @param inLiveFlag      What `CollectLiveParameters` reports with these parameters.
/// @param inParams        A bypass switch, and then the effect's own parameters. The engine sets their values
///                        only in a stateless effect where the host's objects are not live. Elsewhere the
///                        parameter objects do: wired by the host, or through `AttachControl` in a clone.
CANTRIX_API Result CreateAudioFilterRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, InterfaceRef<IAudioFilter> inFilter, InterfaceRef<IAudioFilter> inSecondFilter,
    bool inLiveFlag, const AudioParameterList& inParams, const AudioChannelLayout& inLayout,
    InterfaceRef<IAudioProcessor>* outProcessor);

/// Shows every block to a host's meter, where the host's objects are live. Clones show nothing.
CANTRIX_API Result CreateAudioMeterRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, InterfaceRef<IAudioMeterSetter> inSetter,
    InterfaceRef<IAudioProcessor>* outProcessor);

/// Routes the channels of a block anew. Each becomes the sum of those that feed it, and is silent if none
/// does. An output above 31 gives `kResult_Unsupported`.
CANTRIX_API Result CreateAudioChannelMatrixRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, const AudioChannelMatrix& inMatrix, InterfaceRef<IAudioProcessor>* outProcessor);

/// Taps a clip track or a mix track for the inlets that name `inKey`. It belongs on a track, not on an item.
///
/// @param inParams  A linear gain, and an off switch.
/// @param inPanner  From the track's layout to the bus's. Its parameters are evaluated when the send's are,
///                  and a change of theirs alone does not cut a block into intervals.
CANTRIX_API Result CreateAudioSendRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, InterfaceRef<Brel::BrelUnknown> inKey, const AudioParameterList& inParams,
    InterfaceRef<IAudioPanProcessor> inPanner, InterfaceRef<IAudioProcessor>* outProcessor);

// --- Panners -----------------------------------------------------------------------------------------------

/// The panner that leaves the signal as it is. The context is not used.
CANTRIX_API Result CreateNoneAudioPanProcessorRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const AudioChannelLayout& inLayout, InterfaceRef<IAudioPanProcessor>* outPanner);

/// A panner by its law; `PanProcessorType` describes each. The types that need a matrix, and values that name
/// none, give `kResult_Unsupported`.
///
/// @param inLiveFlag  What `CollectLiveParameters` reports with these parameters.
/// @param inParams    Where the type has parameters, any other number of them is a contract report.
CANTRIX_API Result CreateAudioPanProcessorRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, PanProcessorType inType, bool inLiveFlag, const AudioParameterList& inParams,
    InterfaceRef<IAudioPanProcessor>* outPanner);

/// A panner that routes: each output is the sum of the inputs that feed it, and is silent if none does.
///
/// @param inType         Mono, stereo or 5.1 to "16Channel", or `kPanProcessorType_MonoTo51`; any other gives
///                       `kResult_Unsupported`. Mono to 5.1 heeds neither the number of channels nor the
///                       values of its parameters, and reports an empty matrix at every block.
/// @param inNumChannels  Of the output, from 0 to 32. The matrix's outputs beyond them are skipped.
CANTRIX_API Result CreateDirectAudioPanProcessorRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, PanProcessorType inType, int inNumChannels, const AudioChannelMatrix& inMatrix,
    bool inLiveFlag, const AudioParameterList& inParams, InterfaceRef<IAudioPanProcessor>* outPanner);

/// A panner between any two layouts that only copies channels, whatever its parameters say. Outputs that get
/// no copy hold zeros. The limit of 32 channels is left to its holder.
///
/// @param inMatrix  Counts only if it has as many entries as the narrower layout has channels. Each input
///                  then goes to the lowest of its outputs, and of two inputs for one output the later wins.
///                  With any other matrix, each channel keeps its index.
CANTRIX_API Result CreateDefaultMultiChannelAudioPanProcessorRenderer(
    InterfaceRef<IAudioRenderContext> inContext, const FrameRate& inRate, const AudioChannelMatrix& inMatrix,
    bool inLiveFlag, const AudioParameterList& inParams, const AudioChannelLayout& inInputLayout,
    const AudioChannelLayout& inOutputLayout, InterfaceRef<IAudioPanProcessor>* outPanner);

// --- Items -------------------------------------------------------------------------------------------------

/// A clip as it stands on a track: a source, its effects and a panner. Place it with `SetTimes` of its
/// `IAudioTrackRenderableItem`.
///
/// @param inSpeed          Source frames for each frame played. Any other than 1 resamples, which moves the
///                         pitch. `kResult_Unsupported` unless it is positive and its buffers fit in 32 bits.
/// @param inSourceRate     Not used.
/// @param inTimeTransform  Maps the item's time plus the offset to the time of its automation.
/// @param inOffset         Reads the source so much ahead in the order of play, which is behind in reverse, to
///                         make up for the latency of the effects. `Preroll` fills them from the frames just
///                         before the item is first heard: the context's start time, or the item's start if
///                         that is later, or where a transition first plays it; before the item's time zero
///                         that is silence. The effects are fed every one of those frames in order, from the
///                         first whose read lands where the item is heard. While the host loops, a read that the offset takes out of a
///                         pass is moved by whole passes back inside, as `Prefetcher` says, in the track's
///                         time (the item's time plus its origin), and only in the top sequence. An item
///                         that resamples does not read ahead.
///                         On a track of the top sequence the item is also primed where play enters it, by
///                         running it ahead, and where play jumps, by a lead-in in the pull that reads there,
///                         in the same way; over a source with history of its own, only by `Preroll`.
CANTRIX_API Result CreateRealtimeAudioClipTrackItemRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, InterfaceRef<IAudioGenerator> inSource, const AudioProcessorList& inEffects,
    InterfaceRef<IAudioPanProcessor> inPanner, double inSpeed, const FrameRate& inSourceRate,
    InterfaceRef<Vq::ITimeTransform> inTimeTransform, const TickTime& inOffset,
    InterfaceRef<IAudioGenerator>* outRenderer);

/// A clip at another speed, at export quality; not for a realtime context.
///
/// It is a one-way stream: each pull goes on where the last one ended, whatever time it names. It ignores
/// `Prefetch`, gives no clone, and cannot stand on a track by itself; make it the source of a realtime item.
///
/// @param inSpeed            Source time for each unit of time played. Outside 0.1 to 10 the clip is silent.
/// @param inPlayReversed     Plays backwards, from `inClipEnd` less `inParameterTimeBase`.
/// @param inUseTimeScaler    Reaches `inTimeScalerSpeed` without changing the pitch, and resamples only for
///                           what is left of `inSpeed`. The clip is silent unless the former is from 0.1 to
///                           10 and the latter from 0.04 to 16.
/// @param inTimeOffset       The first pull whose time plus this is before zero moves the stream back by as
///                           much, for a handle before the clip's start.
/// @param inTimeScalerSpeed  Also, automation runs at this speed against the output. `kResult_Unsupported`
///                           unless it is positive and finite, even without the time scaler.
CANTRIX_API Result CreateTimeAlteredAudioClipTrackItemRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, InterfaceRef<IAudioGenerator> inSource, const AudioProcessorList& inEffects,
    InterfaceRef<IAudioPanProcessor> inPanner, double inSpeed, bool inPlayReversed, bool inUseTimeScaler,
    InterfaceRef<Vq::ITimeTransform> inTimeTransform, const TickTime& inTimeOffset, const TickTime& inUnused,
    double inTimeScalerSpeed, const TickTime& inParameterTimeBase, const TickTime& inClipEnd,
    InterfaceRef<IAudioGenerator>* outRenderer);

/// A crossfade, to be placed like an item. Its progress is its time over `inDuration`, or 1 without a
/// duration. Each side plays at its time plus `inTimeBase`, less that side's offset.
CANTRIX_API Result CreateAudioTransitionRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, InterfaceRef<IAudioTransition> inTransition,
    InterfaceRef<IAudioGenerator> inOutgoing, InterfaceRef<IAudioGenerator> inIncoming,
    const TickTime& inOutgoingOffset, const TickTime& inIncomingOffset, const TickTime& inTimeBase,
    const TickTime& inDuration, InterfaceRef<IAudioGenerator>* outRenderer);

// --- Tracks ------------------------------------------------------------------------------------------------

/// A track of items, with processors and a panner. Inlets find it by `inKey`; a nonzero `inMute` silences it.
///
/// Cover the whole timeline, with silent items from `kTime_Min` and to `kTime_Max`: a pull that reaches past
/// the last item is silent as a whole. A track of exactly two items counts as those two fillers, and is
/// silent.
///
/// Where the host's objects are not live, a track without sends whose fader is off for good is replaced by
/// the silent renderer.
CANTRIX_API Result CreateAudioClipTrackRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, const AudioTrackItemList& inItems, InterfaceRef<Brel::BrelUnknown> inKey,
    Brel::ObjectPtr<Brel::AtomicValue> inMute, const AudioProcessorList& inProcessors,
    InterfaceRef<IAudioPanProcessor> inPanner, const AudioChannelLayout& inLayout,
    InterfaceRef<IAudioGenerator>* outRenderer);

/// The same; the channel type is not used.
CANTRIX_API Result CreateAudioClipTrackRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, const AudioTrackItemList& inItems, InterfaceRef<Brel::BrelUnknown> inKey,
    Brel::ObjectPtr<Brel::AtomicValue> inMute, const AudioProcessorList& inProcessors,
    InterfaceRef<IAudioPanProcessor> inPanner, Vq::AudioChannelType inUnused,
    const AudioChannelLayout& inLayout, InterfaceRef<IAudioGenerator>* outRenderer);

/// A bus or a master: one input, usually an inlet, with processors and a panner.
///
/// Unlike a clip track's, its sends are never delayed.
CANTRIX_API Result CreateAudioMixTrackRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, InterfaceRef<IAudioGenerator> inInput, InterfaceRef<Brel::BrelUnknown> inKey,
    Brel::ObjectPtr<Brel::AtomicValue> inMute, const AudioProcessorList& inProcessors,
    InterfaceRef<IAudioPanProcessor> inPanner, const AudioChannelLayout& inLayout,
    InterfaceRef<IAudioGenerator>* outRenderer);

/// The sum that feeds a bus. Unlike any other generator, it adds to the buffer that it is given.
///
/// @param inInputs  Generators, or keys of tracks and sends that were made earlier in this iteration; an
///                  unknown key is dropped. A track is not rendered here: the inlet adds what the track's
///                  group has rendered earlier in the same pull.
CANTRIX_API Result CreateAudioTrackInletRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, const std::vector<InterfaceRef<Brel::BrelUnknown>>& inInputs,
    const AudioChannelLayout& inLayout, InterfaceRef<IAudioGenerator>* outRenderer);

/// A sequence. It renders its tracks in order, so a bus comes after what feeds it; the last is the master,
/// which is what is heard. It is registered under `inKey` for `CreateAudioTrackGroupRendererViaCloning`.
///
/// @param inDelays   For each track, its compensating delays.
/// @param inOffsets  For each track, how far ahead of the group's time it renders in the order of play, which
///                   is behind in reverse. While the host loops, in the top sequence, a read that an offset
///                   takes out of a pass is rendered whole passes back inside, as `Prefetcher` says; the
///                   master's never is. A track renders a pull in parts, cut where that starts or stops for
///                   it, and a track whose read does not jump within the pull renders it whole. A track
///                   steps its automation at its own cuts only, as it would in a pull that the host started
///                   there; the cuts of other tracks change nothing that it gives.
///
/// Groups, clip tracks and inlets answer one and the same class id.
CANTRIX_API Result CreateAudioTrackGroupRenderer(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, const AudioGeneratorList& inTracks, const TrackGroupDelays& inDelays,
    const std::vector<TickTime>& inOffsets, const AudioChannelLayout& inLayout,
    InterfaceRef<Brel::BrelUnknown> inKey, InterfaceRef<IAudioGenerator>* outRenderer);

/// Another use of a nested sequence: the group itself if it is stateless, otherwise a clone, and silence
/// beyond `GetMaxNestableSequenceInstances`. Gives `kResult_NoGroupToClone` unless a group was built under
/// the key at the depth of iteration at which the context is now. The rate is not used.
CANTRIX_API Result CreateAudioTrackGroupRendererViaCloning(InterfaceRef<IAudioRenderContext> inContext,
    const FrameRate& inRate, InterfaceRef<Brel::BrelUnknown> inKey,
    InterfaceRef<IAudioGenerator>* outRenderer);

} // namespace Cx::CantrixFactory
