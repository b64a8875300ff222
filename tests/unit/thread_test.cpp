/*
 * Checks shell::run_on_thread_with_stack on POSIX threads. The work runs on a thread other than
 * the caller's and has finished by the time the status returns, with at least the requested stack
 * and the given name. A stack that cannot be created is reported as an error status, and an
 * exception thrown by the work does not end the process.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include "shell/thread.hpp"

namespace {

TEST(RunOnThreadWithStack, RunsTheWorkOnAJoinedThreadWithTheRequestedStack) {
    std::size_t stack_size = 0;
    bool other_thread = false;
    // Linux thread names hold at most 15 characters plus the terminator, so 16 bytes are enough
    // for "gen-config-ctx".
    char name[16] = {};
    const pthread_t caller = pthread_self();
    auto status = shell::run_on_thread_with_stack(8 * 1024 * 1024, "gen-config-ctx", [&] {
        pthread_attr_t attr;
        pthread_getattr_np(pthread_self(), &attr);
        pthread_attr_getstacksize(&attr, &stack_size);
        pthread_attr_destroy(&attr);
        other_thread = !pthread_equal(caller, pthread_self());
        pthread_getname_np(pthread_self(), name, sizeof name);
    });
    ASSERT_TRUE(status.ok()) << status.error().message;
    EXPECT_TRUE(other_thread);
    // The check is at least rather than equal because the platform may round the stack size up.
    EXPECT_GE(stack_size, 8u * 1024 * 1024);
    EXPECT_STREQ(name, "gen-config-ctx");
}

TEST(RunOnThreadWithStack, AnImpossibleStackIsReportedNotFatal) {
    bool ran = false;
    auto status = shell::run_on_thread_with_stack(1, "tiny", [&] { ran = true; });
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(ran);
}

// The exception stays inside the worker, and the status still reports success.
TEST(RunOnThreadWithStack, AThrowingWorkDoesNotEscapeTheThread) {
    auto status = shell::run_on_thread_with_stack(1 << 20, "thrower",
                                                  [] { throw std::runtime_error("inside"); });
    EXPECT_TRUE(status.ok());
}

}  // namespace
