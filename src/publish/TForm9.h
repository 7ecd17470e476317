#pragma once

#include <QDialog>

#include "startup/RunContext.h"
#include "publish/SaverPackage.h"

class PublishedProject;
class QLineEdit;
class QPushButton;
class QToolButton;

// The distribute dialog: author data, the saver's title and the installer
// output folder; Create! saves the project and starts the publishing run.
class TForm9 : public QDialog {
    Q_OBJECT
public:
    TForm9(const RunContext& context, PublishedProject& editor);

    // The publishing run as the dialog's fields and the editor's project describe it.
    PackageInput packageInput() const;

    void abcPicBtn6Click(); // " Create!"
    void abcPicBtn2Click(); // " About"
    void abcPicBtn1Click(); // " Cancel"
    void browseOutputFolder();

    QLineEdit* LMDEdit1 = nullptr; // author / company
    QLineEdit* LMDEdit2 = nullptr; // web site
    QLineEdit* LMDEdit3 = nullptr; // e-mail
    QLineEdit* LMDEdit4 = nullptr; // title
    QLineEdit* abcDirectoryEdit1 = nullptr; // output folder
    QToolButton* browseButton = nullptr;
    QPushButton* SeSkinButton1 = nullptr;
    QPushButton* SeSkinButton2 = nullptr;
    QPushButton* SeSkinButton3 = nullptr;

signals:
    // Create! has saved the project: make the installer (returns when that run has ended).
    void publishRequested(const PackageInput& input);

private:
    const RunContext& context_;
    PublishedProject& editor_;
};
