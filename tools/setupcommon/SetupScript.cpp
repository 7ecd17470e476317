/*
 * Parses an installer script one line at a time into a SetupScript. parseScriptText skips blank
 * lines and lines starting with ';', follows section headers, and hands every other line to
 * parseLine. parseLine sends it to the [Setup] key=value parser or to the "Name: value; ..."
 * parameter parsers for [Files] and [Icons]. Every check throws LineFailure; parseScriptText
 * catches it, records that line's number and stops at the first failure. The keys that must be
 * present are checked only after all lines are read.
 */
#include "SetupScript.h"

#include <QFile>
#include <QStringList>

namespace setup {

namespace {

// Matched without regard to case; the spelling in this list is the one stored in
// SetupScript::setup.
const QStringList KnownSetupKeys = {
    "OutputBaseFilename", "OutputDir", "AppName", "AppVerName", "AppPublisher", "AppPublisherURL",
    "AppSupportURL", "AppUpdatesURL", "DefaultDirName", "DisableDirPage", "DefaultGroupName",
    "DisableProgramGroupPage", "InfoAfterFile", "Compression", "SolidCompression",
};
const QStringList YesNoKeys = {"DisableDirPage", "DisableProgramGroupPage", "SolidCompression"};
const QStringList RequiredKeys = {"AppName", "OutputBaseFilename"};
// Headers must name one of these, but only Setup, Files and Icons accept entries; any line in the
// others fails, so they must stay empty.
const QStringList KnownSections = {"Setup", "Files", "Icons", "INI", "Run", "UninstallDelete"};

// A failure at one line of the script: the parser stops at the first one.
struct LineFailure {
    // Thrown by every helper below and caught only in parseScriptText, which adds the line number.
    QString reason;
};

// Returns the list's own spelling, so callers can compare with ==. The result is empty when
// nothing matches, and callers treat empty as unknown.
QString canonicalName(const QStringList& known, const QString& name)
{
    for (const QString& k : known) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return k;
    }
    return {};
}

// "Name: value; Name: "quoted value""  ->  name/value pairs (names in lower case).
QMap<QString, QString> parseParameters(const QString& line)
{
    // Example: Source: "a ""b"".txt"; DestDir: {app} gives source = a "b".txt and destdir = {app}.
    // A trailing ';' is accepted because the loop then finds only the end of the line.
    QMap<QString, QString> params;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && line[i].isSpace())
            ++i;
        if (i >= n)
            break;
        const qsizetype colon = line.indexOf(':', i);
        if (colon < 0)
            throw LineFailure{QString("expected \"Name: value\" at \"%1\"").arg(line.mid(i))};
        const QString name = line.mid(i, colon - i).trimmed();
        i = colon + 1;
        while (i < n && line[i].isSpace())
            ++i;
        QString value;
        if (i < n && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= n)
                    throw LineFailure{QString("missing closing quote in parameter %1").arg(name)};
                if (line[i] == '"') {
                    // A doubled quote inside a quoted value stands for one literal quote.
                    if (i + 1 < n && line[i + 1] == '"') {
                        value += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += line[i++];
            }
            while (i < n && line[i].isSpace())
                ++i;
            // After a closing quote only spaces may follow before the ';' or the end of the line.
            if (i < n && line[i] != ';')
                throw LineFailure{QString("expected \";\" after parameter %1").arg(name)};
        } else {
            // An unquoted value runs to the next ';' and is trimmed, so only a quoted value can
            // contain ';'. Without a ';', i becomes n and the loop ends.
            const qsizetype end = line.indexOf(';', i);
            value = line.mid(i, end < 0 ? -1 : end - i).trimmed();
            i = end < 0 ? n : end;
        }
        if (i < n)
            ++i; // the ';'
        const QString key = name.toLower();
        // Names are compared after lowering, so Source and source clash.
        if (params.contains(key))
            throw LineFailure{QString("parameter %1 given twice").arg(name)};
        params.insert(key, value);
    }
    return params;
}

// Entries in allowed must be lower case, because parameter names are lowered before this check.
void requireOnly(const QMap<QString, QString>& params, const QStringList& allowed, const QString& section)
{
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (!allowed.contains(it.key()))
            throw LineFailure{QString("unknown parameter \"%1\" in [%2]").arg(it.key(), section)};
    }
}

QString required(const QMap<QString, QString>& params, const QString& name, const QString& shown)
{
    // An empty value counts as missing, the same as an absent one.
    const QString value = params.value(name);
    if (value.isEmpty())
        throw LineFailure{QString("missing parameter %1").arg(shown)};
    return value;
}

