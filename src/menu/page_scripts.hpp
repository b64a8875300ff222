#pragma once
// The scripts behind the menu bar's navigation and zoom items. The texts are kept exactly as
// they are: the zoom scripts write JavaScript's decimal text of the number back, float
// artefacts included.

#include "menu/page_script.hpp"

namespace varnelo::page_scripts {

inline constexpr PageScript kBack = "history.back()";
inline constexpr PageScript kForward = "history.forward()";
inline constexpr PageScript kHome = "location.href = '/'";
inline constexpr PageScript kReload = "location.reload()";
inline constexpr PageScript kZoomIn =
    "document.body.style.zoom = (parseFloat(document.body.style.zoom || 1) + 0.1).toString()";
inline constexpr PageScript kZoomOut =
    "document.body.style.zoom = Math.max(0.5, parseFloat(document.body.style.zoom || 1) - "
    "0.1).toString()";
inline constexpr PageScript kZoomReset = "document.body.style.zoom = 1";

}  // namespace varnelo::page_scripts
