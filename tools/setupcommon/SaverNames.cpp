/*
 * Turns a saver title into a name made of lower-case ASCII letters, digits and dashes. It then
 * adds the first eight hex digits of the SHA-256 of the UTF-8 title, so titles that differ only in
 * dropped characters still get different names.
 */
#include "SaverNames.h"

#include <QCryptographicHash>

namespace setup {

QString plainSaverName(const QString& title)
{
    QString name;
    for (const QChar c : title.toLower()) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        // A run of other characters becomes a single dash, and a leading run adds nothing. Letters
        // outside a to z, even after toLower, count as other characters.
        if (plain)
            name += c;
        else if (!name.isEmpty() && !name.endsWith(u'-'))
            name += u'-';
    }
    while (name.endsWith(u'-'))
        name.chop(1);
    const QByteArray hash = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
    // An empty result, for example from a title with only punctuation, becomes "saver". Otherwise
    // the readable part is cut to 40 characters before the hash is added.
    return (name.isEmpty() ? QStringLiteral("saver") : name.left(40)) + u'-' + QString::fromLatin1(hash);
}

} // namespace setup
