#include "Scoreboard.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace Cx::Benchmarks {
namespace {

std::map<std::string, double> sFastestSeconds;

std::vector<Figure>& GetFigures()
{
    static std::vector<Figure> sFigures;
    return sFigures;
}

/// Notes the fastest repetition of each benchmark, which is the one least disturbed, and prints the medians.
class Timekeeper final : public benchmark::ConsoleReporter {
public:
    Timekeeper()
        : ConsoleReporter(OO_None)
    {
    }

    void ReportRuns(const std::vector<Run>& inRuns) override
    {
        for (const Run& run : inRuns) {
            if (run.aggregate_name == "median")
                ConsoleReporter::ReportRuns({run});
            const std::string& arguments = run.run_name.args;
            const std::string name = run.run_name.function_name + (arguments.empty() ? "" : "/") + arguments;
            // A benchmark that finds its result wrong times nothing, and its figures are left out.
            if (run.error_occurred && mFailed.insert(name).second)
                std::printf("%s: %s\n", name.c_str(), run.error_message.c_str());
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred)
                continue;
            sFastestSeconds[name] = std::fmin(SecondsOf(name), run.real_accumulated_time / run.iterations);
        }
    }

private:
    std::set<std::string> mFailed;
};

void PrintTable()
{
    std::printf("\n%-72s %8s %10s\n", "figure", "measured", "target");
    for (const Figure& figure : GetFigures()) {
        const double value = figure.mMeasure();
        if (std::isnan(value))
            continue;
        const bool atMost = figure.mBound == Figure::Bound::kAtMost;
        const bool met = atMost ? value <= figure.mTarget : value >= figure.mTarget;
        std::printf("%-72s %8.2f   %s %5.2f   %s\n", figure.mName.c_str(), value,
            atMost ? "<=" : ">=", figure.mTarget, met ? "ok" : "MISS");
    }
}

} // namespace

double SecondsOf(const std::string& inBenchmark)
{
    const auto entry = sFastestSeconds.find(inBenchmark);
    return entry == sFastestSeconds.end() ? NAN : entry->second;
}

bool AddFigure(Figure inFigure)
{
    GetFigures().push_back(std::move(inFigure));
    return true;
}

bool AddRatio(
    const std::string& inName, double inTarget, const std::string& inOurs, const std::string& inYardstick)
{
    return AddFigure({inName, inTarget, [=] { return SecondsOf(inOurs) / SecondsOf(inYardstick); }});
}

} // namespace Cx::Benchmarks

int main(int argc, char** argv)
{
    // Many short repetitions in a shuffled order spread a busy moment of the machine over both sides of a
    // ratio. The command line comes after these defaults, and so overrides them.
    std::string defaults[] = {"--benchmark_repetitions=9", "--benchmark_min_time=0.1",
        "--benchmark_enable_random_interleaving=true"};
    std::vector<char*> arguments{argv[0]};
    for (std::string& option : defaults)
        arguments.push_back(option.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);

    auto count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 2;

    Cx::Benchmarks::Timekeeper timekeeper;
    benchmark::RunSpecifiedBenchmarks(&timekeeper);
    benchmark::Shutdown();
    Cx::Benchmarks::PrintTable();
}
