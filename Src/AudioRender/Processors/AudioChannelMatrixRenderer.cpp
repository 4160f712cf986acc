/*
 * Mixes a block through a routing matrix. `Init` turns the matrix into routes and reserves scratch
 * memory as wide as its highest output; `ProcessAudioData` leases that memory for the length of
 * one call.
 */
#include "AudioRender/Processors/AudioChannelMatrixRenderer.h"

namespace Cx {

namespace {

const auto kAudioChannelMatrixRendererBufferName
    = ImmutableString::CreateStatic("AudioChannelMatrixRenderer");

/// 0 if the matrix names none.
std::uint64_t FindLastOutput(const AudioChannelMatrix& inMatrix)
{
    std::uint64_t last = 0;
    for (const auto& [input, outputs] : inMatrix) {
        if (!outputs.empty())
            last = std::max(last, *outputs.rbegin());
    }
    return last;
}

} // namespace

Result AudioChannelMatrixRenderer::Init(
    const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate, const AudioChannelMatrix& inMatrix)
{
    const Result result = AudioRenderContextClient::Init(inContext, inRate);
    const std::uint64_t lastOutput = FindLastOutput(inMatrix);
    // Tested on the 64-bit index, before it is narrowed. A highest output of 5 needs 6 scratch
    // channels, and a matrix without outputs still gets 1.
    if (lastOutput >= kMaxAudioBufferChannels)
        return kResult_Unsupported;

    const auto scratchChannels = static_cast<unsigned>(lastOutput + 1);
    mRoutes = ChannelRoutes(inMatrix, scratchChannels);
    mScratch = ReserveTempBuffer(scratchChannels, GetMaxBufferSize(), kAudioChannelMatrixRendererBufferName);
    return result;
}

void AudioChannelMatrixRenderer::CopyFrom(const AudioChannelMatrixRenderer& inOther)
{
    AudioRenderContextClient::CopyFrom(inOther);
    mRoutes = inOther.mRoutes;
    mScratch = inOther.mScratch;
}

void AudioChannelMatrixRenderer::ProcessAudioData(AudioBuffer& ioBuffer)
{
    if (ioBuffer.IsZero() || !AcceptsBlock(ioBuffer))
        return;
    // A channel can be an output and also an input of a later sum, so writing straight into the
    // block would spoil what is still to be read.
    const StackAudioBufferLease sums(*mScratch, ioBuffer.GetBufferSize());
    mRoutes.Mix(ioBuffer, sums.GetBuffer());
    ioBuffer.CopyFrom(sums.GetBuffer());
}

} // namespace Cx
