/*
 * Runs the built 3D engine under a private Xvfb server and inspects what it draws. SetUp finds
 * Xvfb or skips, lets it choose a free display, exports DISPLAY, creates an X11Probe, and writes
 * run settings and three magenta pictures into the working folder. start() then launches the
 * engine on that display in that folder, with an optional frozen scene time. Tests wait for a
 * viewable top-level window named "Started", grab the screen through xcb and compare frames with
 * the free helpers. TearDown stops the engine before dropping the probe and the server.
 */
#include "EngineFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>

namespace {

void pause(int ms) { QThread::msleep(ms); }

} // namespace

void EngineFixture::SetUp()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        skipped = true;
        // GTEST_SKIP returns from SetUp. `skipped` records this for tests that check it.
        GTEST_SKIP() << "Xvfb is not installed";
    }
    // -displayfd: the server picks a free display and writes its number on standard output.
    server_.start(xvfb, {"-displayfd", "1", "-screen", "0", QStringLiteral("%1x%2x24").arg(kScreen.width()).arg(kScreen.height()),
                         "-noreset", "-nolisten", "tcp"});
    ASSERT_TRUE(server_.waitForStarted(5000));
    QElapsedTimer clock;
    clock.start();
    // Waits up to 10 s, in 200 ms steps, for the display number line.
    while (!server_.canReadLine() && clock.elapsed() < 10000)
        server_.waitForReadyRead(200);
    const QByteArray number = server_.readLine().trimmed();
    ASSERT_FALSE(number.isEmpty()) << "Xvfb gave no display number";
    display_ = ":" + number;
    // DISPLAY is set in this process before the probe is created, and start() also passes it to
    // the engine.
    qputenv("DISPLAY", display_);
    probe_ = std::make_unique<X11Probe>();
    ASSERT_TRUE(probe_->problem().isEmpty()) << probe_->problem().toStdString();
    ASSERT_TRUE(QDir(folder.path()).mkpath("temp_photos"));
    writeSettings(settings);
    writePictures(3, QColor(255, 0, 255));
}

void EngineFixture::TearDown()
{
    // The engine is killed before the server it draws on is stopped.
    if (engine_ && engine_->state() != QProcess::NotRunning) {
        engine_->kill();
        engine_->waitForFinished(5000);
    }
    probe_.reset();
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        // A server that ignores terminate for 5 s is killed.
        if (!server_.waitForFinished(5000))
            server_.kill();
    }
}

void EngineFixture::writeSettings(const RunSettings& written)
{
    settings = written;
    ASSERT_TRUE(writeRunSettings(folder.file(kRunSettingsFileName), written));
}

void EngineFixture::writePictures(int count, const QColor& colour)
{
    for (int number = 1; number <= count; ++number) {
        QImage picture(128, 96, QImage::Format_RGB32);
        picture.fill(colour);
        // Pictures are numbered from 1, as 1.jpg to count.jpg, and saved at quality 95.
        ASSERT_TRUE(picture.save(folder.file(QStringLiteral("temp_photos/%1.jpg").arg(number)), "JPG", 95));
    }
}

void EngineFixture::start(const QStringList& arguments, std::optional<double> frozenAt, const QProcessEnvironment& extra)
{
    // Each start makes a new process object, replacing any earlier one.
    engine_ = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromLatin1(display_));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // An inherited LUMARQ_3D_TIME is removed, so only frozenAt sets it. Keys in `extra` go in last
    // and override both.
    environment.remove("LUMARQ_3D_TIME");
    if (frozenAt)
        environment.insert("LUMARQ_3D_TIME", QString::number(*frozenAt));
    for (const QString& key : extra.keys())
        environment.insert(key, extra.value(key));
    engine_->setProcessEnvironment(environment);
    // The working folder holds the settings file, temp_photos and any profiles the tests write.
    engine_->setWorkingDirectory(folder.path());
    engine_->start(QStringLiteral(ENGINE_PATH), arguments);
    ASSERT_TRUE(engine_->waitForStarted(5000));
}

bool EngineFixture::startedWindowShown()
{
    // Looks once without waiting. The engine's process id picks out its own windows.
    for (const X11Probe::TopLevel& window : probe_->topLevelsOf(engine_->processId()))
        if (window.name == "Started" && window.viewable)
            return true;
    return false;
}

