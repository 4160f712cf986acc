#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>

namespace Cx::Testing {

/// Nothing prints a failure in a death test's process, so its failures go to the parent by standard error.
[[noreturn]] inline void RunAndExit(const std::function<void()>& inTest)
{
    inTest();
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result.total_part_count(); ++i)
        std::cerr << result.GetTestPartResult(i);
    std::exit(result.Failed() ? EXIT_FAILURE : EXIT_SUCCESS);
}

/// Runs a test in a new process, in which the library has never been initialised, and expects that process
/// to exit cleanly from whatever state the test leaves it in.
inline void RunInOwnProcess(const std::function<void()>& inTest)
{
    EXPECT_EXIT(RunAndExit(inTest), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

} // namespace Cx::Testing
