#pragma once
// The web view's engine context: persistent profile (cookies included) and the optional
// certificate pinned for the local service host.

#include <webkit2/webkit2.h>

#include <string>

#include "glib/gobject_ptr.hpp"
#include "shell/backend.hpp"
#include "shell/result.hpp"

namespace shell::gtk {

class WebContext {
  public:
    static Result<WebContext> create(const std::string& profile_name,
                                     const PlatformOptions& options);

    WebKitWebContext* get() const { return context_.get(); }

  private:
    glib::GObjectPtr<WebKitWebContext> context_;
};

}  // namespace shell::gtk
