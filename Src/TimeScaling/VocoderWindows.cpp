/*
 * Builds the symmetric analysis and synthesis windows from the middle outwards, with gains that
 * cancel in their product.
 */
#include "TimeScaling/VocoderWindows.h"

#include "SampleBuffers/SampleLoops.h"

#include <Vq/Constants.h>

#include <cmath>
#include <numbers>

namespace Cx {
namespace {

float Hann(int inOffset, int inHalfLength)
{
    // Squared cosine, falling from 1 at the middle to 0 at `inHalfLength`.
    const auto root = static_cast<float>(std::cos(inOffset * std::numbers::pi / (2 * inHalfLength)));
    return root * root;
}

float Sinc(int inOffset, int inFirstZero)
{
    const float angle = inOffset * Vq::kPi;
    // Offset 0 would divide zero by zero, so the constructor sets the middle itself and starts
    // from 1.
    return std::sin(angle / inFirstZero) * inFirstZero / angle;
}

} // namespace

VocoderWindows::VocoderWindows(int inLength, int inFftSize, int inSynthesisAdvance)
    : mAnalysis(inLength)
    , mSynthesis(inLength)
{
    const int centre = inLength / 2;
    mAnalysis[centre] = mSynthesis[centre] = 1.0f;
    float sum = 1.0f;
    for (int offset = 1; offset <= centre; ++offset) {
        const float hann = Hann(offset, centre);
        // A window longer than the transform gets zeros at multiples of the transform size from
        // its middle.
        const float analysis = inLength > inFftSize ? hann * Sinc(offset, inFftSize) : hann;
        mAnalysis[centre - offset] = mAnalysis[centre + offset] = analysis;
        mSynthesis[centre - offset] = mSynthesis[centre + offset] = hann * Sinc(offset, inSynthesisAdvance);
        sum += 2.0f * analysis;
    }

    // `sum` counts both sides, so the scaled analysis window adds up to 2.
    const float scale = 2.0f / sum;
    SampleLoops::Scale(mAnalysis.Get(), scale, mAnalysis.Get(), inLength);
    SampleLoops::Scale(mSynthesis.Get(), 1.0f / scale, mSynthesis.Get(), inLength);
}

} // namespace Cx
