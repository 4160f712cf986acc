/*
 * Wraps a gate that one thread waits at, for a limited number of milliseconds, while others open
 * or close it; a wait that does not get through gives `kResult_TimedOut`.
 */
#include <Cantrix/AudioWaveformWaitableGateHolder.h>

namespace Cx {

InterfaceRef<IAudioWaveformWaitableGateHolder> AudioWaveformWaitableGateHolder::CreateWaitableGateHolder()
{
    return Brel::MakeRef<AudioWaveformWaitableGateHolder>();
}

Result AudioWaveformWaitableGateHolder::Wait(std::int32_t inMilliseconds)
{
    return mGate.PassThrough(inMilliseconds) ? kResult_Success : kResult_TimedOut;
}

void AudioWaveformWaitableGateHolder::Open()
{
    mGate.Open();
}

void AudioWaveformWaitableGateHolder::Close()
{
    mGate.Close();
}

} // namespace Cx
