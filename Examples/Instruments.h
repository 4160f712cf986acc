#pragma once

// Something to mix, at 48 kHz. None of this concerns the engine.

#include <vector>

namespace Demo {

/// Semitones, with 69 for the A of 440 Hz.
using Notes = std::vector<int>;

/// The notes together, held.
std::vector<float> PlayChord(const Notes& inNotes, double inSeconds);

/// The notes one after another; each dies away to 1/e in `inDecaySeconds`.
std::vector<float> PlayTune(const Notes& inNotes, double inSecondsPerNote, double inDecaySeconds);

} // namespace Demo
