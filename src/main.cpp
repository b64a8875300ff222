// Varnelo Desktop: the native shell of the Varnelo invoicing service.

#include "app/run_app.hpp"
#include "app/setup_step.hpp"

int main() {
    return varnelo::run_app(&varnelo::run_setup_step);
}
