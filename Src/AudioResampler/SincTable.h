#pragma once

#include <cstddef>
#include <vector>

namespace Cx {

/// A Kaiser-windowed sinc that cuts off at half the lower of two rates, sampled at many places, the phases,
/// between one input frame and the next. The weights for an output at one phase lie side by side in a row:
///
///     tap    0   1  ...  z  |  z+1  ...  2z+1 | zeros up to a multiple of four
///                           ^ the output, `phase` after tap z
class SincTable {
public:
    /// `inRatio` is input frames per output frame, from 0.04 to 16.
    SincTable(double inRatio, bool inHighQuality);

    int GetPhasesPerFrame() const { return mPhasesPerFrame; }

    /// The phases from one output to the next.
    float GetStep() const { return mStep; }

    /// Whether outputs fall between rows, because the step is no whole number.
    bool IsStepFractional() const { return mStep != static_cast<float>(static_cast<int>(mStep)); }

    /// z in the picture.
    int GetTapsBehind() const { return mTapsBehind; }

    std::size_t GetRowSize() const { return mRowSize; }

    /// There is one more row than phases, so that every phase has a next to blend with.
    const float* GetRow(int inPhase) const { return mRows.data() + inPhase * mRowSize; }

private:
    int mPhasesPerFrame;
    float mStep;
    int mTapsBehind;
    std::size_t mRowSize;
    std::vector<float> mRows;
};

} // namespace Cx
