/*
 * Reads typed arguments from a service call's JSON arguments. A reader looks up the key only when
 * args is an object, so non-object args, including null, read as if every argument were missing. A
 * wrong type gives "<operation>: argument '<key>' must be <expected>".
 */
#include "core/service_args.hpp"

namespace shell {
namespace {

Error argument_error(std::string_view operation, const char* key, const char* expected) {
    return Error{std::string(operation) + ": argument '" + key + "' must be " + expected};
}

const nlohmann::json* find_argument(const nlohmann::json& args, const char* key) {
    if (!args.is_object()) {
        return nullptr;
    }
    auto it = args.find(key);
    return it == args.end() ? nullptr : &*it;
}

}  // namespace

Result<std::string> text_argument(const nlohmann::json& args, std::string_view operation,
                                  const char* key) {
    const nlohmann::json* value = find_argument(args, key);
    if (!value || !value->is_string()) {
        return argument_error(operation, key, "a string");
    }
    return value->get<std::string>();
}

Result<std::optional<std::string>> optional_text_argument(const nlohmann::json& args,
                                                          std::string_view operation,
                                                          const char* key) {
    const nlohmann::json* value = find_argument(args, key);
    // A present null is accepted the same way as an absent key.
    if (!value || value->is_null()) {
        return std::optional<std::string>{};
    }
    if (!value->is_string()) {
        return argument_error(operation, key, "a string or null");
    }
    return std::optional<std::string>{value->get<std::string>()};
}

Result<double> number_argument(const nlohmann::json& args, std::string_view operation,
                               const char* key) {
    const nlohmann::json* value = find_argument(args, key);
    // Integer and floating-point values both pass and are read as double.
    if (!value || !value->is_number()) {
        return argument_error(operation, key, "a number");
    }
    return value->get<double>();
}

}  // namespace shell
