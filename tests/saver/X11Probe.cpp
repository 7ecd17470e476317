/*
 * Opens its own XCB connection to the display and, in the constructor, stores the root window,
 * screen size, byte order, bits per pixel and colour masks for later queries and XTest input. If
 * the connection or the screen is unusable, the constructor sets problem_ and stops early, so
 * later fields can stay zero; callers check problem() before anything else. Replies are read
 * through take, which waits for them and frees any error, so a failed request shows up as a null
 * reply. Methods that send only requests without replies end with sync, so the server has handled
 * them before the method returns. colours and createWindow convert between server pixels and QRgb
 * using the stored masks.
 */
#include "X11Probe.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <bit>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace {

// XCB allocates replies with malloc and leaves freeing them to the caller, so they are released
// with free.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Owns one XCB reply so it is freed on every return path; a null pointer stands for a failed
// request.
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// The reply to a request; an error reply is dropped here rather than left in the event queue.
template <typename ReplyFunction, typename Cookie>
auto take(xcb_connection_t* connection, ReplyFunction replyFunction, Cookie cookie)
{
    // Passing an error pointer makes XCB hand the error here instead of putting it in the event
    // queue; free of a null pointer does nothing, so this is correct whether or not an error came.
    xcb_generic_error_t* error = nullptr;
    auto* reply = replyFunction(connection, cookie, &error);
    std::free(error);
    // The reply type is deduced from the reply function, so one helper serves every request kind.
    return Reply<std::remove_pointer_t<decltype(reply)>>(reply);
}

// Walks each allowed depth and each visual within it, returning the first visual whose id matches,
// or null when none does.
const xcb_visualtype_t* findVisual(const xcb_screen_t* screen, xcb_visualid_t id)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == id)
                return visuals.data;
    return nullptr;
}

// Pixels in image data take the format's bits_per_pixel, which can exceed the depth (a 24-deep
// screen may use 32 bits). Returns 0 when no format matches, which the constructor rejects.
int bitsPerPixelOfDepth(const xcb_setup_t* setup, std::uint8_t depth)
{
    const xcb_format_t* formats = xcb_setup_pixmap_formats(setup);
    for (int i = 0; i < xcb_setup_pixmap_formats_length(setup); ++i)
        if (formats[i].depth == depth)
            return formats[i].bits_per_pixel;
    return 0;
}

// One channel of a pixel as 0..255.
int channel(std::uint32_t pixel, std::uint32_t mask)
{
    // A zero mask would give a shift of 32 and a zero divisor.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t maximum = mask >> shift;
    // Scales the field to 0..255: for mask 0xF800 the shift is 11 and maximum is 31, so a field of
    // 31 gives 255 and 16 gives 16*255/31 = 131.
    return int(((pixel & mask) >> shift) * 255 / maximum);
}

// Inverse of channel: with mask 0xF800, 255 gives 31 << 11 and 131 gives 131*31/255 = 15, so a
// round trip can come back one step lower.
std::uint32_t toChannel(int value, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t maximum = mask >> shift;
    return (std::uint32_t(value) * maximum / 255) << shift;
}

} // namespace

X11Probe::X11Probe()
{
    // A null display name makes xcb_connect use DISPLAY and write the preferred screen number
    // here.
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns a connection object even on failure, so the error is checked on that
    // object and the destructor still disconnects it.
    if (xcb_connection_has_error(connection_)) {
        problem_ = QStringLiteral("cannot connect to the X server named by DISPLAY");
        return;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    auto screens = xcb_setup_roots_iterator(setup);
    // Steps the roots iterator forward screenNumber times to reach the preferred screen.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;
    root_ = screen->root;
    screenSize_ = QSize(screen->width_in_pixels, screen->height_in_pixels);
    // Decides in colours which end of the returned image bytes holds the most significant byte.
    msbFirst_ = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    bitsPerPixel_ = bitsPerPixelOfDepth(setup, screen->root_depth);
    const xcb_visualtype_t* visual = findVisual(screen, screen->root_visual);
    // Only TrueColor visuals with 24 or 32 bits per pixel pass, because colours reads whole bytes
    // per pixel and toRgb decodes channels through fixed masks.
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || (bitsPerPixel_ != 24 && bitsPerPixel_ != 32)) {
        problem_ = QStringLiteral("the screen is not a true-colour screen of 24 or 32 bits per pixel");
        return;
    }
    redMask_ = visual->red_mask;
    greenMask_ = visual->green_mask;
    blueMask_ = visual->blue_mask;
    // XTest is checked last, so when it is absent every other field is already set and only
    // problem_ marks the probe as unusable.
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection_, &xcb_test_id);
    if (!xtest || !xtest->present)
        problem_ = QStringLiteral("the X server has no XTest extension");
}

