/*
 * Sums the inputs of a bus into the caller's buffer. Tracks and sends are added from what they
 * last rendered, while other generators are pulled into scratch and then added. The cached inputs
 * must therefore have rendered their block before GetPart runs, and the first part of a block must
 * come before the others, because it settles which inputs hold new audio.
 */
#include "AudioRender/Tracks/AudioTrackInletRenderer.h"

#include <algorithm>

namespace Cx {

namespace {

const auto kAudioTrackInletRendererBufferName = ImmutableString::CreateStatic("AudioTrackInletRenderer");

} // namespace

Result AudioTrackInletRenderer::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    const std::vector<ObjectKey>& inInputs, const AudioChannelLayout& inLayout)
{
    const Result result = FixedLayoutGeneratorMixin::Init(inContext, inRate, inLayout);
    for (const ObjectKey& input : inInputs) {
        // A key is either a generator itself or one under which a cached generator was registered.
        // A key that is neither adds no input.
        if (Brel::Find<IAudioGenerator>(input))
            mInputs.emplace_back(input);
        else if (const auto cached = GetConstructor().GetCachedGenerators().Find(input); input && cached)
            mInputs.emplace_back(cached);
    }
    mScratch = ReserveTempBuffer(GetNumChannels(), GetMaxBufferSize(), kAudioTrackInletRendererBufferName);
    return result;
}

void AudioTrackInletRenderer::CopyFrom(const AudioTrackInletRenderer& inOther)
{
    FixedLayoutGeneratorMixin::CopyFrom(inOther);
    for (const Input& input : inOther.mInputs) {
        if (input.mCached || input.mGenerator)
            mInputs.emplace_back(CloneInput(input));
    }
    mScratch = inOther.mScratch;
}

ObjectKey AudioTrackInletRenderer::CloneInput(const Input& inInput) const
{
    // The tracks and sends come earlier in their group, and so have been cloned in this pass already.
    if (inInput.mCached) {
        // Using the clone from this pass makes the copied inlet read the cache of the copied
        // track, not that of the original.
        if (ObjectKey clone = GetConstructor().GetClones().Find(inInput.mCached))
            return clone;
    }
    return inInput.mGenerator ? inInput.mGenerator->Clone() : nullptr;
}

bool AudioTrackInletRenderer::IsStateful()
{
    return std::ranges::any_of(mInputs, [](const Input& inInput) {
        // A send has no generator interface, so its state is asked for through the processor
        // interface instead.
        auto* send = Brel::Find<IAudioProcessor>(inInput.mCached);
        return (inInput.mGenerator && inInput.mGenerator->IsStateful()) || (send && send->IsStateful());
    });
}

void AudioTrackInletRenderer::Prefetch(const PrefetchRange& inRange, bool inSynchronous)
{
    for (const Input& input : mInputs) {
        if (!input.mCached)
            input.mGenerator->Prefetch(inRange, inSynchronous);
    }
}

void AudioTrackInletRenderer::GetPart(
    const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse, BlockPart inPart)
{
    if (!AcceptsBlock(outBuffer))
        return;
    ReplayPendingPrefetches();

    for (Input& input : mInputs) {
        if (input.mCached) {
            // HasNewAudio also records the send's cycle count, so a second call within the same
            // block would answer no. The answer is taken once and kept: a block cut into parts at
            // offsets 0 and 300 asks at the first part and adds both.
            if (inPart.mStartsBlock)
                input.mIsNew = input.HasNewAudio();
            if (input.mIsNew)
                input.AddPart(outBuffer, inPart.mOffset);
        } else {
            // The scratch is leased for one input at a time and only as long as the part. The
            // generator renders just those frames, so unlike a cache it needs no offset.
            const StackAudioBufferLease scratch(*mScratch, outBuffer.GetBufferSize());
            input.mGenerator->GetAudio(inStart, scratch.GetBuffer(), inReverse);
            outBuffer += scratch.GetBuffer();
        }
    }
}

} // namespace Cx
