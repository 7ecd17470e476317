#include "SetupHeader.h"

#include <QFile>
#include <QMap>

namespace {

// A value inside single quotes in the shell: a quote closes, is escaped and opens again.
QByteArray singleQuoted(const QString& text)
{
    return text.toUtf8().replace('\'', "'\\''");
}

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

} // namespace

QByteArray setupHeader(const QString& title, const QString& fileName, const QStringList& packages, qint64 stubSize)
{
    const QByteArray text = headerTemplate();
    // The values keep every line a line, so the count is the template's.
    const QMap<QByteArray, QByteArray> values = {
        {"HEADER_LINES", QByteArray::number(text.count('\n'))},
        {"STUB_SIZE", QByteArray::number(stubSize)},
        {"FILE", oneLine(fileName).toUtf8().replace('"', '_')},
        {"TITLE", singleQuoted(oneLine(title))},
        {"NEEDS", packages.join(u' ').toLatin1()},
    };
    // One pass, so that a value holding "@NAME@" stays as it is.
    QByteArray header;
    qsizetype at = 0;
    for (qsizetype open = text.indexOf('@'); open >= 0; open = text.indexOf('@', at)) {
        const qsizetype close = text.indexOf('@', open + 1);
        const QByteArray name = close < 0 ? QByteArray() : text.mid(open + 1, close - open - 1);
        header += text.mid(at, open - at);
        if (values.contains(name)) {
            header += values.value(name);
            at = close + 1;
        } else {
            header += '@';
            at = open + 1;
        }
    }
    return header + text.mid(at);
}
