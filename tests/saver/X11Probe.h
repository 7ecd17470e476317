#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

// The test's own connection to the X server, apart from Qt's: it sees what other processes
// put on the screen, reads the pixels shown, and gives input through XTest as a person would.
class X11Probe {
public:
    X11Probe(); // connects to $DISPLAY
    ~X11Probe();
    X11Probe(const X11Probe&) = delete;
    X11Probe& operator=(const X11Probe&) = delete;

    // Empty when the connection works; otherwise why it does not.
    QString problem() const { return problem_; }

    std::uint32_t root() const { return root_; }
    QSize screenSize() const { return screenSize_; }

    struct TopLevel {
        std::uint32_t id = 0;
        QRect geometry; // in root coordinates
        bool viewable = false;
        QString name;     // _NET_WM_NAME, else WM_NAME
        QString iconName; // _NET_WM_ICON_NAME, else WM_ICON_NAME: the name the desktop shows for the program
    };
    // The children of the root window whose _NET_WM_PID is `pid`, bottom to top.
    QList<TopLevel> topLevelsOf(qint64 pid) const;

    // The colours `window` shows at the given points of its own area; empty when the
    // window is gone or a point lies outside it.
    std::optional<QList<QRgb>> colours(std::uint32_t window, const QList<QPoint>& points) const;

    // A mapped top-level window of the test, filled with `background`.
    std::uint32_t createWindow(const QRect& geometry, QRgb background);
    void destroyWindow(std::uint32_t window);
    void resizeWindow(std::uint32_t window, QSize size);
    // The children of `window`, bottom to top, with their geometry in `window`.
    QList<TopLevel> childrenOf(std::uint32_t window) const;

    // Gives `window` the keyboard, as a window manager does with a new window.
    void focus(std::uint32_t window);

    // XTest input. Every call waits until the server has taken the input.
    bool pressKey(std::uint32_t keysym);    // press and release
    void movePointer(QPoint rootPosition);
    void click(QPoint rootPosition);        // first button
    std::optional<QPoint> pointer() const;  // in root coordinates

private:
    std::uint8_t keycodeOf(std::uint32_t keysym) const;
    void sync() const;
    QString windowName(std::uint32_t window) const;
    QString iconName(std::uint32_t window) const;
    QString textProperty(std::uint32_t window, const char* utf8Name, std::uint32_t latin1Property) const;
    std::optional<std::uint32_t> cardinalProperty(std::uint32_t window, std::uint32_t atom) const;
    std::uint32_t atom(const char* name) const;
    QRgb toRgb(std::uint32_t pixel) const;

    xcb_connection_t* connection_ = nullptr;
    QString problem_;
    std::uint32_t root_ = 0;
    QSize screenSize_;
    std::uint32_t redMask_ = 0, greenMask_ = 0, blueMask_ = 0;
    bool msbFirst_ = false;
    int bitsPerPixel_ = 0;
};
