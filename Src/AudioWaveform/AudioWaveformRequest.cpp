/*
 * Packs the arguments of one waveform generation into a request for the waveform queue.
 * `CreateAudioWaveformRequest` makes and fills it, `Complete` puts it on the queue, and `Process`
 * hands the stored arguments to the generator.
 */
#include <Cantrix/AudioWaveformRequest.h>

#include <Cantrix/AudioWaveformQueue.h>
#include <kelocore/Contract.h>

namespace Cx {

InterfaceRef<AudioWaveformRequest> AudioWaveformRequest::CreateAudioWaveformRequest(
    const InterfaceRef<IAudioWaveformGenerator>& inGenerator, const TickTime& inStart, const TickTime& inEnd,
    std::uint64_t inCount, const InterfaceRef<IAudioWaveformBuffer>& inBuffer,
    const InterfaceRef<IAudioWaveformWaitableGateHolder>& inGate)
{
    auto request = Brel::MakeRef<AudioWaveformRequest>();
    request->Init(inGenerator, inStart, inEnd, inCount, inBuffer, inGate);
    return request;
}

void AudioWaveformRequest::Init(const InterfaceRef<IAudioWaveformGenerator>& inGenerator,
    const TickTime& inStart, const TickTime& inEnd, std::uint64_t inCount,
    const InterfaceRef<IAudioWaveformBuffer>& inBuffer,
    const InterfaceRef<IAudioWaveformWaitableGateHolder>& inGate)
{
    constexpr const char* kSource = R"(..\..\Src\AudioWaveform\AudioWaveformQueue)";
    constexpr const char* kFunction = "Cx::AudioWaveformRequest::Init";
    // The range must hold some time and must not begin before zero: a start and end that are equal
    // break the first rule.
    KELO_EXPECTS(inEnd > inStart, kSource, kFunction, 280);
    KELO_EXPECTS(inStart >= kelomediatypes::kTime_Zero, kSource, kFunction, 281);

    mGenerator = inGenerator;
    mStart = inStart;
    mEnd = inEnd;
    mCount = inCount;
    mBuffer = inBuffer;
    mGate = inGate;
}

void AudioWaveformRequest::Process()
{
    // The generator gets pointers to this request's own times, which are good only while the
    // request lives.
    mGenerator->GenerateWaveform(&mStart, &mEnd, mCount, mBuffer, false, mGate, nullptr, false);
}

void AudioWaveformRequest::Complete(Result)
{
    // The result passed in plays no part: the request is queued whatever it says. `GetQueue` makes
    // a new queue if the last one was cleared.
    AudioWaveformQueue::GetQueue()->QueueRequest(GetSelfRef());
}

bool AudioWaveformRequest::operator==(const AudioWaveformRequest& inOther) const
{
    // The buffer and gate count too, so requests for the same range that fill different buffers
    // are not equal.
    return mGenerator == inOther.mGenerator && mStart == inOther.mStart && mEnd == inOther.mEnd
        && mCount == inOther.mCount && mBuffer == inOther.mBuffer && mGate == inOther.mGate;
}

} // namespace Cx
