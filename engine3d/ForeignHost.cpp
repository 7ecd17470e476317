/*
 * Finds which foreign window to draw into and wraps it. named checks the command line first, then
 * the manager's variable. The constructor wraps the id in a QWindow and forwards the watcher's
 * sizeChanged and gone as resized and gone.
 */
#include "ForeignHost.h"

#include "startup/ManagerCommandLine.h"

namespace {

std::optional<WId> parsedId(const QString& text)
{
    const std::optional<quintptr> id = parseWindowId(text.trimmed());
    return id ? std::optional<WId>(WId(*id)) : std::nullopt;
}

} // namespace

std::optional<WId> ForeignHost::named(const QStringList& arguments, const QString& managerVariable, QString* problem)
{
    // The first -window-id or --window-id wins. When its value does not parse, the variable is not
    // tried, and problem, which must then be non-null, gets the reason.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != QLatin1String("--window-id") && arguments[i] != QLatin1String("-window-id"))
            continue;
        const QString value = arguments.value(i + 1);
        const std::optional<WId> id = parsedId(value);
        if (!id)
            *problem = QStringLiteral("%1 names no window: \"%2\"").arg(arguments[i], value);
        return id;
    }
    if (managerVariable.isEmpty())
        return std::nullopt;
    const std::optional<WId> id = parsedId(managerVariable);
    if (!id)
        *problem = QStringLiteral("XSCREENSAVER_WINDOW names no window: \"%1\"").arg(managerVariable);
    return id;
}

ForeignHost::ForeignHost(WId id) : window_(QWindow::fromWinId(id)), watcher_(id)
{
    connect(&watcher_, &platform::HostWindowWatcher::sizeChanged, this, &ForeignHost::resized);
    connect(&watcher_, &platform::HostWindowWatcher::gone, this, &ForeignHost::gone);
}

ForeignHost::~ForeignHost()
{
    delete window_;
}