// Disconnecting also frees the connection object, including one that failed to connect.
X11Probe::~X11Probe()
{
    if (connection_)
        xcb_disconnect(connection_);
}

// GetInputFocus has a reply and the server handles requests in order, so once its reply arrives
// every earlier request on this connection has been processed.
void X11Probe::sync() const
{
    take(connection_, xcb_get_input_focus_reply, xcb_get_input_focus(connection_));
}

std::uint32_t X11Probe::atom(const char* name) const
{
    // only_if_exists is 0, so the server creates a missing atom; XCB_ATOM_NONE comes back only
    // when the request fails.
    const auto reply =
        take(connection_, xcb_intern_atom_reply, xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name));
    return reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
}

// Reads one 32-bit CARDINAL item at offset 0; a missing property, another type or an empty value
// leaves fewer than 4 bytes and gives nullopt.
std::optional<std::uint32_t> X11Probe::cardinalProperty(std::uint32_t window, std::uint32_t property) const
{
    const auto reply = take(connection_, xcb_get_property_reply,
                            xcb_get_property(connection_, 0, window, property, XCB_ATOM_CARDINAL, 0, 1));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

QString X11Probe::windowName(std::uint32_t window) const { return textProperty(window, "_NET_WM_NAME", XCB_ATOM_WM_NAME); }

QString X11Probe::iconName(std::uint32_t window) const
{
    return textProperty(window, "_NET_WM_ICON_NAME", XCB_ATOM_WM_ICON_NAME);
}

// The UTF-8 property is tried first and the Latin-1 one second; an empty string comes back when
// neither exists.
QString X11Probe::textProperty(std::uint32_t window, const char* utf8Name, std::uint32_t latin1Property) const
{
    const auto read = [&](std::uint32_t property) -> std::optional<QByteArray> {
        // Length is counted in 32-bit units, so at most 4096 bytes of any type are read; a type of
        // None means the property is absent.
        const auto reply = take(connection_, xcb_get_property_reply,
                                xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024));
        if (!reply || reply->type == XCB_ATOM_NONE)
            return std::nullopt;
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    };
    if (const auto utf8 = read(atom(utf8Name)))
        return QString::fromUtf8(*utf8);
    if (const auto latin1 = read(latin1Property))
        return QString::fromLatin1(*latin1);
    return {};
}

QList<X11Probe::TopLevel> X11Probe::topLevelsOf(qint64 pid) const
{
    // Children without the property give nullopt and never equal the wanted pid, which is cut to
    // 32 bits for the comparison.
    const std::uint32_t pidAtom = atom("_NET_WM_PID");
    QList<TopLevel> found;
    for (const TopLevel& window : childrenOf(root_))
        if (cardinalProperty(window.id, pidAtom) == std::optional<std::uint32_t>(std::uint32_t(pid)))
            found << window;
    return found;
}

QList<X11Probe::TopLevel> X11Probe::childrenOf(std::uint32_t parent) const
{
    QList<TopLevel> found;
    // The server lists children in stacking order, bottom first, which the returned list keeps.
    const auto tree = take(connection_, xcb_query_tree_reply, xcb_query_tree(connection_, parent));
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t window = children[i];
        // Both requests go out before either reply is awaited, so their round trips overlap.
        const auto attributesCookie = xcb_get_window_attributes(connection_, window);
        const auto geometryCookie = xcb_get_geometry(connection_, window);
        const auto attributes = take(connection_, xcb_get_window_attributes_reply, attributesCookie);
        const auto geometry = take(connection_, xcb_get_geometry_reply, geometryCookie);
        if (!attributes || !geometry)
            continue; // gone meanwhile
        // Geometry is relative to the parent, so for children of the root it is in root
        // coordinates.
        found << TopLevel{window, QRect(geometry->x, geometry->y, geometry->width, geometry->height),
                          attributes->map_state == XCB_MAP_STATE_VIEWABLE, windowName(window), iconName(window)};
    }
    return found;
}

QRgb X11Probe::toRgb(std::uint32_t pixel) const
{
    return qRgb(channel(pixel, redMask_), channel(pixel, greenMask_), channel(pixel, blueMask_));
}