// Splits "{root}/rest" and checks that rest stays inside the root.
QString destinationBelow(const QString& written, const QString& root)
{
    const QString path = withForwardSlashes(written);
    QString rest = path.mid(root.size());
    if (!rest.isEmpty() && !rest.startsWith('/'))
        throw LineFailure{QString("destination \"%1\" must continue with a separator after %2").arg(written, root)};
    QStringList parts;
    for (const QString& part : rest.split('/', Qt::SkipEmptyParts)) {
        if (part == "." || part == "..")
            throw LineFailure{QString("destination \"%1\" leaves its folder %2").arg(written, root)};
        parts.append(part);
    }
    const QString relative = parts.join('/');
    if (!relative.isEmpty() && !isContainedRelativePath(relative))
        throw LineFailure{QString("destination \"%1\" is not a plain path inside %2").arg(written, root)};
    return relative;
}

FileEntry parseFileEntry(const QString& line)
{
    const QMap<QString, QString> params = parseParameters(line);
    requireOnly(params, {"source", "destdir", "flags"}, "Files");
    FileEntry entry;
    entry.source = withForwardSlashes(required(params, "source", "Source"));
    const QString dest = required(params, "destdir", "DestDir");
    const QString lower = dest.toLower();
    // The test uses the lower-cased text, so {SYS} or {Pf} are accepted as well.
    if (lower.startsWith("{sys}")) {
        entry.root = ScriptRoot::System;
        entry.destDir = destinationBelow(dest, "{sys}");
    } else if (lower.startsWith("{pf}")) {
        entry.root = ScriptRoot::ProgramFiles;
        entry.destDir = destinationBelow(dest, "{pf}");
    } else if (lower.startsWith("{app}")) {
        entry.root = ScriptRoot::App;
        entry.destDir = destinationBelow(dest, "{app}");
    } else {
        throw LineFailure{QString("destination \"%1\" must start with {sys}, {pf} or {app}").arg(dest)};
    }
    // Flags are space-separated and only ignoreversion, in any case, is allowed. A missing Flags
    // parameter splits to nothing.
    for (const QString& flag : params.value("flags").split(' ', Qt::SkipEmptyParts)) {
        if (flag.compare("ignoreversion", Qt::CaseInsensitive) != 0)
            throw LineFailure{QString("unsupported flag \"%1\"").arg(flag)};
    }
    const QString fileName = entry.source.section('/', -1);
    if (entry.source.section('/', 0, -2).contains('*') || fileName.isEmpty())
        throw LineFailure{QString("source \"%1\": a wildcard is allowed in the file name only").arg(entry.source)};
    return entry;
}

// Expands {cm:UninstallProgram,‹name›}, the one custom message the scripts use.
QString expandMessages(const QString& text)
{
    // Example: "{group}/{cm:UninstallProgram,My App}" becomes "{group}/Uninstall My App". Moving
    // at past the inserted text keeps an argument that itself contains the prefix from being
    // expanded again. Any "{cm:" left afterwards is refused.
    static const QString prefix = "{cm:UninstallProgram,";
    QString out = text;
    for (qsizetype at = out.indexOf(prefix, 0, Qt::CaseInsensitive); at >= 0;
         at = out.indexOf(prefix, at, Qt::CaseInsensitive)) {
        const qsizetype close = out.indexOf('}', at);
        if (close < 0)
            throw LineFailure{"unterminated {cm:...} constant"};
        const QString argument = out.mid(at + prefix.size(), close - at - prefix.size());
        const QString expanded = "Uninstall " + argument;
        out.replace(at, close - at + 1, expanded);
        at += expanded.size();
    }
    if (out.contains("{cm:", Qt::CaseInsensitive))
        throw LineFailure{"unknown custom message; only {cm:UninstallProgram,...} is supported"};
    return out;
}

IconEntry parseIconEntry(const QString& line)
{
    const QMap<QString, QString> params = parseParameters(line);
    requireOnly(params, {"name", "filename"}, "Icons");
    const QString name = required(params, "name", "Name");
    if (!name.startsWith("{group}", Qt::CaseInsensitive))
        throw LineFailure{QString("icon name \"%1\" must start with {group}").arg(name)};
    if (required(params, "filename", "Filename").compare("{uninstallexe}", Qt::CaseInsensitive) != 0)
        throw LineFailure{"only {uninstallexe} is supported as an icon's Filename"};
    IconEntry entry;
    // Messages are expanded before the path is split, so the expanded text becomes part of the
    // menu path. A name that is only {group} leaves an empty path and fails below.
    entry.name = destinationBelow(expandMessages(name), "{group}");
    if (entry.name.isEmpty())
        throw LineFailure{QString("icon name \"%1\" is empty").arg(name)};
    return entry;
}

