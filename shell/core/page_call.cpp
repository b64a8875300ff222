/*
 * Decodes the JSON body a page posts into a PageCall, and splits full names into service and
 * operation. Decoding checks, in order, the byte size, the nesting depth during parsing, the
 * object shape and the "call" name. Each failure gives an error text that starts with "invalid
 * page call". split_operation_name returns views into its argument, so the caller must keep that
 * string alive.
 */
#include "core/page_call.hpp"

#include <algorithm>

namespace shell {
namespace {

// Thrown from the parser callback to stop parsing; its own type keeps it apart from the library's
// parse errors.
struct TooDeep {};

// Names come back in error texts; control characters have no place in them.
bool is_name_character(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes 0x00 to 0x1F and 0x7F are refused; bytes of multibyte UTF-8 (0x80 and up) pass.
    return byte >= 0x20 && byte != 0x7f;
}

}  // namespace

Result<PageCall> decode_page_call(std::string_view body) {
    // Checked before parsing, so an oversized body costs no parse at all.
    if (body.size() > kMaxPageMessageBytes) {
        return Error{"invalid page call: the message is larger than " +
                     std::to_string(kMaxPageMessageBytes) + " bytes"};
    }
    nlohmann::json message;
    try {
        // Deep nesting is refused while parsing, before anything recursive touches it.
        message =
            nlohmann::json::parse(body.begin(), body.end(),
                                  [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
                                      if (depth > kMaxArgumentDepth) {
                                          throw TooDeep{};
                                      }
                                      return true;
                                  });
    } catch (const TooDeep&) {
        return Error{"invalid page call: the arguments are nested more than " +
                     std::to_string(kMaxArgumentDepth) + " levels deep"};
    } catch (const nlohmann::json::exception&) {
        return Error{"invalid page call: the message is not JSON"};
    }
    if (!message.is_object()) {
        return Error{"invalid page call: the message is not a JSON object"};
    }
    auto name = message.find("call");
    if (name == message.end() || !name->is_string()) {
        return Error{"invalid page call: \"call\" must name a command or operation"};
    }
    const std::string& text = name->get_ref<const std::string&>();
    if (text.empty() || text.size() > kMaxCallNameBytes ||
        !std::all_of(text.begin(), text.end(), is_name_character)) {
        return Error{"invalid page call: \"call\" is not a command or operation name"};
    }
    PageCall call;
    call.name = text;
    if (auto args = message.find("args"); args != message.end()) {
        // When "args" is absent, args stays a default json value, which is null.
        call.args = std::move(*args);
    }
    return call;
}

std::optional<OperationName> split_operation_name(std::string_view name) {
    // Only the first dot splits: "a.b.c" gives service "a" and operation "b.c".
    const auto dot = name.find('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    return OperationName{name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace shell
