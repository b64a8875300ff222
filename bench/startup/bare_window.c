/* The floor for start-up figures: a bare GTK window with one WebKitGTK web view loading a
 * page, with the settings the shell also uses (user agent, no GL, pinned local certificate)
 * and nothing else.
 *   bare-window URL HOST CERT.pem */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        g_printerr("usage: %s URL HOST CERT.pem\n", argv[0]);
        return 2;
    }
    gtk_init(&argc, &argv);

    WebKitWebContext* context = webkit_web_context_new();
    GError* error = NULL;
    GTlsCertificate* cert = g_tls_certificate_new_from_file(argv[3], &error);
    if (!cert) {
        g_printerr("%s\n", error->message);
        return 1;
    }
    webkit_web_context_allow_tls_certificate_for_host(context, cert, argv[2]);

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_user_agent(settings, "Varnelo-Desktop/1.0");
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1400, 900);
    GtkWidget* view = GTK_WIDGET(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, NULL));
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
