// Varnelo Desktop: the native shell of the Varnelo invoicing service.

#include "app/run_app.hpp"
#include "app/setup_step.hpp"

#ifdef _WIN32
// The Windows executable is linked with -municode, whose start-up code calls wmain.
int wmain() {
#else
int main() {
#endif
    return varnelo::run_app(&varnelo::run_setup_step);
}
