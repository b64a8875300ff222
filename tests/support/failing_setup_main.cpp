// The shell with a setup step that fails once the main window exists: lets the end-to-end
// tests see a start-up failure without giving release builds a switch to read.

#include "app/run_app.hpp"
#include "app/setup_step.hpp"

int main() {
    return varnelo::run_app([](shell::ShellApp& app) -> shell::Status {
        if (auto status = varnelo::run_setup_step(app); !status) {
            return status;
        }
        if (app.window("main") == nullptr) {
            return shell::Error{"the main window was missing"};
        }
        return shell::Error{"injected failure after the main window appeared"};
    });
}
