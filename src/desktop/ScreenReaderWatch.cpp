#include "desktop/ScreenReaderWatch.h"

#include <gio/gio.h>

#include "engine/platform/SessionBus.h"

// Outlives the watch while the proxy is still being made: the completion frees it then.
struct ScreenReaderProbe
{
    GCancellable* cancel = g_cancellable_new();
    GDBusConnection* bus = nullptr;
    GDBusProxy* status = nullptr;
    bool pending = true;
    bool orphaned = false;

    ~ScreenReaderProbe()
    {
        if (status)
            g_object_unref(status);
        if (bus)
            g_object_unref(bus);
        g_object_unref(cancel);
    }
};

namespace
{
void OnStatusProxyReady(GObject*, GAsyncResult* result, gpointer data)
{
    auto* probe = static_cast<ScreenReaderProbe*>(data);
    probe->pending = false;
    // Without the accessibility launcher this fails, and no screen reader is taken to be on.
    probe->status = g_dbus_proxy_new_finish(result, nullptr);
    if (probe->orphaned)
        delete probe;
}

void OnBusReady(GObject*, GAsyncResult* result, gpointer data)
{
    auto* probe = static_cast<ScreenReaderProbe*>(data);
    probe->bus = g_dbus_connection_new_for_address_finish(result, nullptr);
    if (!probe->bus || probe->orphaned)
    {
        probe->pending = false;
        if (probe->orphaned)
            delete probe;
        return;
    }
    // The proxy loads the properties once the launcher answers, and reloads them when the
    // launcher comes or goes, and follows their change signals.
    g_dbus_proxy_new(probe->bus, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START, nullptr, "org.a11y.Bus",
                     "/org/a11y/bus", "org.a11y.Status", probe->cancel, OnStatusProxyReady, probe);
}
}

ScreenReaderWatch::~ScreenReaderWatch()
{
    if (!m_probe)
        return;
    g_cancellable_cancel(m_probe->cancel);
    if (m_probe->pending)
        m_probe->orphaned = true;
    else
        delete m_probe;
}

void ScreenReaderWatch::Start()
{
    if (m_probe)
        return;
    // Only a bus that is there: asking the toolkit for "the session bus" without one has it
    // start a bus daemon (dbus-launch --autolaunch), at every start, for nothing.
    const std::string address = FindSessionBusAddress();
    if (address.empty())
        return;
    m_probe = new ScreenReaderProbe;
    g_dbus_connection_new_for_address(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, m_probe->cancel, OnBusReady, m_probe);
}

bool ScreenReaderWatch::IsScreenReaderOn() const
{
    if (!m_probe || !m_probe->status)
        return false;
    GVariant* enabled = g_dbus_proxy_get_cached_property(m_probe->status, "ScreenReaderEnabled");
    if (!enabled)
        return false;
    const bool on = g_variant_is_of_type(enabled, G_VARIANT_TYPE_BOOLEAN) &&
                    g_variant_get_boolean(enabled);
    g_variant_unref(enabled);
    return on;
}
