#include "SetupHeader.h"

#include "NeedsCheck.h"

#include <QFile>
#include <QMap>

namespace {

// Keeps a text on one line, as the header's comment and values must be.
QString oneLine(QString text)
{
    return text.replace(u'\n', u' ').replace(u'\r', u' ');
}

QByteArray headerTemplate()
{
    QFile file(QStringLiteral(":/setup-header.sh"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the setup header is missing from the compiler");
    return file.readAll();
}

// Replaces each "@NAME@" of `values` in one pass, so that a value holding "@NAME@" stays as it is.
QByteArray filledIn(const QByteArray& text, const QMap<QByteArray, QByteArray>& values)
{
    QByteArray filled;
    qsizetype at = 0;
    for (qsizetype open = text.indexOf('@'); open >= 0; open = text.indexOf('@', at)) {
        const qsizetype close = text.indexOf('@', open + 1);
        const QByteArray name = close < 0 ? QByteArray() : text.mid(open + 1, close - open - 1);
        filled += text.mid(at, open - at);
        if (values.contains(name)) {
            filled += values.value(name);
            at = close + 1;
        } else {
            filled += '@';
            at = open + 1;
        }
    }
    return filled + text.mid(at);
}

} // namespace

QByteArray setupHeader(const SetupHeaderInput& in)
{
    const QByteArray text = headerTemplate();
    QMap<QByteArray, QByteArray> values = {
        {"STUB_SIZE", QByteArray::number(in.stubSize)},
        {"FILE", oneLine(in.fileName).toUtf8().replace('"', '_')},
        {"TITLE", shellSingleQuoted(oneLine(in.title))},
        {"NEEDS", needsShellValue(in.needs)},
        {"UPGRADE_TO", shellSingleQuoted(oneLine(in.upgradeTo))},
        {"NEEDS_CHECK", needsCheckFunctions()},
    };
    // The header's own line count: the template's and the lines the values bring.
    qsizetype lines = text.count('\n');
    for (const QByteArray& value : values)
        lines += value.count('\n');
    values.insert("HEADER_LINES", QByteArray::number(lines));
    return filledIn(text, values);
}
