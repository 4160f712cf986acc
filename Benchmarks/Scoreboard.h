#pragma once

#include <functional>
#include <string>

/// Speed is stated as a ratio to a yardstick that ran in the same process, so that a figure means the same on
/// any machine. Each benchmark file adds its figures from a static initialiser; the run ends with their
/// table.
namespace Cx::Benchmarks {

/// The seconds for one iteration of the benchmark of that name, in its fastest repetition. NaN if it did not
/// run, which leaves the figures that depend on it out of the table.
double SecondsOf(const std::string& inBenchmark);

struct Figure {
    enum class Bound { kAtMost, kAtLeast };

    std::string mName;
    double mTarget;
    std::function<double()> mMeasure; ///< called once all benchmarks have run
    Bound mBound = Bound::kAtMost;
};

/// Returns true, for the sake of a static initialiser.
bool AddFigure(Figure inFigure);

/// The figure "the time of `inOurs` is at most `inTarget` times that of `inYardstick`".
bool AddRatio(
    const std::string& inName, double inTarget, const std::string& inOurs, const std::string& inYardstick);

} // namespace Cx::Benchmarks
