#pragma once

#include <kelocore/Trace.h>

#include <mutex>
#include <string>
#include <vector>

namespace Cx::Testing {

/// While it lives, one category is traced up to a level, and every line is recorded.
class TraceRecorder {
public:
    TraceRecorder(std::string_view inCategory, int inLevel)
        : mCategory(inCategory)
        , mPrevious(kelocore::debug::SetTraceHandler(Record))
    {
        kelocore::debug::SetTraceLevel(mCategory, inLevel);
    }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;
    ~TraceRecorder()
    {
        kelocore::debug::SetTraceLevel(mCategory, kelocore::debug::kTraceOff);
        kelocore::debug::SetTraceHandler(mPrevious);
        TakeLines();
    }

    /// The lines since the last call.
    std::vector<std::string> TakeLines()
    {
        const std::lock_guard lock(sMutex);
        return std::move(sLines);
    }

    /// The same, each without the thread's number and the line end.
    std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> lines = TakeLines();
        for (std::string& line : lines)
            line = line.substr(0, line.find('\r')).substr(line.find(' ') + 1);
        return lines;
    }

private:
    static void Record(std::string_view inLine) noexcept
    {
        const std::lock_guard lock(sMutex);
        sLines.emplace_back(inLine);
    }

    static inline std::mutex sMutex;
    static inline std::vector<std::string> sLines;
    std::string mCategory;
    kelocore::debug::TraceHandler mPrevious;
};

} // namespace Cx::Testing
