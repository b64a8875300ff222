#pragma once
// The message a page posts for one call, and how it is read.
//
// A page call is one JSON object: {"call": NAME, "args": VALUE}. NAME is either an
// application command ("open_downloads_folder") or a service operation's full name
// ("service.operation"); "args" may be left out and then reads as null.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/result.hpp"

namespace shell {

inline constexpr std::size_t kMaxPageMessageBytes = 1024 * 1024;
inline constexpr std::size_t kMaxCallNameBytes = 128;
inline constexpr int kMaxArgumentDepth = 64;

struct PageCall {
    std::string name;
    nlohmann::json args;
};

Result<PageCall> decode_page_call(std::string_view body);

struct OperationName {
    std::string_view service;
    std::string_view operation;
};

// The service and operation of a full name, or nothing for an application command's name.
std::optional<OperationName> split_operation_name(std::string_view name);

}  // namespace shell
