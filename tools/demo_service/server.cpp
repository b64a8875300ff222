/*
 * Connects libsoup to route(). start() loads one certificate and builds a DemoServer whose three
 * Site entries point at its own config and the shared log. It then binds one loopback server per
 * origin: HTTPS for service and foreign, plain HTTP for http. Each request is copied into a
 * Request, logged, routed and written back, and any exception becomes status 500.
 */
#include "server.hpp"

#include <exception>
#include <string>

namespace demo {
namespace {

// A missing header becomes nullopt, which the log writes as null.
std::optional<std::string> header(SoupMessageHeaders* headers, const char* name) {
    const char* value = soup_message_headers_get_one(headers, name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

Request read_request(SoupServerMessage* message, const char* path, Origin origin) {
    Request request;
    request.origin = origin;
    request.method = soup_server_message_get_method(message);
    // A null path from libsoup is routed as the empty string, which matches no route and gets a
    // 404 page.
    request.path = path != nullptr ? path : "";
    const char* query = g_uri_get_query(soup_server_message_get_uri(message));
    request.query = query != nullptr ? query : "";
    SoupMessageHeaders* headers = soup_server_message_get_request_headers(message);
    request.cookies = header(headers, "Cookie");
    // The body is flattened into one buffer and copied, so the Request owns its bytes.
    g_autoptr(GBytes) body =
        soup_message_body_flatten(soup_server_message_get_request_body(message));
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(body, &size));
    if (data != nullptr) {
        request.body.assign(data, size);
    }
    return request;
}

void write_response(SoupServerMessage* message, const Response& response) {
    soup_server_message_set_status(message, response.status, nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    for (const auto& [name, value] : response.headers) {
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    // Without a content type no body is set, which keeps 204 answers empty.
    if (!response.content_type.empty()) {
        soup_server_message_set_response(message, response.content_type.c_str(), SOUP_MEMORY_COPY,
                                         response.body.data(), response.body.size());
    }
}

void handle_request(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                    gpointer data) {
    // The request is logged before routing, so a request whose route throws still appears in the
    // log.
    try {
        // data is the per-origin Site given to soup_server_add_handler and owned by DemoServer.
        const auto& site = *static_cast<const DemoServer::Site*>(data);
        const Request request = read_request(message, path, site.origin);
        SoupMessageHeaders* headers = soup_server_message_get_request_headers(message);
        // User-Agent goes only to the log; route() never sees it.
        site.log->write(LoggedRequest{request.origin, request.method, request.path, request.query,
                                      header(headers, "User-Agent"), request.cookies,
                                      request.body});
        write_response(message, route(request, *site.config));
    } catch (const std::exception& error) {
        g_warning("request failed: %s", error.what());
        soup_server_message_set_status(message, SOUP_STATUS_INTERNAL_SERVER_ERROR, nullptr);
    } catch (...) {
        soup_server_message_set_status(message, SOUP_STATUS_INTERNAL_SERVER_ERROR, nullptr);
    }
}

shell::Result<GObjectPtr<SoupServer>> listen(std::uint16_t port, GTlsCertificate* certificate,
                                             DemoServer::Site& site) {
    // A server-header value ending in a space makes libsoup append its own product token after it.
    GObjectPtr<SoupServer> server(certificate != nullptr
                                      ? soup_server_new("server-header", "varnelo-demo ",
                                                        "tls-certificate", certificate, nullptr)
                                      : soup_server_new("server-header", "varnelo-demo ", nullptr));
    // A null path registers the handler for every path. &site stays valid because DemoServer lives
    // on the heap and cannot be copied.
    soup_server_add_handler(server.get(), nullptr, handle_request, &site, nullptr);
    // Neither IPV4_ONLY nor IPV6_ONLY: both 127.0.0.1 and ::1.
    const auto flags =
        certificate != nullptr ? SOUP_SERVER_LISTEN_HTTPS : SoupServerListenOptions{};
    g_autoptr(GError) error = nullptr;
    if (!soup_server_listen_local(server.get(), port, flags, &error)) {
        return shell::error(std::string("cannot listen on loopback port ") + std::to_string(port) +
                            " (" + origin_name(site.origin) + "): " + error->message);
    }
    return server;
}

}  // namespace

// sites_ point at this object's own config_, so the object must stay at one address; Key limits
// construction to start(), which allocates it with make_unique.
DemoServer::DemoServer(Key, SiteConfig config, RequestLog& log)
    : config_(std::move(config)),
      sites_{Site{Origin::service, &config_, &log}, Site{Origin::foreign, &config_, &log},
             Site{Origin::http, &config_, &log}} {}

// Only servers that were created are disconnected; slots left empty by a failed start() are
// skipped.
DemoServer::~DemoServer() {
    for (auto& server : servers_) {
        if (server) {
            soup_server_disconnect(server.get());
        }
    }
}

shell::Result<std::unique_ptr<DemoServer>> DemoServer::start(const Options& options,
                                                             RequestLog& log) {
    g_autoptr(GError) error = nullptr;
    g_autoptr(GTlsCertificate) certificate = g_tls_certificate_new_from_files(
        options.cert_file.c_str(), options.key_file.c_str(), &error);
    if (certificate == nullptr) {
        return shell::error("cannot load certificate " + options.cert_file + " with key " +
                            options.key_file + ": " + error->message);
    }

    SiteConfig config{options.service_port, options.foreign_port, options.http_port,
                      options.login_page};
    auto demo = std::make_unique<DemoServer>(Key{}, std::move(config), log);
    const std::array<std::uint16_t, 3> ports = {options.service_port, options.foreign_port,
                                                options.http_port};
    // The same certificate serves both HTTPS origins; nullptr makes listen() use plain HTTP for
    // the third.
    const std::array<GTlsCertificate*, 3> certificates = {certificate, certificate, nullptr};
    // ports, certificates and sites_ share one order: service, foreign, http.
    for (std::size_t i = 0; i < ports.size(); ++i) {
        auto server = listen(ports[i], certificates[i], demo->sites_[i]);
        if (!server) {
            // Returning the error destroys demo, and its destructor disconnects any servers
            // already listening.
            return server.error();
        }
        demo->servers_[i] = std::move(server).value();
    }
    return demo;
}

}  // namespace demo
