#include "XScreenSaverPrograms.h"

#include <QList>

namespace xscreensaver {

namespace {

// Plain arrays: usable while other files' statics are still being made.
constexpr char EntryEnd[] = " \\n\\\n";
constexpr char ListKeyLine[] = "programs:\t\\\n";
constexpr char Header[] =
    "# XScreenSaver settings: screen savers installed by Lumarq.\n"
    "# XScreenSaver adds its own display modes to the ones listed here.\n\n";

// A command path that needs no quoting in a shell and keeps its exact text when xscreensaver's
// settings program rewrites the list (it breaks long lines at white space and writes backslashes raw).
bool isPlainWord(const QByteArray& bytes)
{
    for (const char c : bytes) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           QByteArray("/._+-,:=@%").contains(c);
        if (!plain)
            return false;
    }
    return !bytes.isEmpty();
}

// A file-level escape: the settings reader turns "\x" into "x" (and "\n" into a newline).
QByteArray escapeBackslashes(QByteArray bytes) { return bytes.replace('\\', "\\\\"); }

QByteArray shellWord(const QString& path)
{
    const QByteArray bytes = path.toUtf8();
    if (isPlainWord(bytes))
        return bytes;
    QByteArray quoted = bytes;
    quoted.replace('\'', "'\\''");
    return escapeBackslashes('\'' + quoted + '\'');
}

QByteArray displayName(const QString& title)
{
    QString name;
    for (const QChar c : title) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            continue;
        name += c == u'"' ? QChar(u'\'') : c;
    }
    return escapeBackslashes(name.trimmed().toUtf8());
}

// The file as physical lines, each with its newline (the last one may lack it).
QList<QByteArray> linesOf(const QByteArray& file)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < file.size()) {
        const qsizetype end = file.indexOf('\n', start);
        const qsizetype next = end < 0 ? file.size() : end + 1;
        lines.append(file.mid(start, next - start));
        start = next;
    }
    return lines;
}

QByteArray joined(const QList<QByteArray>& lines)
{
    QByteArray file;
    for (const QByteArray& line : lines)
        file += line;
    return file;
}

QByteArray withoutNewline(const QByteArray& line) { return line.endsWith('\n') ? line.chopped(1) : line; }

// Whether the line's text ends with an odd run of backslashes (an escape of what follows).
bool endsInEscape(const QByteArray& text)
{
    qsizetype count = 0;
    for (qsizetype i = text.size() - 1; i >= 0 && text[i] == '\\'; --i)
        ++count;
    return count % 2 == 1;
}

bool continues(const QByteArray& line) { return endsInEscape(withoutNewline(line)); }

// The value text of a continued line, before its continuation backslash and trailing blanks.
QByteArray bodyOf(const QByteArray& line)
{
    QByteArray body = withoutNewline(line);
    if (endsInEscape(body))
        body.chop(1);
    while (body.endsWith(' ') || body.endsWith('\t'))
        body.chop(1);
    return body;
}

// Whether an entry of the list ends with this line: its text ends in the "\n" escape.
bool endsEntry(const QByteArray& body)
{
    return body.endsWith('n') && endsInEscape(body.chopped(1));
}

bool isListKey(const QByteArray& line)
{
    const QByteArray text = line.trimmed();
    const qsizetype colon = text.indexOf(':');
    return colon > 0 && text.left(colon).trimmed().toLower() == "programs";
}

struct ListLines {
    qsizetype first = -1; // the line with the key
    qsizetype last = -1;  // the line that ends the value
};

// The last programs list in the file: the one the settings reader keeps.
ListLines findList(const QList<QByteArray>& lines)
{
    ListLines found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype first = i;
        while (i + 1 < lines.size() && continues(lines[i]))
            ++i;
        if (isListKey(lines[first]))
            found = {first, i};
    }
    return found;
}

// The command of an entry line as the list has it: after the disabled mark, the visual and the name.
QByteArray commandOf(const QByteArray& entry)
{
    QByteArray text = bodyOf(entry);
    if (text.endsWith("\\n"))
        text.chop(2);
    text = text.trimmed();
    if (text.startsWith('-'))
        text = text.mid(1).trimmed();
    const qsizetype colon = text.indexOf(':');
    const qsizetype space = text.indexOf(' ');
    if (colon > 0 && (space < 0 || colon < space) && !text.left(colon).contains('"'))
        text = text.mid(colon + 1).trimmed();
    if (text.startsWith('"')) {
        const qsizetype close = text.indexOf('"', 1);
        text = close < 0 ? QByteArray() : text.mid(close + 1).trimmed();
    }
    return text;
}

} // namespace

QByteArray entryLine(const QString& title, const QString& saverCommandPath)
{
    return "  \"" + displayName(title) + "\"  " + shellWord(saverCommandPath) + " --root" + EntryEnd;
}

QByteArray newSettingsFile(const QByteArray& entry) { return QByteArray(Header) + ListKeyLine + entry + "\n"; }

QByteArray emptySettingsFile() { return QByteArray(Header) + ListKeyLine + "\n"; }

Edit addEntry(const QByteArray& file, const QByteArray& entry)
{
    Edit edit;
    QList<QByteArray> lines = linesOf(file);
    const ListLines list = findList(lines);
    if (list.first < 0) {
        if (!file.isEmpty() && !file.endsWith('\n')) {
            edit.error = "its last line has no end";
            return edit;
        }
        edit.text = file + "\n" + QByteArray(ListKeyLine) + entry + "\n";
        edit.appendedList = true;
        return edit;
    }
    // After the last line that ends an entry, or after the key when nothing stands beside it.
    qsizetype after = -1;
    for (qsizetype i = list.first; i < list.last; ++i) {
        const QByteArray body = bodyOf(lines[i]);
        const bool blankKeyLine = i == list.first && body.trimmed().endsWith(':');
        if (blankKeyLine || endsEntry(body))
            after = i;
    }
    if (after < 0) {
        edit.error = "its programs list does not end its entries with \\n";
        return edit;
    }
    lines.insert(after + 1, entry);
    edit.text = joined(lines);
    return edit;
}

std::optional<QByteArray> removeEntry(const QByteArray& file, const QByteArray& entry, bool appendedList)
{
    if (appendedList) {
        const QByteArray block = QByteArray("\n") + ListKeyLine + entry + "\n";
        const qsizetype at = file.lastIndexOf(block);
        if (at >= 0)
            return file.left(at) + file.mid(at + block.size());
    }
    QList<QByteArray> lines = linesOf(file);
    const ListLines list = findList(lines);
    if (list.first < 0)
        return std::nullopt;
    for (qsizetype i = list.first + 1; i <= list.last; ++i) {
        if (lines[i] == entry) {
            lines.removeAt(i);
            return joined(lines);
        }
    }
    // Rewritten by the settings program: our entry is the line that ends with our command.
    const QByteArray command = commandOf(entry);
    for (qsizetype i = list.first + 1; i <= list.last; ++i) {
        if (endsEntry(bodyOf(lines[i])) && commandOf(lines[i]) == command) {
            // A long entry is broken over lines that do not end it: they go with it.
            qsizetype from = i;
            while (from - 1 > list.first && !endsEntry(bodyOf(lines[from - 1])))
                --from;
            lines.remove(from, i - from + 1);
            return joined(lines);
        }
    }
    return std::nullopt;
}

} // namespace xscreensaver
