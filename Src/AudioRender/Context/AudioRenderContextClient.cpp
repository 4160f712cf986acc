/*
 * Connects a renderer to its context and reserves scratch buffers in the context's pool. `Init`
 * fixes iteration and level; together with width and name they form the key, so renderers at equal
 * depth that ask for the same width and name use the same key.
 */
#include "AudioRender/Context/AudioRenderContextClient.h"

#include "AudioRender/Context/Creator.h"

namespace Cx {

Result AudioRenderContextClient::Init(
    const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inFrameRate)
{
    KELO_EXPECTS(inContext != NULL, R"(..\..\Src\AudioRender\AudioRenderContextClient)",
        "Cx::AudioRenderContextClient::Init", 52);
    mContext = InterfaceRef<AudioRenderContext>(inContext);
    // Copied, because the constructor's depth moves on with the building and is out of reach after
    // `ReleaseConstructor`.
    mIteration = static_cast<unsigned>(mContext->GetIteration());
    mLevel = GetConstructor().GetLevel();
    mFrameRate = inFrameRate;
    return CheckFrameRate(inFrameRate);
}

TempBufferSlot AudioRenderContextClient::ReserveTempBuffer(
    unsigned inNumChannels, unsigned inFrames, const ImmutableString& inName) const
{
    mContext->GetPool().ReserveBuffer({BufferWidth(inNumChannels), mLevel, mIteration, inName}, inFrames);
    return FindTempBuffer(inNumChannels, inName);
}

TempSubBufferSlot AudioRenderContextClient::ReserveTempSubBuffer(unsigned inNumChannels) const
{
    // Sub-buffers carry no name of their own, so width and depth alone tell them apart.
    const TempBufferKey key{BufferWidth(inNumChannels), mLevel, mIteration, ImmutableString::sNullString};
    mContext->GetPool().ReserveSubBuffer(key);
    return &mContext->GetPool().FindSubBuffer(key);
}

TempBufferSlot AudioRenderContextClient::FindTempBuffer(
    unsigned inNumChannels, const ImmutableString& inName) const
{
    return &mContext->GetPool().FindBuffer({BufferWidth(inNumChannels), mLevel, mIteration, inName});
}

} // namespace Cx
