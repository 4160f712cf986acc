// A small host that exports a short edit to mix.wav. Read it from the top: a graph is built from its leaves
// up.
//
//   beat    0               8               16
//   pad     [ A minor     ]XXX[ F major     ]            two clips and a crossfade   --+
//   tune    [ plucked, panned left to right ]            with a send ---> echo bus   --+--> master
//   bass    [ played too fast, and slowed   ]            time-scaled                 --+
//
// The objects that the host brings along (media, automation, an effect) are in HostObjects.h.

#include "HostObjects.h"
#include "Instruments.h"
#include "WaveFile.h"

#include <Cantrix/Cantrix.h>

#include <chrono>
#include <cstdio>

namespace Demo {
namespace {

using namespace Cx::CantrixFactory;
using Brel::MakeRef;
using Context = Brel::InterfaceRef<Cx::IAudioRenderContext>;
using Generator = Brel::InterfaceRef<Cx::IAudioGenerator>;
using Item = Brel::InterfaceRef<Cx::IAudioTrackRenderableItem>;
using Panner = Brel::InterfaceRef<Cx::IAudioPanProcessor>;
using Parameter = Brel::InterfaceRef<Cx::IRenderableAudioComponentParam>;
using Processor = Brel::InterfaceRef<Cx::IAudioProcessor>;
using Key = Brel::InterfaceRef<Brel::BrelUnknown>;

constexpr unsigned kBlockFrames = 512;
constexpr double kSecondsPerBeat = 0.6;
constexpr double kLastBeat = 20;

const Cx::AudioChannelLayout kStereo = kelomediatypes::CreateStereoChannelLayout();

/// The engine counts time in ticks.
TickTime Beat(double inBeat)
{
    return TickTime::FromSeconds(inBeat * kSecondsPerBeat).AlignToFrame(kRate);
}

/// Each factory function returns a result, and hands its object out through its last argument.
void Check(Cx::Result inResult)
{
    if (Cx::Failed(inResult))
        throw std::runtime_error("The engine refused, with the result " + std::to_string(inResult));
}

// --- 1. A context: the settings of one job -----------------------------------------------------------------

Context MakeExportContext(Cx::Prefetcher& ioPrefetcher)
{
    constexpr bool kIsRealtime = false;        // true for playback
    constexpr unsigned kAutomationFrames = 32; // how often moving automation is evaluated
    Context context;
    Check(CreateAudioRenderContext(kBlockFrames, kIsRealtime, false, Cx::kTime_Zero, Cx::kTime_Zero,
        Cx::kTime_Zero, kAutomationFrames, Cx::kTime_Zero, &ioPrefetcher, {}, false, false, false, false,
        kelomediatypes::kRenderQuality_SincHigh, &context));
    return context;
}

// --- 2. Processors and panners, with their parameters ------------------------------------------------------

Parameter Fixed(float inValue)
{
    return MakeRef<Curve>(std::vector<Curve::Point>{{Cx::kTime_Min, inValue}});
}

Parameter Automated(std::vector<Curve::Point> inPoints)
{
    return MakeRef<Curve>(std::move(inPoints));
}

Processor MakeFader(const Context& inContext, const Parameter& inGain)
{
    Processor fader;
    Check(CreateAudioFaderRenderer(inContext, kRate, {inGain}, &fader));
    return fader;
}

/// Every item, track and send ends in a panner, if only one that does nothing.
Panner MakePanner(
    const Context& inContext, Cx::PanProcessorType inType, const Cx::AudioParameterList& inParams = {})
{
    Panner panner;
    Check(CreateAudioPanProcessorRenderer(inContext, kRate, inType, false, inParams, &panner));
    return panner;
}

// --- 3. Media becomes a source, and a source an item -------------------------------------------------------

Generator MakeSource(const Context& inContext, std::vector<float> inSamples)
{
    Generator source;
    Check(CreateAudioSourceRenderer(inContext, kRate, MakeRef<Recording>(std::move(inSamples)),
        Vq::kAudioChannelType_Mono, Cx::kAllChannels, 0.0, nullptr, &source));
    return source;
}

/// An item is a clip as it stands on a track. This one turns a mono source into stereo.
Generator MakeItem(const Context& inContext, const Generator& inSource, const Parameter& inPan = Fixed(0.5f))
{
    constexpr double kSpeed = 1.0;
    const Panner panner = MakePanner(inContext, Cx::kPanProcessorType_MonoToStereo, {inPan});
    Generator item;
    Check(CreateRealtimeAudioClipTrackItemRenderer(
        inContext, kRate, inSource, {}, panner, kSpeed, kRate, MakeRef<SameTime>(), Cx::kTime_Zero, &item));
    return item;
}

/// The item is heard from the start to the end; the origin is where its own time zero lies.
Item Place(const Generator& inItem, TickTime inStart, TickTime inEnd, TickTime inOrigin)
{
    const Item item(inItem);
    item->SetTimes(inStart, inEnd, inOrigin, kRate);
    return item;
}

// --- 4. Items make a track ---------------------------------------------------------------------------------

Generator MakeTrack(
    const Context& inContext, Cx::AudioTrackItemList inItems, const Cx::AudioProcessorList& inProcessors)
{
    // A track must be covered from one end of time to the other.
    const TickTime start = inItems.front()->GetStart();
    const TickTime end = inItems.back()->GetEnd();
    inItems.insert(inItems.begin(), Cx::CreateSilentAudioTrackRenderableItem(Cx::kTime_Min, start, kRate));
    inItems.push_back(Cx::CreateSilentAudioTrackRenderableItem(end, Cx::kTime_Max, kRate));

    const auto mute = Brel::MakeObject<Brel::AtomicValue>(0);
    Generator track;
    Check(CreateAudioClipTrackRenderer(inContext, kRate, inItems, nullptr, mute, inProcessors,
        MakePanner(inContext, Cx::kPanProcessorType_NoneStereo), kStereo, &track));
    return track;
}

/// Two chords. Where they overlap, a transition stands on the track in their place and plays both.
Generator MakePadTrack(const Context& inContext)
{
    const TickTime fadeStart = Beat(7);
    const TickTime fadeEnd = Beat(9);
    const Generator first
        = MakeItem(inContext, MakeSource(inContext, PlayChord({57, 60, 64}, 10 * kSecondsPerBeat)));
    const Generator second
        = MakeItem(inContext, MakeSource(inContext, PlayChord({53, 57, 60}, 14 * kSecondsPerBeat)));

    // It is told where on the track the two origins lie, where its own does, and how long it is.
    Generator fade;
    Check(CreateAudioTransitionRenderer(inContext, kRate, MakeRef<EqualPowerFade>(), first, second, Beat(0),
        fadeStart, fadeStart, fadeEnd - fadeStart, &fade));

    return MakeTrack(inContext,
        {Place(first, Beat(0), fadeStart, Beat(0)), Place(fade, fadeStart, fadeEnd, fadeStart),
            Place(second, fadeEnd, Beat(kLastBeat), fadeStart)},
        {MakeFader(inContext, Fixed(0.35f))});
}

/// A tune that wanders from side to side. Its send offers a copy of it under a key.
Generator MakeTuneTrack(const Context& inContext, const Key& inSendKey)
{
    const Notes notes{69, 72, 76, 81, 79, 76, 72, 76, 74, 72, 71, 72, 76, 74, 72, 71, //
        69, 72, 77, 81, 79, 77, 72, 77, 76, 74, 72, 69, 72, 76, 79, 81};
    const Parameter pan = Automated({{Beat(0), 0.1f}, {Beat(8), 0.9f}, {Beat(16), 0.3f}});
    const Generator item
        = MakeItem(inContext, MakeSource(inContext, PlayTune(notes, kSecondsPerBeat / 2, 0.12)), pan);

    Processor send;
    Check(CreateAudioSendRenderer(inContext, kRate, inSendKey, {Fixed(0.5f)},
        MakePanner(inContext, Cx::kPanProcessorType_NoneStereo), &send));
    return MakeTrack(
        inContext, {Place(item, Beat(0), Beat(16), Beat(0))}, {MakeFader(inContext, Fixed(1.1f)), send});
}

/// A bass line that was recorded too fast. The time scaler slows it down and keeps its pitch.
Generator MakeBassTrack(const Context& inContext)
{
    constexpr double kSpeed = 0.8;
    constexpr bool kPlayReversed = false;
    constexpr bool kUseTimeScaler = true;
    const Generator source = MakeSource(
        inContext, PlayTune({45, 45, 48, 52, 41, 41, 45, 48, 41, 41}, 2 * kSecondsPerBeat * kSpeed, 2.0));

    Generator slowed;
    Check(CreateTimeAlteredAudioClipTrackItemRenderer(inContext, kRate, source, {},
        MakePanner(inContext, Cx::kPanProcessorType_NoneMono), kSpeed, kPlayReversed, kUseTimeScaler,
        MakeRef<SameTime>(), Cx::kTime_Zero, Cx::kTime_Zero, kSpeed, Cx::kTime_Zero, Cx::kTime_Zero,
        &slowed));

    // The time scaler takes a moment to find its level, which a short fade hides.
    const Parameter fadeIn = Automated({{Beat(0.05), 0.0f}, {Beat(0.3), 0.9f}});

    // A time-altered item cannot stand on a track by itself, so it becomes the source of an ordinary item.
    return MakeTrack(inContext, {Place(MakeItem(inContext, slowed), Beat(0), Beat(kLastBeat), Beat(0))},
        {MakeFader(inContext, fadeIn)});
}

// --- 5. Buses add tracks up, and a group makes them one sequence -------------------------------------------

/// The inputs are tracks, or the keys of tracks and sends.
Generator MakeBus(const Context& inContext, const std::vector<Key>& inInputs, const Processor& inProcessor)
{
    Generator inlet;
    Check(CreateAudioTrackInletRenderer(inContext, kRate, inInputs, kStereo, &inlet));
    Generator bus;
    Check(
        CreateAudioMixTrackRenderer(inContext, kRate, inlet, nullptr, Brel::MakeObject<Brel::AtomicValue>(0),
            {inProcessor}, MakePanner(inContext, Cx::kPanProcessorType_NoneStereo), kStereo, &bus));
    return bus;
}

Generator MakeSequence(const Context& inContext)
{
    // A key can be any object; here the effect stands for the bus that it is on.
    const auto echo = MakeRef<Echo>(Beat(0.75));
    const Generator pad = MakePadTrack(inContext);
    const Generator tune = MakeTuneTrack(inContext, echo);
    const Generator bass = MakeBassTrack(inContext);

    Processor echoProcessor;
    Check(CreateAudioFilterRenderer(inContext, kRate, echo, nullptr, false, {}, kStereo, &echoProcessor));
    const Generator echoBus = MakeBus(inContext, {echo}, echoProcessor);

    const Parameter fadeOut = Automated({{Beat(16), 1.0f}, {Beat(kLastBeat), 0.0f}});
    const Generator master = MakeBus(inContext, {pad, tune, bass, echoBus}, MakeFader(inContext, fadeOut));

    // Each bus comes after what feeds it, and the master last. A track has a compensating delay for each of
    // its sends and one for its output; nothing here has latency, so they and the offsets are all 0.
    const Cx::AudioGeneratorList tracks{pad, tune, bass, echoBus, master};
    const Cx::TrackDelays noSend(1);
    const Cx::TrackDelays oneSend(2);
    Generator sequence;
    Check(CreateAudioTrackGroupRenderer(inContext, kRate, tracks, {noSend, oneSend, noSend, noSend, noSend},
        std::vector<TickTime>(tracks.size()), kStereo, nullptr, &sequence));
    return sequence;
}

// --- 6. Pulling the mix ------------------------------------------------------------------------------------

std::vector<short> Render(const Generator& inSequence, std::size_t inFrames)
{
    std::vector<short> samples(2 * inFrames);
    Cx::AudioBuffer block;
    block.Init(2, kBlockFrames);

    // For playback, the body of this loop is what goes into the audio callback.
    inSequence->Preroll();
    for (std::size_t frame = 0; frame < inFrames; frame += kBlockFrames) {
        block.SetUseSize(static_cast<unsigned>(std::min<std::size_t>(kBlockFrames, inFrames - frame)));
        inSequence->GetAudio(TickTime::FromFrames(static_cast<std::int64_t>(frame), kRate), block, false);
        block.Cast(&samples[2 * frame]);
    }
    return samples;
}

void Export()
{
    Cx::Prefetcher prefetcher; // outlives the context
    const Context context = MakeExportContext(prefetcher);
    const Generator sequence = MakeSequence(context);
    context->ReleaseConstructor(); // the building is over; without this, the graph is never freed

    const auto began = std::chrono::steady_clock::now();
    const std::vector<short> samples
        = Render(sequence, static_cast<std::size_t>(Beat(kLastBeat).ToFrame64(kRate)));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;

    WriteWaveFile("mix.wav", samples, 2, 48000);
    const auto [lowest, highest] = std::ranges::minmax(samples);
    const double seconds = Beat(kLastBeat).ToSeconds();
    std::printf("mix.wav: %.1f s, peak %.1f dBFS, rendered at %.0f times real time\n", seconds,
        20 * std::log10(std::max(-lowest, +highest) / 32768.0), seconds / took.count());
}

} // namespace
} // namespace Demo

int main()
{
    try {
        Cx::Initialize();
        Demo::Export();
        Cx::Shutdown();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
