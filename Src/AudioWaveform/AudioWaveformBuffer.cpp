/*
 * Gives each waveform buffer a serial number from one process-wide counter, starting at 1, and
 * sees to it that a station registered here for an empty ID is disposed of again.
 */
#include "AudioWaveform/AudioWaveformBuffer.h"

#include <Brel/StationRegistry.h>

namespace Cx {
namespace {

std::atomic<std::uint32_t> sLastSerialNumber;

} // namespace

AudioWaveformBuffer::AudioWaveformBuffer()
    : mSerialNumber(++sLastSerialNumber)
{
}

AudioWaveformBuffer::~AudioWaveformBuffer()
{
    DisposeOwnStation();
}

void AudioWaveformBuffer::SetStationID(const kelocore::utility::ImmutableString& inID)
{
    DisposeOwnStation();
    mStationID = inID.IsEmpty() ? Brel::StationRegistry::RegisterUniqueStation() : inID;
    mOwnsStation = inID.IsEmpty();
}

void AudioWaveformBuffer::DisposeOwnStation()
{
    // Clearing the flag in the same step keeps one registration from being disposed of twice.
    if (std::exchange(mOwnsStation, false))
        Brel::StationRegistry::DisposeStation(mStationID);
}

} // namespace Cx
