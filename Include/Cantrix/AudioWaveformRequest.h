#pragma once

#include <Brel/Allocator.h>
#include <Brel/IThreadedQueueRequest.h>
#include <Brel/Implements.h>
#include <Cantrix/Host/IAudioPrefetchNotify.h>
#include <Cantrix/Host/IAudioWaveformGenerator.h>

namespace Cx {

/// One call of a waveform generator, to be made on the waveform queue's thread.
///
/// Pass it as the notification of a prefetch, and it runs once the media has been read ahead; or call
/// `Complete` to queue it at once. A prefetch that is never answered leaves it unrun, so wait with a
/// time-out.
///
///     auto buffer = AudioWaveformQueue::CreateAudioWaveformBuffer();
///     auto gate = AudioWaveformWaitableGateHolder::CreateWaitableGateHolder();
///     auto request
///         = AudioWaveformRequest::CreateAudioWaveformRequest(generator, start, end, columns, buffer, gate);
///     AudioPrefetch::PrefetchAudio(source, start, frames, false, request);
///     if (gate->Wait(500) == kResult_Success)
///         Draw(*buffer->GetChannelData());
class CANTRIX_API AudioWaveformRequest final
    : public Brel::Implements<AudioWaveformRequest, Brel::IThreadedQueueRequest, IAudioPrefetchNotify>
    , public Brel::Allocated<AudioWaveformRequest> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"a0508ca0-f16f-4520-a855-07261336045f"};

    /// A new request, after `Init`.
    static InterfaceRef<AudioWaveformRequest> CreateAudioWaveformRequest(
        const InterfaceRef<IAudioWaveformGenerator>& inGenerator, const TickTime& inStart,
        const TickTime& inEnd, std::uint64_t inCount, const InterfaceRef<IAudioWaveformBuffer>& inBuffer,
        const InterfaceRef<IAudioWaveformWaitableGateHolder>& inGate);

    /// Keeps the arguments for the generator, which alone knows what the count means. Expects
    /// 0 <= `inStart` < `inEnd`; if the contract report returns, the range is kept as given.
    void Init(const InterfaceRef<IAudioWaveformGenerator>& inGenerator, const TickTime& inStart,
        const TickTime& inEnd, std::uint64_t inCount, const InterfaceRef<IAudioWaveformBuffer>& inBuffer,
        const InterfaceRef<IAudioWaveformWaitableGateHolder>& inGate);

    /// Calls the generator on this thread. Throws `Brel::NullInterfaceException` if there is none.
    void Process() override;

    /// Queues the request once more, whatever the result, and starts the waveform queue if need be.
    void Complete(Result inResult) override;

    /// The same three objects, range and count.
    bool operator==(const AudioWaveformRequest& inOther) const;

private:
    InterfaceRef<IAudioWaveformGenerator> mGenerator;
    TickTime mStart;
    TickTime mEnd;
    std::uint64_t mCount = 0;
    InterfaceRef<IAudioWaveformBuffer> mBuffer;
    InterfaceRef<IAudioWaveformWaitableGateHolder> mGate;
};

} // namespace Cx
