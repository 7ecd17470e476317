#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include "startup/RunMode.h"

class QWidget;
namespace platform {
class HostWindow;
class PasswordChecker;
}

// The screensaver component of the saver window: it runs the saver modes of the command line on
// its owner window and performs the close request. A password change needs no owner window.
class TScreenSaver : public QObject {
    Q_OBJECT
public:
    enum TScreenSaverOption {
        ssoAutoAdjustFormProperties = 1,   // full screen: top-most, borderless, every screen; preview: in the host
        ssoAutoHookKeyboardEvents = 2,     // every key press runs the close request
        ssoAutoHookMouseEvents = 4,        // mouse moves after the first five run the close request
        ssoEnhancedMouseMoveDetection = 8, // a 500 ms cursor poll: any change runs the close request
    };

    explicit TScreenSaver(QWidget* owner);
    ~TScreenSaver() override;

    int Options = ssoAutoAdjustFormProperties;

    // The prompt and the check of the close request; a real dialog and PAM unless replaced.
    std::function<std::optional<QString>(QWidget*)> askPassword;
    std::unique_ptr<platform::PasswordChecker> passwordChecker;
    // The window each screen but the first gets in a full-screen run: one that plays the show
    // there itself, or none, and the screen shows a scaled copy of the owner.
    std::function<std::unique_ptr<QWidget>()> otherScreenShow;

    void dispatch(const LaunchRequest& request); // once, at start
    void RunSaver();
    void RunPreview(quintptr hostWindow);
    // Full screen as a screen-saver manager runs it: inside the manager's own window, which
    // the manager shows over every other window, ends by signal and locks on its own.
    void RunInManagerWindow(quintptr managerWindow);
    void ChangePassword();
    bool CloseSaver(); // true when the saver may close and has been closed
    // The password question of the close request alone: true when the user has not asked for
    // a password, or has typed the right one; false while another prompt is open.
    bool passwordAccepts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool embedInHost(quintptr hostWindow, Qt::CursorShape cursor);
    bool forwardToOwner(QEvent* event);
    void endProgram();
    void coverOtherScreens();
    void PollCursor();
    void handOverToLocker();

    QWidget* owner_;
    std::unique_ptr<platform::HostWindow> host_;
    std::vector<QPointer<QWidget>> otherScreens_;
    QTimer pollTimer_;
    QPoint lastPolledCursor_;
    int mouseMoveCountdown_ = 5;
    bool promptOpen_ = false;
    bool fullScreenRun_ = false;
    bool lockRequested_ = false;
};
