#include "shell/url.hpp"

namespace shell {

int default_port_for_scheme(std::string_view scheme) {
    if (scheme == "https" || scheme == "wss") {
        return 443;
    }
    if (scheme == "http" || scheme == "ws") {
        return 80;
    }
    if (scheme == "ftp") {
        return 21;
    }
    return -1;
}

int Url::effective_port() const {
    return port ? *port : default_port_for_scheme(scheme);
}

bool Url::same_origin(const Url& other) const {
    return scheme == other.scheme && host == other.host &&
           effective_port() == other.effective_port();
}

}  // namespace shell
