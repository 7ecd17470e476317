#pragma once

#include <QJsonValue>
#include <QWebEnginePage>

// The web page that hosts Ruffle for one Flash control: the player page of the
// program's scheme and nothing else.
namespace platform {

class FlashPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit FlashPage(QObject* parent = nullptr);

    // Loads the player page; ready() follows once it can take commands.
    void open();
    // Runs lumarqFlash.<function>(argument) in the page.
    void call(const QString& function, const QJsonValue& argument = QJsonValue::Undefined);

signals:
    void ready();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    void configure();
};

} // namespace platform
