#pragma once
// Page access permissions: which service operations a document may call.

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

struct Acl {
    // full operation name -> entries
    std::map<std::string, std::vector<AclEntry>, std::less<>> allowed;
    std::map<std::string, std::vector<AclEntry>, std::less<>> denied;
};

}  // namespace shell
