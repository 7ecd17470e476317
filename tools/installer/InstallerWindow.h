#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The installer's small wizard: the saver's name and publisher with an Install button, then
// progress, then the after-install text with Finish. With progressOnly only the progress shows.
class InstallerWindow : public QWidget {
    Q_OBJECT
public:
    InstallerWindow(const QString& appName, const QString& publisher, bool progressOnly);

    void setProgress(int percent);
    void showFinished(const QString& infoText);

signals:
    void installRequested();
    void finished();

private:
    QLabel* heading_;
    QProgressBar* progress_;
    QPlainTextEdit* info_;
    QPushButton* install_;
    QPushButton* finish_;
};
