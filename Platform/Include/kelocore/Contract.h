#pragma once

#include <kelocore/Export.h>

/// Checks a precondition. A violation is reported through `kelocore::config::ThrowError`, which throws unless
/// the host has installed a handler that returns. The value is the condition's, so the caller can go on
/// safely:
///
///     if (!KELO_EXPECTS(frames <= capacity))
///         return;
///
/// A source path, a function name and a line may follow the condition. They pin the site that is reported:
/// hosts recognise those checks by it, so it must not move with the code.
#define KELO_EXPECTS(condition, ...) KELO_CHECK_CONTRACT(kInput, condition, #condition, __VA_ARGS__)

/// The same for a postcondition.
#define KELO_ENSURES(condition, ...) KELO_CHECK_CONTRACT(kOutput, condition, #condition, __VA_ARGS__)

#define KELO_CHECK_CONTRACT(kind, condition, text, ...)                                                      \
    ::kelocore::debug::CheckContract(static_cast<bool>(condition), ::kelocore::debug::ContractKind::kind,    \
        text, ::kelocore::debug::ContractSite{__VA_ARGS__})

namespace kelocore::debug {

enum class ContractKind { kInput, kOutput };

/// Where a check stands; by default, where this object is constructed.
struct ContractSite {
    constexpr explicit ContractSite(const char* inSource = __builtin_FILE(),
        const char* inFunction = __builtin_FUNCTION(), int inLine = __builtin_LINE())
        : mSource(inSource)
        , mFunction(inFunction)
        , mLine(inLine)
    {
    }

    const char* mSource;
    const char* mFunction;
    int mLine;
};

/// Set this debug-database entry to "true" to stop in an attached debugger at every violation.
inline constexpr const char* kBreakOnContractViolationKey = "kelocore.BreakOnContractViolation";

/// Notes a violation for the `ThrowError` that follows on this thread, and tells whether the user wants to
/// break into the debugger. There is no dialog: the answer is `kBreakOnContractViolationKey`.
CANTRIX_API bool BreakAfterContractDialog(
    const char* inCondition, const char* inSource, const char* inFunction, int inLine);

CANTRIX_API bool IsDebuggerAttached();

CANTRIX_API void ReportContractViolation(
    ContractKind inKind, const char* inCondition, const char* inSource, const char* inFunction, int inLine);

inline bool CheckContract(bool inHolds, ContractKind inKind, const char* inCondition, ContractSite inSite)
{
    if (!inHolds) [[unlikely]]
        ReportContractViolation(inKind, inCondition, inSite.mSource, inSite.mFunction, inSite.mLine);
    return inHolds;
}

} // namespace kelocore::debug
