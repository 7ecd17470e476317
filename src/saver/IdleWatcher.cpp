/*
 * Starts the chosen screensaver with "/s" when the idle source reports idle, and ends it on
 * resume. Each outcome is reported through showStarted or showFailed.
 */
#include "saver/IdleWatcher.h"

#include <QFileInfo>

#include "platform/wayland/IdleSource.h"

IdleWatcher::IdleWatcher(platform::IdleSource& source, std::function<QString()> screensaver, QObject* parent)
    : QObject(parent), screensaver_(std::move(screensaver))
{
    connect(&source, &platform::IdleSource::idled, this, &IdleWatcher::startShow);
    connect(&source, &platform::IdleSource::resumed, this, &IdleWatcher::endShow);
}

void IdleWatcher::startShow()
{
    // A second idle report while a show runs starts nothing.
    if (show_.running())
        return;
    const QString program = screensaver_();
    if (program.isEmpty())
        return;
    if (show_.start(program, {QStringLiteral("/s")}, QFileInfo(program).absolutePath()))
        emit showStarted(program);
    else
        emit showFailed(program, show_.error());
}

void IdleWatcher::endShow()
{
    if (show_.running())
        show_.end();
}

QString screensaverToStart(const QString& chosen, const QString& own)
{
    // The chosen saver is used only while it is an existing file, then the own saver. Empty means
    // startShow starts nothing.
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile())
        return chosen;
    return QFileInfo(own).isFile() ? own : QString();
}
