#pragma once

#include <optional>

#include <QUrl>
#include <QWebEngineView>

#include "platform/flash/FlashEngine.h"

// The web engine side of the Flash control: a view of the player page, to which it
// hands the movie and the commands. Commands given before the page is ready wait for it.
// If the page's process ends, the view starts a fresh, empty page.
namespace platform {

class FlashPage;

class FlashEngineView : public QWebEngineView, public FlashEngine {
    Q_OBJECT
public:
    explicit FlashEngineView(QWidget* parent);
    ~FlashEngineView() override;

    QWidget* widget() override { return this; }
    void load(const QByteArray& movie, const FlashMovieSettings& settings) override;
    void unload() override;
    void setPlaying(bool playing) override;
    void setCursorHidden(bool hidden) override;
    void setEmptyColor(const QColor& color) override;

protected:
    void childEvent(QChildEvent* event) override;

private:
    void openPage();
    void onReady();
    void sendMovie();
    void withdrawMovie();

    FlashPage* page_ = nullptr;
    bool ready_ = false;
    QColor emptyColor_;
    bool cursorHidden_ = false;
    QUrl movieUrl_;
    std::optional<FlashMovieSettings> unsent_; // settings of a movie the page has not had yet
};

} // namespace platform
