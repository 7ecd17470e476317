#include "InstallerWindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

InstallerWindow::InstallerWindow(const QString& appName, const QString& publisher, bool progressOnly)
    : heading_(new QLabel(this))
    , progress_(new QProgressBar(this))
    , info_(new QPlainTextEdit(this))
    , install_(new QPushButton("Install", this))
    , finish_(new QPushButton("Finish", this))
{
    setWindowTitle("Setup - " + appName);
    QString heading = "<b>" + appName.toHtmlEscaped() + "</b>";
    if (!publisher.isEmpty())
        heading += "<br>" + publisher.toHtmlEscaped();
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
    } else {
        progress_->hide();
    }
    connect(install_, &QPushButton::clicked, this, [this] {
        install_->setEnabled(false);
        install_->hide();
        progress_->show();
        emit installRequested();
    });
    connect(finish_, &QPushButton::clicked, this, &InstallerWindow::finished);
    resize(420, progressOnly ? 60 : 320);
}

void InstallerWindow::setProgress(int percent)
{
    progress_->setValue(percent);
}

void InstallerWindow::showFinished(const QString& infoText)
{
    progress_->hide();
    info_->setPlainText(infoText);
    info_->show();
    finish_->show();
    finish_->setDefault(true);
}
