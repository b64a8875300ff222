/*
 * ComPtr holds one reference to a COM object, adding one on copy and releasing it on reset or
 * destruction. Bstr owns one BSTR and frees it with SysFreeString. Each put empties its owner
 * before handing out the slot, so an out-parameter call leaks nothing that was held.
 */
#pragma once
// Owners for COM interface pointers and BSTRs.

#include <oleauto.h>
#include <unknwn.h>

#include <utility>

namespace shell::win32 {

template <class T>
class ComPtr {
  public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr& other) : ptr_(other.ptr_) {
        if (ptr_) {
            ptr_->AddRef();
        }
    }
    ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    // Takes its argument by value, so copy and move assignment share one path and self-assignment
    // is harmless; the old pointer is released when other is destroyed.
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(ptr_, other.ptr_);
        return *this;
    }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    // For out-parameters: releases what is held and hands out the slot.
    T** put() {
        reset();
        return &ptr_;
    }
    void reset() {
        if (auto* p = std::exchange(ptr_, nullptr)) {
            p->Release();
        }
    }

  private:
    T* ptr_ = nullptr;
};

class Bstr {
  public:
    Bstr() = default;
    ~Bstr() { SysFreeString(text_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR* put() {
        SysFreeString(std::exchange(text_, nullptr));
        return &text_;
    }
    // Takes the length from SysStringLen, so embedded nulls are kept; an empty owner yields an
    // empty view.
    std::wstring_view view() const {
        return text_ ? std::wstring_view(text_, SysStringLen(text_)) : std::wstring_view();
    }

  private:
    BSTR text_ = nullptr;
};

}  // namespace shell::win32
