/*
 * Renders the sign-in form, with prefilled fields, which posts to /login. An already-signed-in
 * note with a link to the dashboard is added only when context.signed_in is set.
 */
#include "pages.hpp"

namespace demo::pages {

std::string login_page(const PageContext& context) {
    constexpr std::string_view signed_in_note = R"html(
<p id="session-note" class="note">You are already signed in on this computer.
  <a id="continue-link" href="/">Continue to your dashboard</a>.</p>
)html";
    std::string body = R"html(
<section class="card narrow">
  <h1>Sign in to Varnelo</h1>
  <p>Invoicing for Belgian businesses: quotes, invoices, Peppol e-invoicing and VAT.</p>
)html";
    // The note goes between the heading and the form, so the form stays present either way.
    if (context.signed_in) {
        body += signed_in_note;
    }
    body += R"html(
  <form id="login-form" method="post" action="/login">
    <label for="user">E-mail address</label>
    <input id="user" name="user" type="email" autocomplete="username"
           value="boekhouding@dekoninck.example" required>
    <label for="password">Password</label>
    <input id="password" name="password" type="password" autocomplete="current-password"
           value="demo" required>
    <button id="sign-in" type="submit">Sign in</button>
  </form>
  <p class="small">Forgot your password? Contact <a href="mailto:support@varnelo.example">support</a>.</p>
</section>
)html";
    // The empty script makes service_page leave out the page script element; the reporter in the
    // head still runs.
    return service_page("Sign in", context, body, "");
}

}  // namespace demo::pages