std::optional<X11Probe::TopLevel> EngineFixture::waitForStartedWindow(int boundMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < boundMs && engine_->state() == QProcess::Running) {
        for (const X11Probe::TopLevel& window : probe_->topLevelsOf(engine_->processId()))
            if (window.name == "Started" && window.viewable)
                return window;
        // waitForFinished(50) serves as a short sleep that ends early if the engine exits. Either
        // timeout or exit gives nullopt.
        engine_->waitForFinished(50);
    }
    return std::nullopt;
}

QImage EngineFixture::capture() const
{
    // Each capture opens its own connection to the display.
    xcb_connection_t* connection = xcb_connect(display_.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return {};
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, screen->width_in_pixels,
                                  screen->height_in_pixels, ~0u), nullptr);
    QImage image;
    const int width = screen->width_in_pixels, height = screen->height_in_pixels;
    // The reply must hold 4 bytes for each pixel of the first screen. Otherwise a null image is
    // returned.
    if (reply && xcb_get_image_data_length(reply) >= width * height * 4) {
        // Xvfb's 24-bit screens keep 32 bits a pixel, blue in the lowest byte, as QImage's RGB32.
        image = QImage(xcb_get_image_data(reply), width, height, width * 4, QImage::Format_RGB32).copy();
    }
    std::free(reply);
    xcb_disconnect(connection);
    return image;
}

std::optional<bool> EngineFixture::cursorHidden() const
{
    xcb_connection_t* connection = xcb_connect(display_.constData(), nullptr);
    std::optional<bool> hidden;
    if (!xcb_connection_has_error(connection)) {
        // XFixes needs its version query before other requests. The reply is only freed.
        std::free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 4, 0), nullptr));
        xcb_xfixes_get_cursor_image_reply_t* image =
            xcb_xfixes_get_cursor_image_reply(connection, xcb_xfixes_get_cursor_image(connection), nullptr);
        if (image) {
            const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(image);
            const int count = xcb_xfixes_get_cursor_image_cursor_image_length(image);
            // Hidden means every cursor pixel has zero alpha, and an empty cursor image also
            // counts as hidden. With no connection or no reply the result is nullopt.
            hidden = std::all_of(pixels, pixels + count, [](std::uint32_t argb) { return (argb >> 24) == 0; });
            std::free(image);
        }
    }
    xcb_disconnect(connection);
    return hidden;
}

QImage EngineFixture::stillFrame(int boundMs)
{
    QElapsedTimer clock;
    clock.start();
    QImage previous;
    while (clock.elapsed() < boundMs) {
        const QImage frame = capture();
        // A frame counts as still when two captures 400 ms apart are equal and it has more than
        // one coarse colour, so a blank single-colour screen never counts.
        if (!frame.isNull() && frame == previous && coarseColourCount(frame) > 1)
            return frame;
        previous = frame;
        pause(400);
    }
    // On timeout the last capture is returned, which may be null or still moving.
    return previous;
}

bool EngineFixture::endsWithin(int boundMs)
{
    // waitForFinished returns false for a process that has already ended, so the state is checked
    // as well.
    return engine_->waitForFinished(boundMs) || engine_->state() == QProcess::NotRunning;
}

QByteArray EngineFixture::standardError()
{
    // Reading drains the process buffer, so the output is collected across calls.
    errors_ += engine_->readAllStandardError();
    return errors_;
}

int magentaPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int red = qRed(line[x]), green = qGreen(line[x]), blue = qBlue(line[x]);
            // For example, (200, 40, 190) counts: red and blue are at least 110, 3 x 40 = 120 is
            // at most 190, and 200 and 190 differ by 10.
            if (red >= 110 && blue >= 110 && green * 3 <= std::min(red, blue) && std::abs(red - blue) < 90)
                ++count;
        }
    }
    return count;
}

double differingShare(const QImage& a, const QImage& b)
{
    // Frames of different size, or null ones, count as wholly different.
    if (a.size() != b.size() || a.isNull())
        return 1;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qRed(lineA[x]) - qRed(lineB[x])) + std::abs(qGreen(lineA[x]) - qGreen(lineB[x])) +
                    std::abs(qBlue(lineA[x]) - qBlue(lineB[x])) > 48)
                ++differing;
    }
    return double(differing) / (qint64(a.width()) * a.height());
}

int coarseColourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(line[x] & 0xf0f0f0);
    }
    return int(colours.size());
}
