#pragma once
// Reading a service call's arguments: an object of named values, checked for type.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/result.hpp"

namespace shell {

// The named text argument; an error naming the operation and the argument otherwise.
Result<std::string> text_argument(const nlohmann::json& args, std::string_view operation,
                                  const char* key);
// Like text_argument, but absent or null reads as nothing.
Result<std::optional<std::string>> optional_text_argument(const nlohmann::json& args,
                                                          std::string_view operation,
                                                          const char* key);
Result<double> number_argument(const nlohmann::json& args, std::string_view operation,
                               const char* key);

}  // namespace shell
