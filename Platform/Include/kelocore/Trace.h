#pragma once

#include <kelocore/Export.h>

#include <cstdint>
#include <exception>
#include <string_view>

/// Diagnostic lines, each under a category and a level; the higher the level, the more detail. Nothing is
/// traced until the host asks for it. Everything here is safe on any thread.
namespace kelocore::debug {

inline constexpr int kTraceOff = 0;
inline constexpr int kTraceLevel_Error = 1;

/// Stands for every category that was never given a level of its own.
inline constexpr std::string_view kDefaultTraceCategory = "*";

/// Turns on a category's lines up to and including `inLevel`.
CANTRIX_API void SetTraceLevel(std::string_view inCategory, int inLevel);

/// Changes with every `SetTraceLevel`, for callers that keep an answer of `TraceEnabled`.
CANTRIX_API std::uint32_t TraceChangeCount();

/// Neither locks nor allocates. Without `inUseDefault`, only the category's own level counts.
CANTRIX_API bool TraceEnabled(std::string_view inCategory, int inLevel, bool inUseDefault = true);

/// Receives whole lines in UTF-8, on the threads that write them.
using TraceHandler = void (*)(std::string_view inLine) noexcept;

/// Installs the process-wide handler and returns the previous one. Null restores the default, which writes
/// to the standard error stream.
CANTRIX_API TraceHandler SetTraceHandler(TraceHandler inHandler);

/// Hands a line to the handler as it stands, whatever the levels are.
CANTRIX_API void Trace(std::string_view inLine);

/// Traces "<thread> <category> <level> text\r\n", if that level of the category is on.
CANTRIX_API void TraceMessage(std::string_view inCategory, int inLevel, std::string_view inText);

/// Traces "who: exception: what" at `kTraceLevel_Error`.
CANTRIX_API void TraceException(std::string_view inCategory, std::string_view inWho, std::string_view inWhat);

/// For calls whose exceptions nobody could handle, such as those of a worker thread.
template <class Function>
void CallAndTraceException(std::string_view inCategory, std::string_view inWho, Function&& inFunction)
{
    try {
        inFunction();
    } catch (const std::exception& exception) {
        TraceException(inCategory, inWho, exception.what());
    } catch (...) {
        TraceException(inCategory, inWho, "unknown");
    }
}

} // namespace kelocore::debug
