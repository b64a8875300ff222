#pragma once
// Page access permissions: which service operations a document may call.
//
// An operation's full name is the service name, a dot and the operation name
// ("window.set_title"); the same form is used by pages, tables and error texts.

#include <map>
#include <string>
#include <vector>

namespace shell {

struct AclEntry {
    bool local_documents = true;  // the shell's own pages; remote address patterns below
    std::vector<std::string> remote_urls;
    std::vector<std::string> window_patterns;
    std::vector<std::string> webview_patterns;
};

// One permission of a service's catalogue: either a set of operations it allows (or denies),
// or a named set made of other permissions.
struct Permission {
    std::vector<std::string> allow;     // full operation names
    std::vector<std::string> deny;      // full operation names
    std::vector<std::string> includes;  // other permission identifiers
};

struct Acl {
    // full operation name -> entries
    std::map<std::string, std::vector<AclEntry>, std::less<>> allowed;
    std::map<std::string, std::vector<AclEntry>, std::less<>> denied;
    // Every permission the services define, by identifier ("core:window:allow-close"). Only
    // needed to resolve permissions granted while the program runs; the tables above are the
    // resolved grant and decide every check.
    std::map<std::string, Permission, std::less<>> catalogue;
};

}  // namespace shell
