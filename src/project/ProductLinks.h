#pragma once

#include <QUrl>

// The product's pages on the web.
namespace productlinks {
inline QUrl homePage() { return QUrl(QStringLiteral("https://lumarq.org/")); }
inline QUrl supportPage() { return QUrl(QStringLiteral("https://lumarq.org/support")); }
inline QUrl tutorialPage() { return QUrl(QStringLiteral("https://lumarq.org/tutorial")); }
} // namespace productlinks
