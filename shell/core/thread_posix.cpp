/*
 * Runs a piece of work on a new POSIX thread with a chosen stack size and name, and blocks the
 * caller until that thread ends. The work therefore behaves like a synchronous call on a stack of
 * the requested size.
 */
#include <pthread.h>

#include <cstring>
#include <string>

#include "shell/thread.hpp"

namespace shell {
namespace {

struct ThreadWork {
    const std::function<void()>* work;
    std::string name;
};

void* thread_main(void* raw) {
    auto* task = static_cast<ThreadWork*>(raw);
    // Linux limits thread names to 15 characters.
    pthread_setname_np(pthread_self(), task->name.substr(0, 15).c_str());
    try {
        (*task->work)();
    } catch (...) {
        // The work reports its own failures; nothing may unwind out of the thread.
    }
    return nullptr;
}

}  // namespace

Status run_on_thread_with_stack(std::size_t stack_bytes, std::string_view name,
                                const std::function<void()>& work) {
    pthread_attr_t attr;
    if (int rc = pthread_attr_init(&attr); rc != 0) {
        return Error{std::strerror(rc)};
    }
    // If the size is rejected, the thread is never created, but the attributes are still destroyed
    // below before the error is returned.
    int rc = pthread_attr_setstacksize(&attr, stack_bytes);
    // The thread reads task and work from this stack frame, so the join below must come before the
    // function returns.
    ThreadWork task{&work, std::string(name)};
    pthread_t thread{};
    if (rc == 0) {
        rc = pthread_create(&thread, &attr, thread_main, &task);
    }
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        return Error{std::strerror(rc)};
    }
    pthread_join(thread, nullptr);
    return success();
}

}  // namespace shell
