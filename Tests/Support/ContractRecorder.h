/*
 * Swaps in an error handler that appends each report to a static list, and puts the former handler
 * back at the end. The list is shared, so recorders should not overlap: the first one destroyed
 * empties it for the other.
 */
#pragma once

#include <kelocore/Error.h>

#include <string>
#include <vector>

namespace Cx::Testing {

/// While it lives, contract reports are recorded and return instead of throwing.
class ContractRecorder {
public:
    ContractRecorder()
        : mPrevious(
            kelocore::config::SetErrorHandler([](const auto& inReport) { sReports.push_back(inReport); }))
    {
    }
    ContractRecorder(const ContractRecorder&) = delete;
    ContractRecorder& operator=(const ContractRecorder&) = delete;
    ~ContractRecorder()
    {
        kelocore::config::SetErrorHandler(mPrevious);
        sReports.clear();
    }

    // Refers to the shared list, which is cleared with the recorder; copy it to keep the reports
    // longer.
    const std::vector<kelocore::config::ErrorReport>& GetReports() const { return sReports; }

    /// Each report as "function:line condition".
    std::vector<std::string> Describe() const
    {
        std::vector<std::string> lines;
        for (const auto& report : sReports) {
            lines.push_back(std::string(report.mFunction).append(":").append(std::to_string(report.mLine)));
            lines.back().append(" ").append(report.mCondition);
        }
        return lines;
    }

private:
    // Static because the handler captures nothing and so cannot reach a particular recorder.
    static inline std::vector<kelocore::config::ErrorReport> sReports;
    kelocore::config::ErrorHandler mPrevious;
};

} // namespace Cx::Testing
