/*
 * Recognises and reads the arguments that X11 screen-saver managers pass. isManagerCommandLine
 * decides whether a line is one, and parseManagerCommandLine turns it into a ManagerCommandLine,
 * stopping at the first bad argument. parseWindowId checks each window id, and managerLaunch also
 * uses it to read XSCREENSAVER_WINDOW.
 */
#include "startup/ManagerCommandLine.h"

namespace {

bool isRootOption(const QString& argument)
{
    return argument == QLatin1String("-root") || argument == QLatin1String("--root");
}

bool isWindowIdOption(const QString& argument)
{
    return argument == QLatin1String("-window-id") || argument == QLatin1String("--window-id");
}

const QLatin1String WindowIdAssignment("--window-id=");

} // namespace

std::optional<quintptr> parseWindowId(const QString& text)
{
    bool ok = false;
    // The 0x prefix is matched in either case, so "0X1c00003" and "29360131" both give 29360131,
    // while "0x" alone or "-5" fails to parse.
    const qulonglong value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                                 ? text.mid(2).toULongLong(&ok, 16)
                                 : text.toULongLong(&ok, 10);
    // X resource ids are 32-bit numbers, and 0 names no window.
    if (!ok || value == 0 || value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<quintptr>(value);
}

bool isManagerCommandLine(const QStringList& arguments)
{
    for (const QString& argument : arguments)
        if (isRootOption(argument) || isWindowIdOption(argument) || argument.startsWith(QLatin1String("--")))
            return true;
    return false;
}

ManagerCommandLine parseManagerCommandLine(const QStringList& arguments)
{
    ManagerCommandLine line;
    // A later window id replaces an earlier one, and a bad id sets the error that ends the loop.
    auto takeWindowId = [&](const QString& option, const QString& text) {
        if (const std::optional<quintptr> id = parseWindowId(text))
            line.windowId = id;
        else
            line.error = QStringLiteral("%1 needs a window id (decimal or 0x hexadecimal), not \"%2\"").arg(option, text);
    };
    for (qsizetype i = 0; i < arguments.size() && line.error.isEmpty(); ++i) {
        const QString& argument = arguments[i];
        if (isRootOption(argument)) {
            line.root = true;
        } else if (isWindowIdOption(argument)) {
            // The id is the next argument, which ++i then skips, so "-window-id" as the last
            // argument is an error.
            if (i + 1 < arguments.size())
                takeWindowId(argument, arguments[++i]);
            else
                line.error = QStringLiteral("%1 needs a window id").arg(argument);
        } else if (argument.startsWith(WindowIdAssignment)) {
            // "--window-id=0x20" gives the text "0x20". This test must come before the general
            // "--" test, or the assignment would count as an unknown option.
            takeWindowId(QStringLiteral("--window-id"), argument.mid(WindowIdAssignment.size()));
        } else if (argument.startsWith(QLatin1String("--"))) {
            line.error = QStringLiteral("unknown option %1").arg(argument);
        } else {
            line.error = QStringLiteral("unexpected argument \"%1\" beside the screen-saver options").arg(argument);
        }
    }
    return line;
}
