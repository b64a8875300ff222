/*
 * The same checks on Windows threads, where the requested size is a stack reservation. The work
 * runs on another thread before the call returns. A reserve too large for the platform yields an
 * error without running the work, and an exception from the work leaves the status successful.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>

#include "shell/thread.hpp"

namespace {

TEST(RunOnThreadWithStack, RunsTheWorkOnAJoinedThreadWithTheRequestedReserve) {
    ULONG_PTR low = 0, high = 0;
    DWORD worker = 0;
    auto status = shell::run_on_thread_with_stack(8 * 1024 * 1024, "gen-config-ctx", [&] {
        GetCurrentThreadStackLimits(&low, &high);
        worker = GetCurrentThreadId();
    });
    ASSERT_TRUE(status.ok()) << status.error().message;
    EXPECT_NE(worker, 0u);
    EXPECT_NE(worker, GetCurrentThreadId());
    // The limits span the whole reservation, committed or not.
    EXPECT_GE(high - low, 8u * 1024 * 1024);
}

TEST(RunOnThreadWithStack, AReserveBeyondThePlatformsRangeIsReportedNotFatal) {
    bool ran = false;
    // The value is built as std::size_t so that shifting by 40 does not overflow int.
    auto status =
        shell::run_on_thread_with_stack(std::size_t{1} << 40, "huge", [&] { ran = true; });
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(ran);
}

TEST(RunOnThreadWithStack, AThrowingWorkDoesNotEscapeTheThread) {
    auto status = shell::run_on_thread_with_stack(1 << 20, "thrower",
                                                  [] { throw std::runtime_error("inside"); });
    EXPECT_TRUE(status.ok());
}

}  // namespace
