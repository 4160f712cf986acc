/*
 * Holds the channels of one waveform along with its state, its station and the values its users
 * attach to it. The validity and signal flags are atomic; the other members have no lock of their
 * own. Each flag moves one way only: from valid to invalid, and from unsignaled to signaled.
 */
#pragma once

#include <Brel/Allocator.h>
#include <Brel/Implements.h>
#include <Cantrix/IAudioWaveformBuffer.h>

#include <atomic>

namespace Cx {

class AudioWaveformBuffer final
    : public Brel::Implements<AudioWaveformBuffer, IAudioWaveformBuffer>
    , public Brel::Allocated<AudioWaveformBuffer> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"6c1e032b-fbaf-40a6-8d6f-e1dd25a3e800"};

    AudioWaveformBuffer();
    ~AudioWaveformBuffer() override;

    std::uint32_t GetSerialNumber() const override { return mSerialNumber; }

    // Points into this object, so it must not be used once the buffer is gone.
    Channels* GetChannelData() override { return &mChannels; }
    std::uint64_t GetNumChannels() const override { return mChannels.size(); }
    // Taken from the first channel alone, so it speaks for the others only while all have the same
    // length.
    std::uint64_t GetChannelLength() const override { return mChannels.empty() ? 0 : mChannels[0].size(); }

    // Returns the value just assigned, so this gives 1 and `Invalidate` gives 0.
    std::int32_t Signal() override { return mSignaled = true; }
    bool IsSignaled() const override { return mSignaled; }
    std::int32_t Invalidate() override { return mValid = false; }
    bool IsValid() const override { return mValid; }

    void SetStationID(const kelocore::utility::ImmutableString& inID) override;
    kelocore::utility::ImmutableString GetStationID() const override { return mStationID; }

    void SetUserValue(std::uint64_t inValue) override { mUserValue = inValue; }
    std::uint32_t GetUserValue() const override { return static_cast<std::uint32_t>(mUserValue); }
    void SetUserFlag(bool inFlag) override { mUserFlag = inFlag; }
    bool GetUserFlag() const override { return mUserFlag; }
    void SetUserEnable(bool inEnable) override { mUserEnable = inEnable; }
    bool GetUserEnable() const override { return mUserEnable; }

private:
    void DisposeOwnStation();

    Channels mChannels;
    std::uint64_t mUserValue = 0;
    bool mUserFlag = false;
    std::atomic<bool> mValid{true};
    std::atomic<bool> mSignaled{false};
    kelocore::utility::ImmutableString mStationID;
    const std::uint32_t mSerialNumber;
    bool mUserEnable = true;
    // True only while `mStationID` was registered by `SetStationID` for an empty ID. A station
    // named by the caller is never disposed of here.
    bool mOwnsStation = false;
};

} // namespace Cx
