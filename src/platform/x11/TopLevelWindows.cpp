/*
 * Searches X11 windows for an exact title by walking the window tree with xcb requests on Qt's
 * connection. Each candidate's title comes from _NET_WM_NAME as UTF-8 when the window has it, and
 * otherwise from WM_NAME as Latin-1. Every tree query and property read waits for its reply, so a
 * search costs round trips in proportion to the windows visited.
 */
#include "platform/x11/TopLevelWindows.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include "platform/x11/XcbConnection.h"

namespace platform {

namespace {

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    // only_if_exists is set: an atom the server has never had comes back as XCB_ATOM_NONE rather
    // than being created.
    const auto cookie = xcb_intern_atom(connection, 1, static_cast<uint16_t>(qstrlen(name)), name);
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<xcb_window_t> childrenOf(xcb_connection_t* connection, xcb_window_t window)
{
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    // A failed query, such as one for a window already destroyed, reads as no children.
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

struct TitleAtoms {
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
};

QString titleOf(xcb_connection_t* connection, xcb_window_t window, const TitleAtoms& atoms)
{
    auto read = [&](xcb_atom_t property, xcb_atom_t type) -> std::optional<QByteArray> {
        // Lets a missing _NET_WM_NAME or UTF8_STRING atom skip straight to WM_NAME.
        if (property == XCB_ATOM_NONE)
            return std::nullopt;
        // Reads at most 1024 32-bit units, so titles past 4096 bytes are cut; the property is not
        // deleted.
        const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, 1024);
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
        if (!reply || reply->type == XCB_ATOM_NONE)
            return std::nullopt;
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    };
    if (const auto utf8 = read(atoms.netWmName, atoms.utf8String))
        return QString::fromUtf8(*utf8);
    if (const auto latin1 = read(XCB_ATOM_WM_NAME, XCB_ATOM_STRING))
        return QString::fromLatin1(*latin1);
    return {};
}

} // namespace

bool topLevelWindowTitled(const QString& title)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return false;
    // Only the first screen's root is searched.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return false;
    const TitleAtoms atoms{atomNamed(connection, "_NET_WM_NAME"), atomNamed(connection, "UTF8_STRING")};
    for (xcb_window_t topLevel : childrenOf(connection, screen->root)) {
        if (titleOf(connection, topLevel, atoms) == title)
            return true;
        // Under a reparenting window manager the client window sits one level down, inside the
        // frame.
        for (xcb_window_t client : childrenOf(connection, topLevel))
            if (titleOf(connection, client, atoms) == title)
                return true;
    }
    return false;
}

bool childWindowTitled(quintptr parent, const QString& title)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return false;
    const TitleAtoms atoms{atomNamed(connection, "_NET_WM_NAME"), atomNamed(connection, "UTF8_STRING")};
    // Only direct children are checked, not their descendants.
    for (xcb_window_t child : childrenOf(connection, xcb_window_t(parent)))
        if (titleOf(connection, child, atoms) == title)
            return true;
    return false;
}

} // namespace platform
