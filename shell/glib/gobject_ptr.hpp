#pragma once
// Owners for GLib/GObject references, so that every native handle is released exactly once.

#include <glib-object.h>
#include <glib.h>

#include <memory>
#include <utility>

namespace shell::glib {

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object) {
            g_object_unref(object);
        }
    }
};

template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes over a reference the caller already owns (a "transfer full" return value).
template <class T>
GObjectPtr<T> adopt(T* object) {
    return GObjectPtr<T>(object);
}

struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GErrorDeleter {
    void operator()(GError* error) const {
        if (error) {
            g_error_free(error);
        }
    }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

// For out-parameters: `GError* raw = nullptr; f(..., &raw); GErrorPtr err(raw);`
inline std::string error_text(const GError* error) {
    return error && error->message ? error->message : "unknown error";
}

}  // namespace shell::glib
