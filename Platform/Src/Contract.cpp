/*
 * Turns a failed contract check into an error report, which goes to the installed handler or, when
 * there is none, is thrown as an `Error`. The failed condition and its place are parked in a
 * thread-local report that the next `ThrowError` on the same thread completes and consumes, so
 * they have to be recorded first. A break into the debugger comes before the report, if the debug
 * database asks for it and a debugger is attached.
 */
#include <kelocore/Contract.h>

#include <kelocore/DebugDatabase.h>
#include <kelocore/Error.h>

#include <atomic>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fstream>
#endif

namespace kelocore {
namespace {

constexpr std::string_view kInputViolationMessage
    = "$$$/kelocore/utility/Error/Contract/InputContractViolation=An input contract violation has occurred!";
constexpr std::string_view kOutputViolationMessage
    = "$$$/kelocore/utility/Error/Contract/OutputContractViolation=An output contract violation has "
      "occurred!";
constexpr int kContractFacility = 105;
constexpr int kInputViolationCode = 25;
constexpr int kOutputViolationCode = 26;

std::atomic<config::ErrorHandler> sErrorHandler;

/// The report that the next `ThrowError` of this thread completes.
thread_local config::ErrorReport sNextReport;

// A message such as "$$$/a/b=Text" becomes "Text"; the condition and its place follow only if a
// condition was recorded.
std::string Describe(const config::ErrorReport& inReport)
{
    // The English text follows the key; without a key, `npos + 1` is the start.
    std::string text(inReport.mMessage.substr(inReport.mMessage.find('=') + 1));
    if (!inReport.mCondition.empty()) {
        text.append(" Expected \"").append(inReport.mCondition).append("\" in ").append(inReport.mFunction);
        text.append(" (").append(inReport.mSource).append(":").append(std::to_string(inReport.mLine)) += ").";
    }
    return text;
}

void BreakIntoDebugger()
{
#ifdef _WIN32
    DebugBreak();
#else
    std::raise(SIGTRAP);
#endif
}

} // namespace

namespace config {

Error::Error(const ErrorReport& inReport)
    : std::runtime_error(Describe(inReport))
{
}

Error::~Error() = default;

// Returns the handler that was installed before, so that a caller can put it back. A null handler
// brings back throwing.
ErrorHandler SetErrorHandler(ErrorHandler inHandler)
{
    return sErrorHandler.exchange(inHandler);
}

void ThrowError(int inLevel, std::string_view inMessage, int inFacility, int inCode, bool inIsForUser,
    const std::array<ReplacementValue, 4>& inReplacements)
{
    // Taking the report also empties the slot, so a later error on this thread does not carry a
    // stale condition.
    ErrorReport report = std::exchange(sNextReport, {});
    report.mLevel = inLevel;
    report.mMessage = inMessage;
    report.mFacility = inFacility;
    report.mCode = inCode;
    report.mIsForUser = inIsForUser;
    report.mReplacements = inReplacements;

    // Loaded once, so that the handler tested is also the one called, even if another thread swaps
    // it meanwhile.
    const ErrorHandler handler = sErrorHandler;
    if (!handler)
        throw Error(report);
    // If the handler returns, so does `ThrowError`; callers cannot count on it to leave their
    // function.
    handler(report);
}

} // namespace config

namespace debug {

bool BreakAfterContractDialog(
    const char* inCondition, const char* inSource, const char* inFunction, int inLine)
{
    sNextReport.mCondition = inCondition;
    sNextReport.mSource = inSource;
    sNextReport.mFunction = inFunction;
    sNextReport.mLine = inLine;
    return DebugDatabase::Instance().GetEntry(kBreakOnContractViolationKey, "false") == "true";
}

bool IsDebuggerAttached()
{
#ifdef _WIN32
    return IsDebuggerPresent() != 0;
#else
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;) {
        if (word == "TracerPid:")
            return status >> word && word != "0";
    }
    return false;
#endif
}

void ReportContractViolation(
    ContractKind inKind, const char* inCondition, const char* inSource, const char* inFunction, int inLine)
{
    // The left call must stay first: it records the condition for `ThrowError`, whether or not it
    // asks for a break.
    if (BreakAfterContractDialog(inCondition, inSource, inFunction, inLine) && IsDebuggerAttached())
        BreakIntoDebugger();

    if (inKind == ContractKind::kInput)
        config::ThrowError(0, kInputViolationMessage, kContractFacility, kInputViolationCode, true);
    else
        config::ThrowError(0, kOutputViolationMessage, kContractFacility, kOutputViolationCode, true);
}

} // namespace debug
} // namespace kelocore
