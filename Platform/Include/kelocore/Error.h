#pragma once

#include <kelocore/Export.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelocore::config {

/// A text that a host may put into a placeholder when it localises a message.
using ReplacementValue = std::string_view;

/// What is known of one error. The texts of a contract report stay valid while the library is loaded.
struct ErrorReport {
    int mLevel = 0;
    std::string_view mMessage; ///< "$$$/key/for/localisation=The text in English"
    int mFacility = 0;
    int mCode = 0;
    bool mIsForUser = false;
    std::array<ReplacementValue, 4> mReplacements;

    // The check that failed; empty for an error that is no contract violation.
    std::string_view mCondition;
    std::string_view mSource;
    std::string_view mFunction;
    int mLine = 0;
};

/// What `ThrowError` throws by default. Its text names the failed condition and its function.
class CANTRIX_API Error : public std::runtime_error {
public:
    explicit Error(const ErrorReport& inReport);
    ~Error() override;
};

/// Called on the thread that met the error, which may be the audio thread. It may throw or return.
using ErrorHandler = void (*)(const ErrorReport& inReport);

/// Installs the process-wide handler and returns the previous one. Null restores the default, which throws.
CANTRIX_API ErrorHandler SetErrorHandler(ErrorHandler inHandler);

/// Hands an error to the installed handler, or throws `Error`.
CANTRIX_API void ThrowError(int inLevel, std::string_view inMessage, int inFacility, int inCode,
    bool inIsForUser, const std::array<ReplacementValue, 4>& inReplacements = {});

} // namespace kelocore::config