std::optional<QList<QRgb>> X11Probe::colours(std::uint32_t window, const QList<QPoint>& points) const
{
    const auto geometry = take(connection_, xcb_get_geometry_reply, xcb_get_geometry(connection_, window));
    if (!geometry)
        return std::nullopt;
    // Points are in the window's own coordinates, so they are checked against a rectangle at 0,0
    // rather than the window's position.
    const QRect area(0, 0, geometry->width, geometry->height);
    QList<xcb_get_image_cookie_t> cookies;
    for (const QPoint& point : points) {
        if (!area.contains(point))
            return std::nullopt;
        // One 1x1 ZPixmap image per point, all sent before any reply is read; the plane mask ~0u
        // asks for every plane.
        cookies << xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, std::int16_t(point.x()),
                                 std::int16_t(point.y()), 1, 1, ~0u);
    }
    QList<QRgb> shown;
    bool complete = true;
    for (const xcb_get_image_cookie_t cookie : cookies) {
        const auto image = take(connection_, xcb_get_image_reply, cookie);
        const int bytes = bitsPerPixel_ / 8;
        if (!image || xcb_get_image_data_length(image.get()) < bytes) {
            complete = false; // every reply is still taken, or it would wait in the queue
            continue;
        }
        const std::uint8_t* data = xcb_get_image_data(image.get());
        std::uint32_t pixel = 0;
        for (int i = 0; i < bytes; ++i)
            pixel |= std::uint32_t(data[msbFirst_ ? bytes - 1 - i : i]) << (8 * i);
        shown << toRgb(pixel);
    }
    if (!complete)
        return std::nullopt;
    return shown;
}

std::uint32_t X11Probe::createWindow(const QRect& geometry, QRgb background)
{
    const xcb_window_t window = xcb_generate_id(connection_);
    // Builds the server pixel from the QRgb channels with the screen's masks, the reverse of
    // toRgb.
    const std::uint32_t pixel = toChannel(qRed(background), redMask_) | toChannel(qGreen(background), greenMask_) |
                                toChannel(qBlue(background), blueMask_);
    // Border width 0, depth and visual copied from the root, and only a background pixel set, so
    // the server fills the window without the test drawing anything.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, std::int16_t(geometry.x()),
                      std::int16_t(geometry.y()), std::uint16_t(geometry.width()), std::uint16_t(geometry.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &pixel);
    xcb_map_window(connection_, window);
    // Returns once the server has processed both the creation and the mapping.
    sync();
    return window;
}

void X11Probe::destroyWindow(std::uint32_t window)
{
    xcb_destroy_window(connection_, window);
    sync();
}

void X11Probe::resizeWindow(std::uint32_t window, QSize size)
{
    const std::uint32_t values[] = {std::uint32_t(size.width()), std::uint32_t(size.height())};
    // The values follow the order of the mask bits, width before height.
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    sync();
}

void X11Probe::focus(std::uint32_t window)
{
    // With POINTER_ROOT as revert mode, focus returns to the pointer root if the window stops
    // being viewable.
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    sync();
}

std::uint8_t X11Probe::keycodeOf(std::uint32_t keysym) const
{
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    // Asks for the keysyms of every keycode from min_keycode to max_keycode.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto mapping = take(connection_, xcb_get_keyboard_mapping_reply,
                              xcb_get_keyboard_mapping(connection_, setup->min_keycode, std::uint8_t(count)));
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    // Only the first keysym of each keycode is compared: with 2 keysyms per keycode, keycode
    // min_keycode + i starts at index 2*i. Keycodes are never below 8, so 0 means not found.
    for (int i = 0; i < count; ++i)
        if (keysyms[i * perKeycode] == keysym)
            return std::uint8_t(setup->min_keycode + i);
    return 0;
}

bool X11Probe::pressKey(std::uint32_t keysym)
{
    // False means no keycode has the keysym in its first column, and nothing is sent.
    const std::uint8_t keycode = keycodeOf(keysym);
    if (keycode == 0)
        return false;
    xcb_test_fake_input(connection_, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
    return true;
}

void X11Probe::movePointer(QPoint rootPosition)
{
    // Detail 0 makes the motion absolute, relative to root_, so the pointer moves straight to
    // rootPosition.
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, std::int16_t(rootPosition.x()),
                        std::int16_t(rootPosition.y()), 0);
    sync();
}

void X11Probe::click(QPoint rootPosition)
{
    // Moving first makes the button events happen at rootPosition, since the button events carry
    // no position of their own.
    movePointer(rootPosition);
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

std::optional<QPoint> X11Probe::pointer() const
{
    // Asked relative to root_, so root_x and root_y are in root coordinates.
    const auto reply = take(connection_, xcb_query_pointer_reply, xcb_query_pointer(connection_, root_));
    if (!reply)
        return std::nullopt;
    return QPoint(reply->root_x, reply->root_y);
}
