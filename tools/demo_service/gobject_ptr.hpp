#pragma once
// Owner for a GObject reference held past the end of a scope (g_autoptr covers the rest).

#include <glib-object.h>

#include <memory>

namespace demo {

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object != nullptr) {
            g_object_unref(object);
        }
    }
};

template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

}  // namespace demo