void parseSetupLine(const QString& line, int lineNo, SetupScript& script)
{
    // Split at the first '=', so a value may itself contain '='.
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        throw LineFailure{QString("expected \"Key=Value\" in [Setup], found \"%1\"").arg(line)};
    const QString written = line.left(eq).trimmed();
    const QString key = canonicalName(KnownSetupKeys, written);
    if (key.isEmpty())
        throw LineFailure{QString("unknown [Setup] key \"%1\"").arg(written)};
    const QString value = line.mid(eq + 1).trimmed();
    if (YesNoKeys.contains(key) && canonicalName({"yes", "no", "true", "false", "1", "0"}, value).isEmpty())
        throw LineFailure{QString("%1 must be yes or no, not \"%2\"").arg(key, value)};
    if (key == "Compression" && value.compare("lzma", Qt::CaseInsensitive) != 0)
        throw LineFailure{QString("unsupported compression \"%1\"; use lzma").arg(value)};
    // A value without {pf} is checked as "{pf}/" plus the value, for example "My App" as "{pf}/My
    // App". The result is discarded; only the throw on a path that leaves its folder matters.
    if (key == "DefaultDirName")
        destinationBelow(value.startsWith("{pf}", Qt::CaseInsensitive) ? value : "{pf}/" + value, "{pf}");
    // A key given again replaces the earlier value and line number.
    script.setup.insert(key, value);
    script.setupLines.insert(key, lineNo);
}

void parseLine(const QString& line, int lineNo, const QString& section, SetupScript& script)
{
    // Empty until the first section header, so entries before any header fail.
    if (section.isEmpty())
        throw LineFailure{"text outside of any section"};
    if (section == "Setup")
        parseSetupLine(line, lineNo, script);
    else if (section == "Files") {
        FileEntry entry = parseFileEntry(line);
        entry.line = lineNo;
        script.files.append(entry);
    } else if (section == "Icons") {
        IconEntry entry = parseIconEntry(line);
        entry.line = lineNo;
        script.icons.append(entry);
    } else {
        throw LineFailure{QString("entries in [%1] are not supported").arg(section)};
    }
}

} // namespace

QString ScriptError::toString() const
{
    return QString("%1:%2: error: %3").arg(file).arg(line).arg(reason);
}

bool parseScriptText(const QString& path, const QString& text, SetupScript& script, ScriptError& error)
{
    // Both outputs are reset first, so nothing from an earlier call is left behind on failure.
    script = SetupScript{};
    script.path = path;
    error = ScriptError{path, 0, {}};
    const QStringList lines = text.split('\n');
    QString section;
    // Stays 1 when there is no [Setup] header, matching SetupScript::lineOf's default.
    int setupHeaderLine = 1;
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also drops a trailing carriage return and leading indentation. Only lines
        // starting with ';' are comments; a ';' later in a line is not.
        const QString line = lines[i].trimmed();
        const int lineNo = i + 1;
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        try {
            if (line.startsWith('[')) {
                if (!line.endsWith(']'))
                    throw LineFailure{QString("malformed section header \"%1\"").arg(line)};
                // "[ files ]" becomes "Files" after trimming and canonical spelling.
                section = canonicalName(KnownSections, line.mid(1, line.size() - 2).trimmed());
                if (section.isEmpty())
                    throw LineFailure{QString("unknown section %1").arg(line)};
                if (section == "Setup")
                    setupHeaderLine = lineNo;
                continue;
            }
            parseLine(line, lineNo, section, script);
        } catch (const LineFailure& failure) {
            error.line = lineNo;
            error.reason = failure.reason;
            return false;
        }
    }
    // An empty value fails the same as a missing key. The error points at the last [Setup] header.
    for (const QString& key : RequiredKeys) {
        if (script.value(key).isEmpty()) {
            error.line = setupHeaderLine;
            error.reason = QString("missing [Setup] key %1").arg(key);
            return false;
        }
    }
    return true;
}

bool parseScript(const QString& path, SetupScript& script, ScriptError& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = ScriptError{path, 0, QString("cannot read the script: %1").arg(file.errorString())};
        return false;
    }
    // 16 << 20 is 16 MiB. The size is checked before readAll loads the whole file.
    constexpr qint64 MaxScriptBytes = 16 << 20;
    if (file.size() > MaxScriptBytes) {
        error = ScriptError{path, 0, "the script is too large"};
        return false;
    }
    // The bytes are decoded in the local 8-bit encoding.
    return parseScriptText(path, QString::fromLocal8Bit(file.readAll()), script, error);
}

} // namespace setup
