/*
 * Answers requests on the program's scheme from two sources: player addresses map to files in two
 * resource folders, and movie addresses look up bytes that offerMovie() stored under a random path
 * until withdrawMovie() drops them. Only GET requests without a query are served, and any
 * unmatched address fails as not found.
 */
#include "platform/flash/engine/FlashSchemeHandler.h"

#include <QBuffer>
#include <QFile>
#include <QUuid>
#include <QWebEngineUrlRequestJob>

namespace platform {

namespace {

const QString kPlayerHost = QStringLiteral("player");
const QString kMovieHost = QStringLiteral("movie");
// Where the page and Ruffle's files sit among the program's resources.
const QString kPageResources = QStringLiteral(":/flash/page/");
const QString kRuffleResources = QStringLiteral(":/flash/ruffle/");

// Chosen from the extension alone: "player.html" gives text/html, and an unknown extension gives
// octet-stream.
QByteArray mimeTypeOf(const QString& name)
{
    if (name.endsWith(QLatin1String(".html")))
        return "text/html";
    if (name.endsWith(QLatin1String(".js")))
        return "text/javascript";
    if (name.endsWith(QLatin1String(".wasm")))
        return "application/wasm";
    return "application/octet-stream";
}

// The resource behind a player address; empty for anything but a plain file name in
// one of the two resource folders.
QString playerResource(const QString& path)
{
    // The last path segment, so "/ruffle/core.wasm" gives "core.wasm"; names starting with a dot,
    // such as "..", are refused.
    const QString name = path.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return {};
    // Only exact "/name" or "/ruffle/name" paths match, so a deeper path such as "/a/b.js" finds
    // nothing.
    if (path == QLatin1String("/") + name)
        return kPageResources + name;
    if (path == QLatin1String("/ruffle/") + name)
        return kRuffleResources + name;
    return {};
}

void replyWith(QWebEngineUrlRequestJob* job, const QByteArray& mimeType, const QByteArray& bytes)
{
    // Parented to the job, so the buffer lives as long as the job.
    auto* buffer = new QBuffer(job);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    job->reply(mimeType, buffer);
}

} // namespace

QUrl FlashSchemeHandler::pageUrl()
{
    return QUrl(QStringLiteral("lumarq-flash://player/player.html"));
}

QUrl FlashSchemeHandler::offerMovie(const QByteArray& movie)
{
    // A fresh UUID per offer, so the same bytes offered twice get two addresses, each withdrawn on
    // its own.
    const QString path = QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                         QLatin1String(".swf");
    movies_.insert(path, movie);
    QUrl url;
    url.setScheme(QString::fromLatin1(kFlashScheme));
    url.setHost(kMovieHost);
    url.setPath(path);
    return url;
}

void FlashSchemeHandler::withdrawMovie(const QUrl& url)
{
    if (url.host() == kMovieHost)
        movies_.remove(url.path());
}

void FlashSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    // Checked before the host, so even a known movie is refused with a query attached.
    if (job->requestMethod() != "GET" || !url.query().isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    if (url.host() == kMovieHost) {
        const auto movie = movies_.constFind(url.path());
        if (movie == movies_.cend())
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        else
            replyWith(job, "application/x-shockwave-flash", *movie);
        return;
    }
    const QString resource = url.host() == kPlayerHost ? playerResource(url.path()) : QString();
    QFile file(resource);
    if (resource.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    replyWith(job, mimeTypeOf(resource), file.readAll());
}

} // namespace platform
