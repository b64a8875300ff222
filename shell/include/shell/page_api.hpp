#pragma once
// The page-global API object every top-level document of a window finds at document start,
// and the two DOM events that carry its calls to the platform's relay and back.
//
//   VarneloDesktop.invoke(name, args)   -> Promise of the JSON answer; rejects with an Error
//                                          whose message is the shell's error text
//   VarneloDesktop.listen(event, fn)    -> Promise of a function that stops listening
//   VarneloDesktop.emit(event, payload), VarneloDesktop.emitTo(label, event, payload)
//
// A call goes out as a cancelable CustomEvent named kCallEvent whose detail is
// "<id>:<message>", the message being a page call as decode_page_call reads it. The relay
// cancels the event to say it took the call, and answers with a kAnswerEvent whose detail is
// "<id>:v<JSON text>" or "<id>:e<error text>". Only strings cross between the page and the
// relay.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace shell {

inline constexpr std::string_view kPageApiName = "VarneloDesktop";
inline constexpr std::string_view kCallEvent = "varnelo-desktop-call";
inline constexpr std::string_view kAnswerEvent = "varnelo-desktop-answer";

// The script that defines the API object; first of the page-global scripts.
std::string_view page_api_script();

// A script that hands one event to a page's listener with this id.
std::string event_delivery_script(long long listener_id, std::string_view event,
                                  const nlohmann::json& payload);

}  // namespace shell
