#pragma once

#include <functional>

#include <QString>
#include <QUrl>

// The desktop shell: documents open in the program registered for their type,
// web and mail addresses in the user's browser and mail program. Nothing here
// ever builds a shell command from a path.
namespace platform {

struct ShellRequest {
    enum class Verb { Open, Edit, Explore, Start };
    Verb verb = Verb::Open;
    QUrl target;
};

using ShellHandler = std::function<bool(const ShellRequest&)>;
void setShellHandler(ShellHandler handler); // empty handler: the real desktop

bool openDocument(const QString& path);     // "open"
bool editDocument(const QString& path);     // "edit": the default application for the type on Linux
bool exploreFolder(const QString& path);    // "explore": the file manager
bool openWebAddress(const QUrl& address);   // a web page or a mailto: address
// Starts the program at path itself, without arguments, in its own folder.
bool startProgram(const QString& path);

// Starts the desktop's tool for changing the login password, where one is
// installed; false when there is none.
bool openPasswordChangeTool();

} // namespace platform
