/*
 * Turns the program's arguments into a LaunchRequest in three steps. An existing project file as
 * the first argument opens the editor. Otherwise a screen-saver manager's line goes to
 * managerLaunch, unless the first argument is one of the program's own switches. In every other
 * case the second character of the lowered first argument picks the mode; for example, "/P 1234"
 * gives "/p", mode Preview and host window 1234.
 */
#include "startup/AsciiCase.h"
#include "startup/ManagerCommandLine.h"
#include "startup/RunMode.h"

#include <QFileInfo>

namespace {

// A window handle: decimal, or hexadecimal after "0x" as X11 screen-saver managers pass it.
quintptr windowHandle(const QStringList& arguments, int index)
{
    if (index >= arguments.size())
        return 0;
    const QString text = arguments[index].trimmed();
    bool ok = false;
    const qulonglong value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                                 ? text.mid(2).toULongLong(&ok, 16)
                                 : text.toULongLong(&ok, 10);
    // Unlike parseWindowId, this keeps any number that parses, with no 32-bit limit, and 0 stands
    // for a missing or unreadable handle.
    return ok ? static_cast<quintptr>(value) : 0;
}

// A first argument that names one of the program's own run modes keeps its meaning,
// whatever follows it.
bool isOwnSwitch(const QString& modeArgument)
{
    // "-s --root" stays full screen through this check, while a line that starts with "-root" or
    // "--root" falls through to the manager parser.
    return modeArgument.size() >= 2 && !modeArgument.startsWith(QLatin1String("--")) &&
           QStringLiteral("cspa").contains(modeArgument[1]);
}

LaunchRequest managerLaunch(LaunchRequest request, const QStringList& arguments, const QString& managerWindowVariable)
{
    const ManagerCommandLine line = parseManagerCommandLine(arguments);
    // On an error the mode stays Editor, and commandLineError carries the reason.
    if (!line.error.isEmpty()) {
        request.commandLineError = line.error;
        return request;
    }
    if (line.windowId) { // a preview, with or without "-root"
        request.mode = RunMode::Preview;
        request.modeCharacter = u'p';
        request.hostWindow = *line.windowId;
        return request;
    }
    request.mode = RunMode::FullScreen;
    request.modeCharacter = u's';
    // An empty variable leaves managerWindow 0, so endsOnInput holds. A variable that is set but
    // unreadable is an error, though the mode is still FullScreen.
    if (!managerWindowVariable.isEmpty()) {
        if (const std::optional<quintptr> window = parseWindowId(managerWindowVariable.trimmed()))
            request.managerWindow = *window;
        else
            request.commandLineError =
                QStringLiteral("XSCREENSAVER_WINDOW names no window: \"%1\"").arg(managerWindowVariable);
    }
    return request;
}

} // namespace

LaunchRequest dispatchCommandLine(const QStringList& arguments,
                                  const std::function<bool(const QString&)>& isProjectFile,
                                  const QString& managerWindowVariable)
{
    LaunchRequest request;
    if (arguments.isEmpty())
        return request;

    const QString& first = arguments.first();
    // The test uses the argument as given, before the letters are lowered.
    if (isProjectFile && isProjectFile(first)) {
        request.projectToOpen = first;
        return request;
    }

    request.modeArgument = asciiLower(first);
    if (!isOwnSwitch(request.modeArgument) && isManagerCommandLine(arguments))
        return managerLaunch(request, arguments, managerWindowVariable);

    if (request.modeArgument.size() < 2)
        return request;
    request.modeCharacter = request.modeArgument[1];
    switch (request.modeCharacter.unicode()) {
    case u'c':
        request.mode = RunMode::SettingsBox;
        break;
    case u's':
        request.mode = RunMode::FullScreen;
        break;
    case u'p':
        request.mode = RunMode::Preview;
        request.hostWindow = windowHandle(arguments, 1);
        break;
    case u'a':
        // "/a" alone stays in the editor, while "/p" alone is a preview with host window 0.
        if (arguments.size() > 1) {
            request.mode = RunMode::ChangePassword;
            request.hostWindow = windowHandle(arguments, 1);
        }
        break;
    default:
        break;
    }
    return request;
}

bool isExistingProjectFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.suffix().compare(QLatin1String("lmq"), Qt::CaseInsensitive) == 0;
}

bool isIdleWatchCommandLine(const QStringList& arguments)
{
    // Only exactly one argument counts. If "--idle-watch" reached dispatchCommandLine, it would be
    // read as a manager line and fail as an unknown option.
    return arguments == QStringList{QStringLiteral("--idle-watch")};
}
