/*
 * Loads an installed saver's project copy, clamps its number fields, re-points its slides and
 * music into the saver folder, and derives the slide timer's first interval from the slide
 * interval.
 */
#include "saver/SaverProject.h"

#include <algorithm>

#include <QDir>

#include "project/SpinRule.h"
#include "project/ValueForms.h"
#include "saver/SaverFolder.h"

namespace {

constexpr int kLayoutTickMs = 100;
const QString kLayoutSlideInterval = QStringLiteral("600");

void holdInRange(QString& text, const projectlimits::SpinRange& range)
{
    // When corrected returns a value it replaces the text; with none the text stays as read.
    if (const std::optional<QString> bound = spin::corrected(text, range.minimum, range.maximum))
        text = *bound;
}

} // namespace

SaverProject readSaverProject(const QString& saverFolder)
{
    SaverProject saver;
    Project& p = saver.project;
    // The read result is kept but not checked here: the clamping and re-pointing below run on
    // whatever the project holds, defaults included.
    saver.read = ReadProjectFile(saverFolder + QDir::separator() + QStringLiteral("info.dat"), p);
    holdInRange(p.SlideInterval, projectlimits::SlideInterval);
    holdInRange(p.EffectDuration, projectlimits::EffectDuration);
    holdInRange(p.TransitionsSpeed, projectlimits::TransitionsSpeed);
    saverfolder::repoint(p.Slides, saverFolder);
    saverfolder::repoint(p.Music, saverFolder);
    return saver;
}

int firstSlideTickInterval(const Project& project)
{
    // Example: "600" gives 100 ms rather than 6000; "50" gives 500; "-3" gives 0; text that is no
    // whole number gives 100.
    if (project.SlideInterval == kLayoutSlideInterval)
        return kLayoutTickMs;
    const std::optional<int> hundredths = parseWholeNumber(project.SlideInterval);
    return hundredths ? std::max(0, *hundredths) * 10 : kLayoutTickMs;
}
