#pragma once

#include <QWidget>

class Installation;
class QEventLoop;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The installer's small wizard: the saver's name and publisher with an Install button, then
// progress, then the after-install text with Finish. With progressOnly only the progress shows
// and the install starts at once.
class InstallerWindow : public QWidget {
    Q_OBJECT
public:
    InstallerWindow(Installation& installation, bool progressOnly);

    // Shows the window and runs until Finish (or, progress only, until the install ends) or until
    // the window is closed. True once installed; false with error set when the install failed,
    // false with error empty when the user closed the window without installing.
    bool run(QString& error);

    QPushButton* installButton() const { return install_; }
    QPushButton* finishButton() const { return finish_; }
    QProgressBar* progressBar() const { return progress_; }
    QPlainTextEdit* infoText() const { return info_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void installClicked();
    void install();
    void showFinished();

    Installation& installation_;
    QLabel* heading_;
    QProgressBar* progress_;
    QPlainTextEdit* info_;
    QPushButton* install_;
    QPushButton* finish_;
    QEventLoop* loop_ = nullptr;
    bool installing_ = false;
    bool installed_ = false;
    QString error_;
};
