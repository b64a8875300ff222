// Feeds arbitrary page messages through the page bridge: decoding, the permission check and
// the window shell's own services, from documents of every kind. Every message must be
// answered exactly once, with a value or an error, and nothing may crash.
//
// The first byte picks the calling document and window; the rest is the message text.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "config/page_permissions.hpp"
#include "core/ipc_bridge.hpp"
#include "shell/app.hpp"

namespace {

class FuzzWindow final : public shell::Window {
  public:
    const std::string& label() const override { return label_; }
    shell::Status show() override { return shell::success(); }
    shell::Status hide() override { return shell::success(); }
    shell::Status unminimize() override { return shell::success(); }
    shell::Status set_focus() override { return shell::success(); }
    shell::Result<bool> is_fullscreen() override { return false; }
    shell::Status set_fullscreen(bool) override { return shell::success(); }
    shell::Status close() override { return shell::success(); }
    shell::Status eval_script(std::string_view) override { return shell::success(); }
    shell::Result<std::string> title() override { return title_; }
    shell::Status set_title(std::string_view title) override {
        title_ = std::string(title);
        return shell::success();
    }

  private:
    std::string label_ = "main";
    std::string title_ = "Varnelo";
};

class FuzzApp final : public shell::ShellApp {
  public:
    FuzzApp() {
        context_.config.identifier = "com.varnelo.desktop";
        shell::WindowSpec main;
        main.label = "main";
        context_.config.windows.push_back(main);
        context_.config.frontend_location = shell::Url::parse("https://varnelo.test/").value();
        context_.acl = varnelo::make_page_permissions();
        context_.info.name = "Varnelo";
    }
    shell::Window* window(std::string_view label) override {
        return label == "main" ? &window_ : nullptr;
    }
    void exit(int) override {}
    shell::Result<std::optional<shell::MenuBar>> set_app_menu(shell::MenuBar) override {
        return shell::Error{"no menus here"};
    }
    void add_menu_handler(shell::MenuHandler) override {}
    shell::Result<shell::TrayIcon*> add_tray_icon(shell::TrayIconSpec,
                                                  shell::TrayIconHandler) override {
        return shell::Error{"no tray here"};
    }
    const shell::AppContext& context() const override { return context_; }

  private:
    shell::AppContext context_;
    FuzzWindow window_;
};

struct Harness {
    FuzzApp app;
    std::vector<std::unique_ptr<shell::PageService>> services;
    shell::IpcBridge bridge{app, services, [](shell::CommandCall& call) {
                                if (call.name != "open_downloads_folder") {
                                    return false;
                                }
                                call.reply.resolve(nullptr);
                                return true;
                            }};
};

const char* const kDocuments[] = {
    "https://varnelo.test/invoices",
    "https://payzora.test/",
    "http://varnelo.test/",
    "about:blank",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness* harness = new Harness;  // lives for the whole run
    if (size == 0) {
        return 0;
    }
    const std::uint8_t selector = data[0];
    shell::PageMessage message;
    message.caller.window_label = (selector & 0x10) ? "other" : "main";
    message.caller.webview_label = message.caller.window_label;
    if ((selector & 0x0f) < 4) {
        message.caller.document = shell::Url::parse(kDocuments[selector & 0x03]).value();
    }
    message.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    int answers = 0;
    message.reply = shell::Reply([&answers](bool, const std::string&) { ++answers; });
    harness->bridge.dispatch(std::move(message));
    // The window services answer at once; nothing here answers later.
    if (answers != 1) {
        std::abort();
    }
    // Deliveries to listeners go to the window; keep the list from growing without end.
    harness->bridge.on_document_committed("main");
    return 0;
}
