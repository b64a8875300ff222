/*
 * Implements the bridge that turns each page message into exactly one answer. dispatch decodes the
 * body and sends names with a dot to dispatch_operation and the rest to dispatch_command. Both
 * paths check the caller's origin first, and operations are also checked against the access list.
 * Application services are searched before the built-in ones, so an application service with a
 * built-in's name shadows it. The bridge owns the event hub that the built-in app and event
 * services share, and it forwards window events and document commits to that hub.
 */
#include "core/ipc_bridge.hpp"

#include "core/access_check.hpp"
#include "core/page_call.hpp"

namespace shell {

IpcBridge::IpcBridge(ShellApp& app, std::vector<std::unique_ptr<PageService>>& services,
                     CommandTable commands, BundleTypeReader bundle_type)
    : app_(app), services_(services), commands_(std::move(commands)) {
    // The app and event services both keep a reference to events_, which the header declares
    // before builtins_.
    builtins_.push_back(make_app_service(events_, std::move(bundle_type)));
    builtins_.push_back(make_event_service(events_));
    builtins_.push_back(make_path_service());
    builtins_.push_back(make_webview_service());
    builtins_.push_back(make_window_service());
}

void IpcBridge::dispatch(PageMessage message) {
    auto call = decode_page_call(message.body);
    if (!call) {
        message.reply.reject(call.error().message);
        return;
    }
    // The operation name's views point into this copy, which outlives the dispatch.
    const std::string name = call->name;
    // "event.listen" splits into service "event" and operation "listen"; "open_downloads_folder"
    // has no dot and goes to the command table.
    if (auto operation = split_operation_name(name)) {
        dispatch_operation(*operation, std::move(call).value(), std::move(message.caller),
                           std::move(message.reply));
    } else {
        dispatch_command(std::move(call).value(), std::move(message.caller),
                         std::move(message.reply));
    }
}

void IpcBridge::dispatch_command(PageCall call, Caller caller, Reply reply) {
    // Application commands define no permissions of their own; they are kept to the
    // service's pages all the same, so that a foreign document cannot start programs.
    if (origin_kind(caller.document, app_.context().config.frontend_location) != OriginKind::Own) {
        reply.reject(not_allowed_message(call.name));
        return;
    }
    CommandCall command{call.name, std::move(call.args), std::move(caller), std::move(reply)};
    // An empty command table counts as not handled, so the call is rejected as not found.
    const bool handled = commands_ && commands_(command);
    if (!handled) {
        command.reply.reject("Command " + command.name + " not found");
    }
}

void IpcBridge::dispatch_operation(const OperationName& name, PageCall call, Caller caller,
                                   Reply reply) {
    const OriginKind origin = origin_kind(caller.document, app_.context().config.frontend_location);
    // The check uses the full name, for example "event.emit", together with both labels of the
    // caller.
    if (!check_access(app_.context().acl, call.name, caller.window_label, caller.webview_label,
                      origin)) {
        reply.reject(not_allowed_message(call.name));
        return;
    }
    PageService* service = find_service(name.service);
    // The operation is copied into a string because the views in name point into the local copy in
    // dispatch.
    ServiceCall service_call{std::string(name.operation), std::move(call.args), std::move(caller),
                             std::move(reply)};
    // A missing service and a service that declines the operation get the same answer, which names
    // only the operation.
    if (!service || !service->handle(app_, service_call)) {
        service_call.reply.reject("Command " + service_call.operation + " not found");
    }
}

// The first service whose name matches wins.
PageService* IpcBridge::find_service(std::string_view name) const {
    for (const auto& service : services_) {
        if (service->name() == name) {
            return service.get();
        }
    }
    for (const auto& service : builtins_) {
        if (service->name() == name) {
            return service.get();
        }
    }
    return nullptr;
}

void IpcBridge::on_window_event(const std::string& label, const std::string& event,
                                const nlohmann::json& payload) {
    // A window's events go to the pages shown in that window.
    events_.emit(app_, event, payload, label);
}

void IpcBridge::on_document_committed(const std::string& webview_label) {
    // Listener ids handed to the old document are dropped, so later events are not delivered into
    // the new one.
    events_.forget(webview_label);
}

}  // namespace shell
