/*
 * Prepares the texts of an installer build: scriptInputFor copies a descriptor into
 * InstallerScriptInput, installerScriptLines turns that into the script lines, afterInstallLines
 * gives the after-install text, and titleRefusal rejects titles that would break the paths and
 * values made from them.
 */
#include "publish/InstallerScript.h"

InstallerScriptInput scriptInputFor(const SaverDescriptor& d, const QString& programFolder, const QString& outputFolder)
{
    InstallerScriptInput script;
    script.title = d.title;
    script.publisher = d.publisher;
    script.webSite = d.webSite;
    script.email = d.email;
    script.outputFolder = outputFolder;
    script.programFolder = programFolder;
    // Always ends in '/', whatever separator is set; the 3D lines append names straight to it.
    script.executableFolder = programFolder + u'/';
    script.scene3D = d.kind() == SaverKind::Scene3D;
    return script;
}

QStringList installerScriptLines(const InstallerScriptInput& in)
{
    const QString& t = in.title;
    const QChar s = in.separator;
    // A program folder /opt/app with separator '/' gives /opt/app/temp/, which holds the built
    // .scr and the title's folder.
    const QString temp = in.programFolder + s + QStringLiteral("temp") + s;
    QStringList lines = {
        "[Setup]",
        "OutputBaseFilename=" + t + "_setup",
        "OutputDir=" + in.outputFolder,
        "AppName=" + t,
        "AppVerName=" + t,
        "AppPublisher=" + in.publisher,
    };
    // The web site fills both the publisher URL and the updates URL, and both are left out
    // together when it is empty; the e-mail becomes the support URL.
    if (!in.webSite.isEmpty())
        lines << "AppPublisherURL=" + in.webSite;
    if (!in.email.isEmpty())
        lines << "AppSupportURL=" + in.email;
    if (!in.webSite.isEmpty())
        lines << "AppUpdatesURL=" + in.webSite;
    lines << "DefaultDirName={pf}" + QString(s) + t << "DisableDirPage=yes" << "DefaultGroupName=" + t
          << "DisableProgramGroupPage=yes" << "InfoAfterFile=" + in.programFolder + s + "showafterinst.txt"
          << "Compression=lzma" << "SolidCompression=yes" << "[Files]"
          << "Source: \"" + temp + t + ".scr\"; DestDir: \"{sys}\"; Flags: ignoreversion";
    // Only 3D savers ship the photo, profile and texture folders, 3dtemp.dat and the engine, all
    // into a folder named after the title under {sys}.
    if (in.scene3D) {
        const QString sys = "{sys}" + QString(s) + t;
        const QString& exe = in.executableFolder;
        lines << "Source: \"" + exe + "temp_photos" + s + "*\"; DestDir: \"" + sys + s + "temp_photos" + s +
                     "\"; Flags: ignoreversion"
              << "Source: \"" + exe + "profiles" + s + "*\"; DestDir: \"" + sys + s + "profiles" + s +
                     "\"; Flags: ignoreversion"
              << "Source: \"" + exe + "textures" + s + "*\"; DestDir: \"" + sys + s + "textures" + s +
                     "\"; Flags: ignoreversion"
              << "Source: \"" + exe + "3dtemp.dat\"; DestDir: \"" + sys + "\"; Flags: ignoreversion"
              << "Source: \"" + exe + in.engineFileName + "\"; DestDir: \"" + sys + "\"; Flags: ignoreversion";
    }
    // Every kind copies the title's folder from temp; the script ends with empty INI, Run and
    // UninstallDelete sections.
    lines << "Source: \"" + temp + t + s + "*\"; DestDir: \"{sys}" + s + t + "\"; Flags: ignoreversion"
          << "[INI]" << "[Icons]"
          << "Name: \"{group}" + QString(s) + "{cm:UninstallProgram," + t + "}\"; Filename: \"{uninstallexe}\""
          << "[Run]" << "[UninstallDelete]";
    return lines;
}

QStringList afterInstallLines(const QString& publisher, const QString& webSite, const QString& email)
{
    QStringList lines = {"Installation results:",
                         "Screensaver was successfully installed to your computer.",
                         "Select from screensaver list to preview.",
                         "Use settings box to customize screensaver.",
                         "",
                         "Authors information:",
                         "Publisher: " + publisher};
    if (!webSite.isEmpty())
        lines << "Web-site: " + webSite;
    if (!email.isEmpty())
        lines << "E-mail: " + email;
    // The final empty line makes the written file end with a blank line.
    lines << "";
    return lines;
}

QString titleRefusal(const QString& title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("The screensaver title is empty.");
    // Checked on the trimmed title: "." alone or any ".." is refused, because the title names a
    // folder.
    if (trimmed == u'.' || trimmed.contains(QStringLiteral("..")))
        return QStringLiteral("The screensaver title must not contain \"..\".");
    if (trimmed != title)
        return QStringLiteral("The screensaver title must not begin or end with a blank.");
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|{};");
    for (const QChar c : title) {
        // Codes below 32 and code 127 count as control characters; the forbidden set also holds
        // ';' and braces, because the title becomes an unquoted script value.
        if (c.unicode() < 32 || c.unicode() == 127)
            return QStringLiteral("The screensaver title must not contain control characters.");
        if (forbidden.contains(c))
            return QStringLiteral("The screensaver title must not contain the character %1.").arg(c);
    }
    return {};
}
