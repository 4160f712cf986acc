#pragma once

#include <initializer_list>
#include <random>

namespace Cx::Testing {

/// Random choices that a seed repeats on every platform, which the standard distributions do not promise.
class Dice {
public:
    explicit Dice(std::uint64_t inSeed)
        : mEngine(inSeed)
    {
    }

    std::uint64_t Seed() { return mEngine(); }

    /// From 0 to `inCount - 1`.
    unsigned Below(std::size_t inCount) { return static_cast<unsigned>(mEngine() % inCount); }

    /// Both ends included.
    int Between(int inLow, int inHigh) { return inLow + static_cast<int>(Below(inHigh - inLow + 1)); }

    bool OneIn(unsigned inCount) { return Below(inCount) == 0; }

    /// From 0 to 1. The ends and the middle, where the engine takes short cuts, come up often.
    float Fraction() { return OneIn(4) ? Pick({0.0f, 0.5f, 0.5f, 1.0f}) : Below(1000) / 1000.0f; }

    /// From 0.5 to 1.5, and often exactly 1.
    float Gain() { return 0.5f + Fraction(); }

    template <class T>
    T Pick(std::initializer_list<T> inValues)
    {
        return inValues.begin()[Below(inValues.size())];
    }

private:
    std::mt19937_64 mEngine;
};

} // namespace Cx::Testing
