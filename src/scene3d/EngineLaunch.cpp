/*
 * Starts the 3D engine as a child program and waits in a local event loop until a window titled
 * kReadyTitle appears. Every 20 ms a timer checks whether that window shows, the program has ended
 * or the wait bound has passed. The result then tells these three cases apart and ends the engine
 * only on timeout.
 */
#include "scene3d/EngineLaunch.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include "platform/ChildProgram.h"
#include "platform/x11/TopLevelWindows.h"

namespace {
constexpr int kPollMs = 20;
}

EngineLaunch::EngineLaunch(QObject* parent) : QObject(parent), program_(new platform::ChildProgram(this)) {}

EngineLaunch::~EngineLaunch() = default;

QString EngineLaunch::startAndWait(const QString& engine, const QStringList& arguments, const QString& folder)
{
    if (!program_->start(engine, arguments, folder))
        return QStringLiteral("The 3D engine could not be started:\r\n%1\r\n%2")
            .arg(QDir::toNativeSeparators(engine), program_->error());

    const QDeadlineTimer deadline(waitMs_);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (engineShown() || !program_->running() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(kPollMs);
    // A window already shown before the loop needs no wait, so exec is skipped.
    if (!engineShown())
        loop.exec();

    if (engineShown())
        return {};
    if (!program_->running()) {
        const QString said = program_->errorOutput();
        return QStringLiteral("The 3D engine ended before it showed the scene.") +
               (said.isEmpty() ? QString() : QStringLiteral("\r\n") + said);
    }
    program_->end();
    // Whole seconds: a bound of 2500 ms reads as 2.
    return QStringLiteral("The 3D engine did not show the scene within %1 seconds and was stopped.")
        .arg(waitMs_ / 1000);
}

bool EngineLaunch::engineShown() const
{
    const QLatin1String title(kReadyTitle);
    return hostWindow_ ? platform::childWindowTitled(hostWindow_, title) : platform::topLevelWindowTitled(title);
}

void EngineLaunch::end()
{
    if (program_->running())
        program_->end();
}
