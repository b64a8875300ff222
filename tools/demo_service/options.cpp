/*
 * Turns the demo service's argument list into an Options value. parse_options reads the arguments
 * in name/value pairs. It checks ports with the local parse_port helper and checks login-page
 * values inline, storing each value in its field. After the loop it requires all three ports, the
 * certificate and the key. The first problem ends parsing with a shell::error message, and usage()
 * supplies the text to show with it.
 */
#include "options.hpp"

#include <charconv>

namespace demo {
namespace {

// from_chars reads an unsigned decimal, and requiring ptr == end rejects trailing text such as
// "80x". Signs and spaces are rejected because from_chars does not accept them. "0" and "70000"
// both fail the range check with the same message, which names the option. "8443" yields 8443.
shell::Result<std::uint16_t> parse_port(const std::string& name, const std::string& text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || value == 0 || value > 65535) {
        return shell::error(name + " needs a port number between 1 and 65535, got '" + text + "'");
    }
    // The range check above makes this narrowing cast lossless.
    return static_cast<std::uint16_t>(value);
}

}  // namespace

const char* usage() {
    return "usage: varnelo-demo-service --port N --foreign-port N --http-port N\n"
           "                            --cert FILE --key FILE [--log FILE] [--ready-file FILE]\n"
           "                            [--login-page PATH|ADDRESS]\n";
}

// Each name takes the next element as its value, even one that starts with "--". So "--cert --key"
// sets cert_file to "--key". A repeated option overwrites the earlier value.
shell::Result<Options> parse_options(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // A name in last position has no value, so "--log" alone fails here.
        if (i + 1 >= args.size()) {
            return shell::error(name + " needs a value");
        }
        const std::string& value = args[++i];
        // All three port options share one parse, and the conditional below picks which field gets
        // the result.
        if (name == "--port" || name == "--foreign-port" || name == "--http-port") {
            auto port = parse_port(name, value);
            if (!port) {
                return port.error();
            }
            (name == "--port"           ? options.service_port
             : name == "--foreign-port" ? options.foreign_port
                                        : options.http_port) = *port;
        } else if (name == "--cert") {
            options.cert_file = value;
        } else if (name == "--key") {
            options.key_file = value;
        } else if (name == "--log") {
            options.log_file = value;
        } else if (name == "--ready-file") {
            options.ready_file = value;
        } else if (name == "--login-page") {
            // Accepts an absolute loopback address that starts with an http or https localhost
            // prefix, or a path that starts with '/'. "/invoices?run=open" passes, while
            // "invoices", "" and any other host or scheme fail.
            const bool absolute =
                value.starts_with("https://localhost:") || value.starts_with("http://localhost:");
            if (!absolute && (value.empty() || value.front() != '/')) {
                return shell::error(
                    "--login-page needs a path starting with '/' or a loopback address");
            }
            options.login_page = value;
        } else {
            return shell::error("unknown option " + name);
        }
    }
    // Zero is the default, and parse_port never returns 0, so a zero here means the option was not
    // given.
    if (options.service_port == 0 || options.foreign_port == 0 || options.http_port == 0) {
        return shell::error("--port, --foreign-port and --http-port are all required");
    }
    // log_file, ready_file and login_page may stay empty, and the other code has to handle that.
    if (options.cert_file.empty() || options.key_file.empty()) {
        return shell::error("--cert and --key are required");
    }
    return options;
}

}  // namespace demo
