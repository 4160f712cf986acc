/*
 * Builds notes by addition: `PlayChord` and `PlayTune` start from an empty vector, and `AddNote`
 * lengthens it as needed and sums each note into it, so notes that share frames add up.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Demo {
namespace {

constexpr double kFramesPerSecond = 48000.0;

/// Adds a note of three partials, with soft edges.
void AddNote(
    std::vector<float>& ioSamples, int inNote, double inStart, double inSeconds, double inDecaySeconds)
{
    constexpr double kEdgeSeconds = 0.01;
    // Twelve steps double the pitch: note 81 gives 440 * 2^(12 / 12) = 880 Hz.
    const double hertz = 440.0 * std::exp2((inNote - 69) / 12.0);
    const auto first = static_cast<std::size_t>(inStart * kFramesPerSecond);
    const auto frames = static_cast<std::size_t>(inSeconds * kFramesPerSecond);
    // Never shrinks, and new samples are zeros, which the `+=` below relies on.
    ioSamples.resize(std::max(ioSamples.size(), first + frames));

    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double time = static_cast<double>(frame) / kFramesPerSecond;
        // Ramps up over the first 480 frames and down over the last, which avoids clicks: frame
        // 240 of a long note gets 0.5.
        const double edge = std::min({1.0, time / kEdgeSeconds, (inSeconds - time) / kEdgeSeconds});
        const double phase = 2 * std::numbers::pi * hertz * time;
        const double tone = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase);
        ioSamples[first + frame] += static_cast<float>(0.25 * edge * std::exp(-time / inDecaySeconds) * tone);
    }
}

} // namespace

std::vector<float> PlayChord(const Notes& inNotes, double inSeconds)
{
    std::vector<float> samples;
    // With a decay of twice the length, a note has only fallen to exp(-0.5), about 0.61, when its
    // closing edge begins to matter.
    for (const int note : inNotes)
        AddNote(samples, note, 0.0, inSeconds, 2 * inSeconds);
    return samples;
}

std::vector<float> PlayTune(const Notes& inNotes, double inSecondsPerNote, double inDecaySeconds)
{
    std::vector<float> samples;
    for (std::size_t i = 0; i < inNotes.size(); ++i)
        AddNote(
            samples, inNotes[i], static_cast<double>(i) * inSecondsPerNote, inSecondsPerNote, inDecaySeconds);
    return samples;
}

} // namespace Demo
