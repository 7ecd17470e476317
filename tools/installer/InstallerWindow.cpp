/*
 * Drives one installation from a small window. run shows the window and spins a local event loop.
 * The Install button, or progress-only mode at once, calls Installation::install on the GUI
 * thread, and its progress callback updates the bar and processes pending events other than user
 * input. installing_ blocks closing meanwhile, and the outcome reaches run through installed_ and
 * error_.
 */
#include "InstallerWindow.h"

#include "Installation.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

InstallerWindow::InstallerWindow(Installation& installation, bool progressOnly)
    : installation_(installation)
    , heading_(new QLabel(this))
    , progress_(new QProgressBar(this))
    , info_(new QPlainTextEdit(this))
    , install_(new QPushButton("Install", this))
    , finish_(new QPushButton("Finish", this))
{
    const setup::SetupInfo& info = installation.info();
    setWindowTitle("Setup - " + info.appName);
    // Names are HTML-escaped because the heading is rich text; a publisher named A<B would
    // otherwise be read as markup.
    QString heading = "<b>" + info.appName.toHtmlEscaped() + "</b>";
    if (!info.appPublisher.isEmpty())
        heading += "<br>" + info.appPublisher.toHtmlEscaped();
    heading_->setText(heading);
    progress_->setRange(0, 100);
    info_->setReadOnly(true);
    info_->hide();
    finish_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(progress_);
    layout->addWidget(info_);
    layout->addWidget(install_);
    layout->addWidget(finish_);
    if (progressOnly) {
        heading_->hide();
        install_->hide();
        // A zero-delay timer starts the install once run's event loop is running and the window is
        // shown.
        QTimer::singleShot(0, this, &InstallerWindow::install);
    } else {
        progress_->hide();
        install_->setDefault(true);
    }
    connect(install_, &QPushButton::clicked, this, &InstallerWindow::installClicked);
    // loop_ is set only inside run, so a click outside it does nothing.
    connect(finish_, &QPushButton::clicked, this, [this] {
        if (loop_)
            loop_->quit();
    });
    resize(420, progressOnly ? 60 : 320);
}

bool InstallerWindow::run(QString& error)
{
    QEventLoop loop;
    loop_ = &loop;
    show();
    loop.exec();
    // loop_ is cleared before returning, since the local loop goes out of scope.
    loop_ = nullptr;
    hide();
    error = error_;
    return installed_;
}

void InstallerWindow::closeEvent(QCloseEvent* event)
{
    // Closing while files are being written would leave half an installation.
    if (installing_) {
        // During an install the progress callback processes pending events, so a close request can
        // arrive then, and it is refused.
        event->ignore();
        return;
    }
    event->accept();
    if (loop_)
        loop_->quit();
}

void InstallerWindow::installClicked()
{
    install_->setEnabled(false);
    install_->hide();
    progress_->show();
    install();
}

void InstallerWindow::install()
{
    installing_ = true;
    const bool ok = installation_.install([this](int percent) {
        progress_->setValue(percent);
        // User input is excluded so clicks cannot re-enter install or press other buttons
        // mid-install; repaints still run so the bar moves.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }, error_);
    installing_ = false;
    installed_ = ok;
    // A hidden heading means progress-only mode, where the loop ends at once, as it does on any
    // failure. Otherwise success shows the after-install text and waits for Finish or a close.
    if (ok && !heading_->isHidden())
        showFinished();
    else if (loop_)
        loop_->quit();
}

void InstallerWindow::showFinished()
{
    progress_->hide();
    info_->setPlainText(installation_.info().infoAfterText);
    info_->show();
    finish_->show();
    finish_->setDefault(true);
}
