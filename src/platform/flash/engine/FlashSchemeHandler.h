#pragma once

#include <QByteArray>
#include <QHash>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// Serves the program's own URL scheme to the Flash pages, and nothing else: the page
// and Ruffle's files from the program's resources under lumarq-flash://player/, and the
// movies the controls offer under lumarq-flash://movie/. Any other address fails.
namespace platform {

inline constexpr char kFlashScheme[] = "lumarq-flash";

class FlashSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    static QUrl pageUrl();

    // The address under which the movie's bytes are served until withdrawn.
    QUrl offerMovie(const QByteArray& movie);
    void withdrawMovie(const QUrl& url);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QHash<QString, QByteArray> movies_; // by path
};

} // namespace platform
