#pragma once

#include <Cantrix/Types.h>
#include <kelocore/ImmutableString.h>
#include <kelocore/SmallBlockAllocator.h>

#include <cstdint>

namespace Cx {

/// Waveform data on its way from the host's generator back to the host, made by
/// `AudioWaveformQueue::CreateAudioWaveformBuffer`. The library stores what is in it and reads none of it.
///
/// `Signal`, `IsSignaled`, `Invalidate` and `IsValid` may be called on any threads at once, and a thread that
/// sees the signal sees all that was written before it. The rest is for one thread at a time.
class IAudioWaveformBuffer : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"fad2f21e-4553-4d4a-bacb-bf999f6b78fc"};

    using Channel = kelocore::utility::SmallBlockAllocator::vector<float>;
    using Channels = kelocore::utility::SmallBlockAllocator::vector<Channel>;

    /// The null string until `SetStationID`.
    virtual kelocore::utility::ImmutableString GetStationID() const = 0;

    /// 1 for the first buffer of the process, and so on.
    virtual std::uint32_t GetSerialNumber() const = 0;

    virtual std::uint64_t GetNumChannels() const = 0;

    /// The number of entries in the first channel; 0 if there is none.
    virtual std::uint64_t GetChannelLength() const = 0;

    /// Only the low 32 bits of what `SetUserValue` stored; at first 0.
    virtual std::uint32_t GetUserValue() const = 0;

    /// The channels themselves, at first none, for the generator to size and fill.
    virtual Channels* GetChannelData() = 0;

    virtual bool IsSignaled() const = 0;

    /// Makes `IsValid` false for good. Returns the new state, 0.
    virtual std::int32_t Invalidate() = 0;

    /// At first false.
    virtual bool GetUserFlag() const = 0;
    virtual void SetUserFlag(bool inFlag) = 0;

    /// Makes `IsSignaled` true for good. Returns the new state, 1.
    virtual std::int32_t Signal() = 0;

    virtual bool IsValid() const = 0;

    virtual void SetUserValue(std::uint64_t inValue) = 0;

    /// Given an empty id, the buffer registers a station of its own, and disposes of it at the next call or
    /// when it is destroyed. Any other id remains the caller's.
    virtual void SetStationID(const kelocore::utility::ImmutableString& inID) = 0;

    /// At first true.
    virtual void SetUserEnable(bool inEnable) = 0;
    virtual bool GetUserEnable() const = 0;
};

} // namespace Cx
