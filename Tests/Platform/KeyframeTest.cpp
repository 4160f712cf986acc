/*
 * Checks keyframes, the cache that looks them up by time, and the text form of parameter values.
 * Keyframes are compared through their base class, so equality and hash have to take account of
 * the concrete value type as well as the fields.
 */
#include "Support/ContractRecorder.h"

#include <Vq/KeyframeCache.h>
#include <Vq/ParamValue.h>

#include <gtest/gtest.h>

namespace Vq {
namespace {

using kelomediatypes::TickTime;

TEST(Keyframe, EveryFieldCountsForEqualityAndTheHash)
{
    const Keyframe<float> plain;
    // Each element differs from a default keyframe in exactly one field.
    std::vector<Keyframe<float>> changed(6);
    changed[0].SetValue(0.5f);
    changed[1].SetTime(TickTime(1));
    changed[2].SetFirstCode(1);
    changed[3].SetSecondCode(1);
    changed[4].GetTemporalEase(kfDirection_Incoming).mSpeed = 1;
    changed[5].GetTemporalEase(kfDirection_Outgoing).mSpeed = 1;

    // Six different fields must give six different hashes, so a field left out of the hash, or two
    // that are interchangeable in it, would show up here.
    for (const KeyframeBase& one : changed) {
        EXPECT_FALSE(one == plain);
        for (const KeyframeBase& other : changed)
            EXPECT_EQ(one.HashKeyFrame() == other.HashKeyFrame(), &one == &other);
    }
    const KeyframeBase& base = plain;
    EXPECT_TRUE(base == Keyframe<float>());
    // All fields are at their defaults in both; the value type alone makes them unequal.
    EXPECT_FALSE(base == Keyframe<bool>());
    EXPECT_TRUE(plain.HashKeyFrame() == Keyframe<float>().HashKeyFrame());
}

TEST(Keyframe, ReportsAnUnknownDirection)
{
    const Cx::Testing::ContractRecorder recorder;
    Keyframe<bool>().GetTemporalEase(KeyframeDirection{2});
    EXPECT_EQ(recorder.Describe(),
        std::vector<std::string>{
            "Vq::KeyframeBase::GetTemporalEase:370 "
            "inDirection == kfDirection_Incoming || inDirection == kfDirection_Outgoing"});
}

TEST(KeyframeCache, ContainsNothingUntilItIsFilled)
{
    KeyframeCache<Keyframe<float>> cache;
    EXPECT_FALSE(cache.Contains(TickTime(0)));
    cache[0].SetTime(TickTime(10));
    cache[2].SetTime(TickTime(20));
    // 9 and 21 lie just outside the stored times, so only exact matches count.
    for (const int ticks : {9, 10, 20, 21})
        EXPECT_EQ(cache.Contains(TickTime(ticks)), ticks == 10 || ticks == 20);
    cache.Reset(5);
    EXPECT_FALSE(cache.Contains(TickTime(10)));
}

TEST(ParamValue, ShowsTwelveSignificantDigits)
{
    EXPECT_EQ(ParamValue<float>(1.0f).ToText(), u"1");
    // The float nearest to 0.1 is about 0.10000000149012; twelve significant digits end in a zero,
    // which is dropped.
    EXPECT_EQ(ParamValue<float>(0.1f).Clone()->ToText(), u"0.10000000149");
}

} // namespace
} // namespace Vq
