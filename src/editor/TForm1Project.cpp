// The project commands of the editor window: New, Open, Save and Save as.
#include "editor/TForm1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

#include "editing/Tlistform.h"
#include "editor/ColorComboBox.h"
#include "editor/ShowOptionsGroup.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/Tvi.h"
#include "editor/SpinEdit.h"
#include "transitions/TransitionPicture.h"
#include "project/ColorRule.h"
#include "project/MediaFacts.h"
#include "project/ProjectFile.h"
#include "project/WindowTitle.h"

namespace {

// Project-file filter in "label|patterns" form, converted once for both the open and the save
// dialogs.
const QStringList kProjectFilter = platform::qtFilters(QStringLiteral("Lumarq project (*.lmq)|*.lmq"));

// Collects the item texts in row order; an empty list gives an empty QStringList.
QStringList entriesOf(const QListWidget* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

// An unchanged list is left alone, keeping its rows and selection; any difference replaces every
// row.
void setEntries(QListWidget* list, const QStringList& entries)
{
    if (entriesOf(list) == entries)
        return;
    list->clear();
    list->addItems(entries);
}

// -1 leaves the box with no entry chosen and its text as it was.
void setChoice(QComboBox* box, int index)
{
    // The box is only touched when the index differs from the current one.
    if (box->currentIndex() != index)
        box->setCurrentIndex(index);
}

// The memo's first line: the medium's path, the only part the project keeps.
QString mediaPath(const QPlainTextEdit* memo) { return mediafacts::firstLine(memo->toPlainText()); }

// CRLF pairs become LF so the comparison matches the memo's own text: "a\r\nb" is shown as "a\nb".
// setPlainText runs only on a real change.
void setMemoText(QPlainTextEdit* memo, const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (memo->toPlainText() != shown)
        memo->setPlainText(shown);
}

} // namespace

// Snapshots every project control into a Project. EffectSelection is filled only when effectList_
// exists; otherwise it keeps Project's default.
Project TForm1::project() const
{
    Project p;
    p.Slides = entriesOf(lv);
    p.SlideOrder = RadioGroup1;
    p.StretchToScreen = bsSkinCheckRadioBox1->isChecked();
    p.SlideBackground = bsSkinColorComboBox1->text();
    p.SlideInterval = Edit1->text();
    p.EffectDuration = SeSkinEdit1->text();
    p.SpareEffectSpeed = Edit2->text();
    p.SlideEffectSize = Edit3->text();
    p.Show = showOptions->options();
    if (effectList_)
        p.EffectSelection = effectList_->selection();
    p.Music = entriesOf(mu);
    p.MusicRestart = bsSkinCheckRadioBox2->isChecked();
    p.Textures = entriesOf(textu);
    p.CameraChange = SeSkinCheckBox1->isChecked();
    p.ResolutionIndex = SeSkinComboBox1->currentIndex();
    p.TransitionsSpeed = bsSkinSpinEdit1->text();
    p.SceneIndex = bsSkinComboBox2->currentIndex();
    // Only the first memo line is kept; any media facts shown below it are not saved.
    p.SwfPath = mediaPath(LMDMemo1);
    p.FlashRestart = bsSkinCheckRadioBox4->isChecked();
    p.FlashPopupMenu = bsSkinCheckRadioBox5->isChecked();
    p.FlashQuality = bsSkinComboBox3->currentIndex();
    p.VideoPath = mediaPath(LMDMemo2);
    p.VideoRestart = bsSkinCheckRadioBox6->isChecked();
    return p;
}

// Writes a Project back into the controls, the inverse of project(). Lists, combo boxes and memos
// are changed only where they differ, and the effect selection is skipped without effectList_.
void TForm1::applyProject(const Project& p)
{
    setEntries(lv, p.Slides);
    RadioGroup1 = p.SlideOrder;
    bsSkinCheckRadioBox1->setChecked(p.StretchToScreen);
    Edit1->setText(p.SlideInterval);
    SeSkinEdit1->setText(p.EffectDuration);
    Edit2->setText(p.SpareEffectSpeed);
    Edit3->setText(p.SlideEffectSize);
    showOptions->setOptions(p.Show);
    if (effectList_)
        effectList_->setSelection(p.EffectSelection);
    setEntries(mu, p.Music);
    bsSkinCheckRadioBox2->setChecked(p.MusicRestart);
    bsSkinColorComboBox1->setText(p.SlideBackground);
    setEntries(textu, p.Textures);
    SeSkinCheckBox1->setChecked(p.CameraChange);
    setChoice(SeSkinComboBox1, p.ResolutionIndex);
    bsSkinSpinEdit1->setText(p.TransitionsSpeed);
    setChoice(bsSkinComboBox2, p.SceneIndex);
    // A memo is rewritten only when its path differs, so facts shown under an unchanged path stay.
    if (mediaPath(LMDMemo1) != p.SwfPath)
        setMemoText(LMDMemo1, p.SwfPath);
    bsSkinCheckRadioBox4->setChecked(p.FlashRestart);
    bsSkinCheckRadioBox5->setChecked(p.FlashPopupMenu);
    setChoice(bsSkinComboBox3, p.FlashQuality);
    if (mediaPath(LMDMemo2) != p.VideoPath)
        setMemoText(LMDMemo2, p.VideoPath);
    bsSkinCheckRadioBox6->setChecked(p.VideoRestart);
}

// ---- New --------------------------------------------------------------------------

void TForm1::mnewClick()
{
    // Clears the slide, texture and music lists and both memos, and resets the Flash and video
    // options. Other settings keep their values.
    lv->clear();
    textu->clear();
    mu->clear();
    LMDMemo1->clear();
    LMDMemo2->clear();
    bsSkinCheckRadioBox4->setChecked(true);
    bsSkinCheckRadioBox5->setChecked(true);
    bsSkinComboBox3->setCurrentIndex(0);
    bsSkinCheckRadioBox6->setChecked(true);
    setWindowTitle(untitledCaption());
    // With ProjectPath empty, the next Save falls through to Save as.
    ProjectPath.clear();
    redrawSaverPicture();
}

// ---- Open -------------------------------------------------------------------------

void TForm1::mopenClick()
{
    // The saver picture and Timer1 are paused while the dialog is open; a cancel restores both.
    im->setEnabled(false);
    Timer1->stop();

    const QString path = platform::chooseFileToOpen(this, QString(), kProjectFilter);
    if (path.isEmpty()) {
        im->setEnabled(true);
        Timer1->start();
        return;
    }
    // openProject pauses them again itself, so it also works when called without this dialog.
    openProject(path);
}

void TForm1::openProject(const QString& path)
{
    im->setEnabled(false);
    Timer1->stop();
    // ProjectPath and the caption take the new file before it is read.
    ProjectPath = path;
    setWindowTitle(SetTitleFromPath(ProjectPath, QDir::separator()));
    // The lists are emptied first, so the snapshot in readProject starts with empty lists and
    // holds only the file's entries.
    lv->clear();
    mu->clear();
    textu->clear();
    readProject(ProjectPath);

    im->setEnabled(true);
    Timer1->start();
}

// Reads the file into the controls. A load that stops early keeps what it read
// and stops the command; the user is told, so that a partly read file is not
// saved over unawares.
void TForm1::readProject(const QString& path)
{
    // Starting from the current controls means any field the file does not set keeps its present
    // value.
    Project p = project();
    const ProjectReadResult result = ReadProjectFile(path, p);
    applyProject(p);
    if (result.effectsRead && effectList_)
        effectList_->Count();

    if (!result.complete()) {
        const QString where = result.outcome == ProjectReadResult::Outcome::CannotOpen
                                  ? result.reason
                                  : QStringLiteral("line %1: %2").arg(result.line).arg(result.reason);
        warn(QStringLiteral("The project file could not be read completely:\r\n%1\r\n%2")
                 .arg(QDir::toNativeSeparators(path), where));
        platform::fail(QStringLiteral("project load stopped: ") + result.reason);
    }

    // After the controls are filled, the memo facts, the resolution handler and the saver picture
    // are brought up to date.
    refreshMediaFacts();
    SeSkinComboBox1Change();
    redrawSaverPicture();
}

// The memos show facts about their media only in the editor started plainly.
void TForm1::refreshMediaFacts()
{
    if (!showsMediaFacts_)
        return;
    const QString swf = mediaPath(LMDMemo1);
    // Facts replace a memo only for a path naming an existing file; otherwise the memo keeps the
    // bare path.
    if (!swf.isEmpty() && QFileInfo(swf).isFile())
        setMemoText(LMDMemo1, mediafacts::flashMemoText(swf));
    const QString video = mediaPath(LMDMemo2);
    if (!video.isEmpty() && QFileInfo(video).isFile())
        setMemoText(LMDMemo2, mediafacts::videoMemoText(video));
}

// ---- Save and Save as ----------------------------------------------------------------

QString TForm1::askProjectFileName()
{
    // An empty name means the dialog was cancelled. A name without a suffix gets ".lmq": "show"
    // becomes "show.lmq", while "show.txt" is kept as is.
    QString name = platform::chooseFileToSave(this, QStringLiteral("Save screensaver project as..."), kProjectFilter,
                                              QStringLiteral("lmq"));
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".lmq");
    return name;
}

