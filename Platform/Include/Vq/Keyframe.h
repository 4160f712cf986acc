#pragma once

#include <Vq/ValueType.h>
#include <kelocore/Contract.h>
#include <kelocore/Export.h>
#include <kelocore/Guid.h>
#include <kelomediatypes/TickTime.h>

#include <cstddef>

namespace Vq {

enum KeyframeDirection : std::int32_t { kfDirection_Incoming = 0, kfDirection_Outgoing = 1 };

/// How a curve arrives at a keyframe, or leaves it.
struct TemporalEase {
    double mSpeed = 0.0;
    double mInfluence = 0.0;

    bool operator==(const TemporalEase&) const = default;
};

/// All of a keyframe but its value. The two codes and the eases mean what the host wants them to.
class CANTRIX_SHARED_TYPE KeyframeBase {
public:
    virtual ~KeyframeBase() = default;
    virtual bool operator==(const KeyframeBase& inOther) const = 0;
    virtual kelocore::utility::Guid HashKeyFrame() const = 0;
    virtual std::uint32_t GetValueType() const = 0;

    kelomediatypes::TickTime GetTime() const { return mTime; }
    void SetTime(kelomediatypes::TickTime inTime) { mTime = inTime; }
    std::uint32_t GetFirstCode() const { return mFirstCode; }
    void SetFirstCode(std::uint32_t inCode) { mFirstCode = inCode; }
    std::uint32_t GetSecondCode() const { return mSecondCode; }
    void SetSecondCode(std::uint32_t inCode) { mSecondCode = inCode; }

    const TemporalEase& GetTemporalEase(KeyframeDirection inDirection) const
    {
        return IsIncoming(inDirection, 359) ? mIncomingEase : mOutgoingEase;
    }

    TemporalEase& GetTemporalEase(KeyframeDirection inDirection)
    {
        return IsIncoming(inDirection, 370) ? mIncomingEase : mOutgoingEase;
    }

protected:
    KeyframeBase() = default;
    KeyframeBase(const KeyframeBase&) = default;
    KeyframeBase& operator=(const KeyframeBase&) = default;

    bool HasTimingOf(const KeyframeBase& inOther) const
    {
        return mTime == inOther.mTime && mFirstCode == inOther.mFirstCode
            && mSecondCode == inOther.mSecondCode && mIncomingEase == inOther.mIncomingEase
            && mOutgoingEase == inOther.mOutgoingEase;
    }

    CANTRIX_API kelocore::utility::Guid HashWithValue(const void* inValue, std::size_t inBytes) const;

private:
    static bool IsIncoming(KeyframeDirection inDirection, int inLine)
    {
        KELO_EXPECTS(inDirection == kfDirection_Incoming || inDirection == kfDirection_Outgoing,
            "Vq/Keyframe.h", "Vq::KeyframeBase::GetTemporalEase", inLine);
        return inDirection == kfDirection_Incoming;
    }

    kelomediatypes::TickTime mTime;
    std::uint32_t mFirstCode = 0;
    std::uint32_t mSecondCode = 0;
    TemporalEase mIncomingEase;
    TemporalEase mOutgoingEase;
};

/// A value, `float` or `bool`, at a time.
template <class T>
class CANTRIX_SHARED_TYPE Keyframe : public KeyframeBase {
public:
    T GetValue() const { return mValue; }
    void SetValue(T inValue) { mValue = inValue; }

    bool operator==(const Keyframe& inOther) const
    {
        return mValue == inOther.mValue && HasTimingOf(inOther);
    }

    bool operator==(const KeyframeBase& inOther) const override
    {
        const auto* other = dynamic_cast<const Keyframe*>(&inOther);
        return other && *this == *other;
    }

    kelocore::utility::Guid HashKeyFrame() const override { return HashWithValue(&mValue, sizeof mValue); }
    std::uint32_t GetValueType() const override { return kValueType<T>; }

private:
    T mValue{};
};

} // namespace Vq
