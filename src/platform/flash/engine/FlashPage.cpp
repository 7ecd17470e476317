/*
 * Wraps one web page of the shared Flash profile. The constructor restricts its settings and turns
 * a successful load into ready(), open() loads the scheme's player page, and call() turns a
 * function name and one JSON value into a script call on the page's lumarqFlash object. Navigation
 * is refused for anything but the player page in the main frame, and console output is printed
 * only when debugging.
 */
#include "platform/flash/engine/FlashPage.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineSettings>

#include "platform/flash/engine/FlashProfile.h"
#include "platform/flash/engine/FlashSchemeHandler.h"

namespace platform {

namespace {

// LUMARQ_DEBUG=1 prints what the page writes to its console, Ruffle's errors among it.
bool debugging()
{
    // Read once and then cached for the process.
    static const bool on = qEnvironmentVariableIntValue("LUMARQ_DEBUG") == 1;
    return on;
}

} // namespace

FlashPage::FlashPage(QObject* parent) : QWebEnginePage(flashProfile(), parent)
{
    configure();
    // A failed load emits nothing, so the view keeps waiting.
    connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok)
            emit ready();
    });
}

void FlashPage::configure()
{
    QWebEngineSettings* page = settings();
    // Lets the movie's sound start without a click in the page.
    page->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    page->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    page->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    page->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    page->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    page->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    page->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    page->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    page->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    page->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    page->setAttribute(QWebEngineSettings::Accelerated2dCanvasEnabled, false);
}

void FlashPage::open()
{
    load(FlashSchemeHandler::pageUrl());
}

void FlashPage::call(const QString& function, const QJsonValue& argument)
{
    // Guarded, so a call before the page's script has defined lumarqFlash is skipped instead of
    // throwing.
    QString script = QStringLiteral("window.lumarqFlash && lumarqFlash.") + function + QLatin1Char('(');
    if (!argument.isUndefined()) {
        // An array of one keeps any value valid JSON; the brackets come off again.
        const QByteArray json = QJsonDocument(QJsonArray{argument}).toJson(QJsonDocument::Compact);
        // JSON's top level must be an array or object. For example, true becomes [true], which is
        // trimmed back to true.
        script += QString::fromUtf8(json.mid(1, json.size() - 2));
    }
    runJavaScript(script + QLatin1Char(')'));
}

bool FlashPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // Refuses subframes and every other URL, including links inside the page itself.
    return isMainFrame && url == FlashSchemeHandler::pageUrl();
}

void FlashPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line,
                                         const QString& source)
{
    if (debugging())
        qInfo().noquote() << "flash page:" << message << source << line;
}

} // namespace platform
