/*
 * Builds a clip's audio by rendering each source in turn into one scratch buffer and copying the
 * routed channels to the output. Init turns the host's map into routes, settles the offset in the
 * sources' time and sizes the scratch buffer for the widest need. Prefetch and GetAudio shift
 * times by the same offset, so what is fetched ahead is what gets read. The gain is applied once,
 * after the last source.
 */
#include "AudioRender/Sources/AudioClipRenderer.h"

#include <Cantrix/AudioBufferShell.h>

#include <algorithm>

namespace Cx {

namespace {

const auto kAudioClipRendererBufferName = ImmutableString::CreateStatic("AudioClipRenderer");

/// Any index beyond the channels that a buffer can have is as good as the first of them.
unsigned ToChannel(std::uint64_t inIndex)
{
    // The limit is applied in 64 bits, before narrowing; a plain cast would turn index 4294967296
    // into channel 0.
    return static_cast<unsigned>(std::min<std::uint64_t>(inIndex, kMaxAudioBufferChannels));
}

} // namespace

Result AudioClipRenderer::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    const AudioClipSourceMap& inSources, const AudioChannelLayout& inLayout, TickTime inOffset, float inGain,
    double inOffsetRatio)
{
    const Result result = FixedLayoutGeneratorMixin::Init(inContext, inRate, inLayout);

    unsigned widestSource = 0;
    FrameRate sourceRate = inRate;
    for (const auto& [generator, channelMap] : inSources) {
        mSources.push_back({generator, {}});
        for (const auto& [to, from] : channelMap)
            mSources.back().mRoutes.emplace_back(ToChannel(to), ToChannel(from));
        if (generator) {
            widestSource = std::max(widestSource, GetWorkingChannelCount(generator));
            sourceRate = GetFormat(generator).GetFrameRate();
        }
    }

    // A ratio of 1.0 counts as not given, and is then derived from the rates. With sources at
    // 48000 and the clip at 24000 it becomes 2.0, and an offset of 3 seconds becomes 6. If several
    // sources have a generator, the last one sets sourceRate.
    if (inOffsetRatio == 1.0 && sourceRate != inRate)
        inOffsetRatio = GetFramesPerSecond(sourceRate) / GetFramesPerSecond(inRate);
    mOffset = inOffsetRatio == 1.0 ? inOffset : inOffset * inOffsetRatio;
    mGain = inGain;

    const unsigned scratchChannels = std::max(GetNumChannels(), widestSource);
    // For a stereo clip, a lone mono source gets 1 of 2 scratch channels. Sources of 1 and 6
    // channels both get all 6.
    mNumSourceChannels = mSources.size() == 1 ? widestSource : scratchChannels;
    mScratch = ReserveTempBuffer(scratchChannels, GetMaxBufferSize(), kAudioClipRendererBufferName);
    return RefuseIfTooWide(result, scratchChannels);
}

void AudioClipRenderer::CopyFrom(const AudioClipRenderer& inOther)
{
    FixedLayoutGeneratorMixin::CopyFrom(inOther);
    mSources = inOther.mSources;
    mOffset = inOther.mOffset;
    mGain = inOther.mGain;
    mScratch = inOther.mScratch;
    mNumSourceChannels = inOther.mNumSourceChannels;

    // The copied entries still share the original's generators, so each one is replaced by its own
    // clone.
    for (Source& source : mSources) {
        if (!source.mGenerator)
            continue;
        source.mGenerator = source.mGenerator->Clone();
        if (!source.mGenerator)
            Brel::ThrowNullInterface(); // it would pass for an empty entry, and the clip would lose its audio
    }
}

bool AudioClipRenderer::IsStateful()
{
    return std::ranges::any_of(
        mSources, [](const Source& inSource) { return inSource.mGenerator->IsStateful(); });
}

void AudioClipRenderer::Preroll()
{
    for (const Source& source : mSources) {
        if (source.mGenerator)
            source.mGenerator->Preroll();
    }
}

void AudioClipRenderer::Prefetch(const PrefetchRange& inRange, bool inSynchronous)
{
    for (const Source& source : mSources) {
        if (source.mGenerator)
            source.mGenerator->Prefetch(inRange + mOffset, inSynchronous);
    }
}

void AudioClipRenderer::GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse)
{
    if (!AcceptsBlock(outBuffer))
        return;
    const PrefetchScope prefetchScope(*this);

    // Output channels that no route writes must stay silent.
    outBuffer.Zero();
    for (const Source& source : mSources) {
        if (source.mGenerator)
            RenderSource(source, inStart + mOffset, outBuffer, inReverse);
    }
    if (mGain != 1.0f)
        outBuffer *= mGain;
}

void AudioClipRenderer::RenderSource(
    const Source& inSource, TickTime inStart, AudioBuffer& outBuffer, bool inReverse) const
{
    const StackAudioBufferLease lease(*mScratch, outBuffer.GetBufferSize());
    AudioBuffer& scratch = lease.GetBuffer();

    if (mNumSourceChannels == scratch.GetNumChannels()) {
        inSource.mGenerator->GetAudio(inStart, scratch, inReverse);
    } else {
        // A shell has a mask of its own, so a narrow source can say that all its channels are silent.
        AudioBufferShell shell;
        shell.Init(mNumSourceChannels);
        shell.Assign(scratch.GetFloatBuffers(), scratch.GetBufferSize());
        shell.SetChannelsZero(AudioBuffer::Flags::Lowest(mNumSourceChannels));
        inSource.mGenerator->GetAudio(inStart, shell, inReverse);
        // The shell writes to the scratch buffer's memory but not to its mask. Without this, the
        // scratch buffer would still count as silent after the source has written audio.
        if (!shell.IsZero())
            scratch.NoLongerZero();
    }

    // Channels are copied, not mixed, so where two sources route to the same output channel, the
    // later one replaces the earlier.
    for (const auto& [to, from] : inSource.mRoutes)
        outBuffer.CopyChannel(scratch, from, to);
}

} // namespace Cx
