// A thread with a chosen stack reserve. std::thread cannot set one on Windows, so the thread
// is started with _beginthreadex and STACK_SIZE_PARAM_IS_A_RESERVATION: the size is the
// reserved address range, committed page by page as the stack grows.

#include <windows.h>

#include <process.h>

#include <string>

#include "shell/thread.hpp"
#include "win32/wide_text.hpp"

namespace shell {
namespace {

struct ThreadWork {
    const std::function<void()>* work;
    std::wstring name;
};

// SetThreadDescription exists from Windows 10 1607 on; older systems just get no name.
void set_thread_name(const std::wstring& name) {
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel) {
        return;
    }
    auto set = reinterpret_cast<SetDescription>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetThreadDescription")));
    if (set) {
        set(GetCurrentThread(), name.c_str());
    }
}

unsigned __stdcall thread_main(void* raw) {
    auto* task = static_cast<ThreadWork*>(raw);
    set_thread_name(task->name);
    try {
        (*task->work)();
    } catch (...) {
        // The work reports its own failures; nothing may unwind out of the thread.
    }
    return 0;
}

std::string system_message(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    auto utf8 = win32::to_utf8(text);
    std::string message = utf8 && !utf8->empty() ? *utf8 : "system error";
    return message + " (os error " + std::to_string(code) + ")";
}

}  // namespace

Status run_on_thread_with_stack(std::size_t stack_bytes, std::string_view name,
                                const std::function<void()>& work) {
    if (stack_bytes > 0xffffffffu) {
        return Error{"the stack size does not fit the platform's thread call"};
    }
    ThreadWork task{&work, win32::to_wide(name).value_or(L"")};
    const std::uintptr_t handle =
        _beginthreadex(nullptr, static_cast<unsigned>(stack_bytes), &thread_main, &task,
                       STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (handle == 0) {
        // _beginthreadex sets errno and the system's last error; the latter says more.
        return Error{system_message(GetLastError())};
    }
    auto* thread = reinterpret_cast<HANDLE>(handle);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return success();
}

}  // namespace shell