void TForm1::msaveClick()
{
    // Without a project path, Save behaves as Save as.
    if (ProjectPath.isEmpty())
        return msaveasClick();
    writeProject(ProjectPath);
    setWindowTitle(SetTitleFromPath(ProjectPath, QDir::separator()));
}

void TForm1::msaveasClick()
{
    const QString name = askProjectFileName();
    if (name.isEmpty())
        return;
    // ProjectPath takes the new name before the write is tried.
    ProjectPath = name;
    writeProject(ProjectPath);
    setWindowTitle(SetTitleFromPath(ProjectPath, QDir::separator()));
}

// A save that fails keeps the old file whole and says so; the caption stays as it was.
void TForm1::writeProject(const QString& path)
{
    // The rethrow leaves the caller before its setWindowTitle, which is what keeps the caption
    // unchanged after a failed save.
    try {
        WriteProjectFile(path, project());
    } catch (const ProjectFileError& error) {
        // The exception text is converted from the local 8-bit encoding.
        warn(QStringLiteral("The project could not be saved:\r\n%1").arg(QString::fromLocal8Bit(error.what())));
        throw;
    }
}

void TForm1::warn(const QString& text)
{
    // Shows a warning message with a single OK button.
    Tvi::SeSkinMessage1(text, platform::MessageType::Warning, platform::MessageButtons::Ok);
}
