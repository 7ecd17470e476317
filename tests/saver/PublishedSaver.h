#pragma once

// The saver that the end-to-end tests publish and install: three one-colour slides, so that
// any pixel tells which slide shows, published as the editor's publishing run does it.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "project/ProjectFile.h"
#include "publish/InstallerScript.h"
#include "publish/SaverPackage.h"
#include "PublishRun.h"
#include "support/TempDir.h"
#include "tools/SetupFixture.h"

namespace {

const QString kTitle = QStringLiteral("Colour Show");
const SaverDescriptor kDescriptor{"1", "Test Works", "http://example.org", "mail@example.org", kTitle};

// The slides in project order. Each picture is one colour, so any pixel tells which slide shows.
struct Slide {
    const char* file;
    QRgb colour;
};
const Slide kSlides[] = {{"red.png", qRgb(255, 0, 0)}, {"green.png", qRgb(0, 255, 0)}, {"blue.png", qRgb(0, 0, 255)}};
constexpr int kFirstSlideShown = 1; // the show steps on before its first picture

inline bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 16 && std::abs(qGreen(a) - qGreen(b)) <= 16 &&
           std::abs(qBlue(a) - qBlue(b)) <= 16;
}

// The slide whose colour every sample shows; none while the samples differ (a transition,
// the black start) or show something else.
inline std::optional<int> slideShownBy(const std::optional<QList<QRgb>>& samples)
{
    if (!samples || samples->isEmpty())
        return std::nullopt;
    for (int i = 0; i < int(std::size(kSlides)); ++i)
        if (std::all_of(samples->begin(), samples->end(), [&](QRgb c) { return near(c, kSlides[i].colour); }))
            return i;
    return std::nullopt;
}

// Five points spread over an area: the middle and near each corner.
inline QList<QPoint> samplePoints(const QRect& area)
{
    const int dx = area.width() / 10;
    const int dy = area.height() / 10;
    return {area.center(), area.topLeft() + QPoint(dx, dy), area.topRight() + QPoint(-dx, dy),
            area.bottomLeft() + QPoint(dx, -dy), area.bottomRight() + QPoint(-dx, -dy)};
}

// What the editor's publishing run does, step by step: the project with three slides, the
// staged package with the running program copied as the saver, the installer script, and
// the compiler run. Returns why it failed, or nothing.
inline QString publishSaver(const TempDir& dir)
{
    QDir().mkpath(dir.file("photos"));
    Project project;
    for (const Slide& slide : kSlides) {
        QImage picture(480, 360, QImage::Format_RGB32);
        picture.fill(slide.colour);
        const QString path = dir.file(QStringLiteral("photos/") + slide.file);
        if (!picture.save(path))
            return "cannot write " + path;
        project.Slides << path;
    }
    // The default interval: the project load leaves the first tick at 100 ms (a different
    // value would set the timer to a whole interval before the first slide). Six seconds
    // leave the first slide alone on the screen long enough to see it.
    project.SlideInterval = QStringLiteral("600");
    project.EffectDuration = QStringLiteral("100");
    project.EffectSelection = effects::Selection(); // nothing ticked: every change is "None"
    return publishProject(dir, project, kDescriptor, QStringLiteral("show.lmq"));
}

} // namespace
