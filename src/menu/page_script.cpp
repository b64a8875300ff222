/*
 * Hands the script to the window and passes the returned status back unchanged.
 */
#include "menu/page_script.hpp"

namespace varnelo {

shell::Status eval_page_script(shell::Window& window, PageScript script) {
    return window.eval_script(script);
}

}  // namespace varnelo
