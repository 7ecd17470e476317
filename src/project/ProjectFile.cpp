/*
 * Saves a Project as the line-per-value project file and loads it back. projectFileBytes writes
 * the fields through LineWriter in a fixed order, then appends the show section; readFields reads
 * them in that same order through FieldReader, which sits on LineReader's CR-ended lines and
 * signals a bad line by throwing StopLoad. The two orders must change together, or every field
 * after the change reads the wrong line. readProjectBytes turns StopLoad into a Stopped result
 * with a line number and reason, while ProjectFileError from the writer passes on to the caller.
 */
#include "project/ProjectFile.h"

#include <algorithm>

#include <QFile>

#include "project/ColorRule.h"
#include "project/ShowSection.h"
#include "project/ValueForms.h"

namespace {

// ---- writing ------------------------------------------------------------------

class LineWriter {
public:
    void text(const QString& value)
    {
        // The reader ends a line only at CR (taking one LF after it) and the
        // data at Ctrl+Z; a lone LF reads back as part of the value.
        if (value.contains(u'\r') || value.contains(QChar(26)))
            throw ProjectFileError(QStringLiteral("a value holds a carriage return or Ctrl+Z: ") + value);
        // Encoded with the local 8-bit code page, which the reader's fromLocal8Bit decodes back.
        bytes_ += value.toLocal8Bit();
        bytes_ += "\r\n";
    }
    void number(qint64 value) { text(QString::number(value)); }
    // Most switches are stored as "1" or "0"; StretchToScreen alone is written as TRUE or FALSE.
    void flag(bool value) { text(value ? QStringLiteral("1") : QStringLiteral("0")); }
    void list(const QStringList& entries)
    {
        // The count comes first so the reader knows how many following lines belong to the list.
        number(entries.size());
        for (const QString& e : entries)
            text(e);
    }
    QByteArray bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// ---- reading ------------------------------------------------------------------

struct StopLoad {
    QString reason;
};

// Lines end at CR, which swallows one LF after it; a lone LF is an ordinary
// character. Ctrl+Z or the end of the data ends the data; lines past the end read empty.
class LineReader {
public:
    // The data is cut at the first Ctrl+Z, so the show section after it never reaches field
    // reading.
    explicit LineReader(const QByteArray& bytes)
        : data_(bytes.left(bytes.indexOf('\x1a') < 0 ? bytes.size() : bytes.indexOf('\x1a')))
    {
    }

    QString next()
    {
        // Counted even past the end, so line() always names the last line taken.
        ++line_;
        if (pos_ >= data_.size())
            return {};
        // Only CR ends a line; without one, the rest of the data is the last line.
        qsizetype cr = data_.indexOf('\r', pos_);
        if (cr < 0)
            cr = data_.size();
        const QString line = QString::fromLocal8Bit(data_.constData() + pos_, cr - pos_);
        // Steps past the CR and then one LF: "a\r\n\nb" yields "a", then "\nb".
        pos_ = cr + 1;
        if (pos_ < data_.size() && data_[pos_] == '\n')
            ++pos_;
        return line;
    }

    int line() const { return line_; }
    bool atEnd() const { return pos_ >= data_.size(); }

private:
    QByteArray data_;
    qsizetype pos_ = 0;
    int line_ = 0;
};

class FieldReader {
public:
    explicit FieldReader(const QByteArray& bytes) : lines_(bytes) {}

    QString text() { return lines_.next(); }

    int number()
    {
        const QString t = text();
        const std::optional<int> n = parseWholeNumber(t);
        if (!n)
            throw StopLoad{QStringLiteral("'%1' is not a whole number").arg(t)};
        return *n;
    }

    void appendList(QStringList& list)
    {
        const int count = number();
        for (int i = 0; i < count; ++i) {
            // A count larger than the file would only add empty entries; stop instead.
            if (lines_.atEnd())
                throw StopLoad{QStringLiteral("the file ends inside a list")};
            list.append(text());
        }
    }

    // A number field: the text is taken, and the load stops when the text
    // changed to something its control cannot use.
    void numberText(QString& field, bool emptyAllowed)
    {
        const QString t = text();
        const bool changed = t != field;
        field = t;
        // With field "600", a file text "abc" is stored and then stops the load; a field already
        // holding "abc" that reads "abc" again passes, and an empty text passes only where
        // emptyAllowed.
        const bool usable = (emptyAllowed && t.isEmpty()) || parseWholeNumber(t).has_value();
        if (changed && !usable)
            throw StopLoad{QStringLiteral("'%1' is not a whole number").arg(t)};
    }

    int line() const { return lines_.line(); }

private:
    LineReader lines_;
};

// Each call takes the next line, so the call order here is the file's line order and must mirror
// projectFileBytes.
void readFields(FieldReader& in, Project& p, bool& effectsRead)
{
    in.appendList(p.Slides);
    // A stored 5 becomes 1 and -7 becomes -1.
    p.SlideOrder = std::clamp(in.number(), -1, 1);
    // Only the exact text FALSE turns stretching off; an empty line past the end reads as on.
    p.StretchToScreen = in.text() != QLatin1String("FALSE");
    in.numberText(p.SlideInterval, false);
    in.numberText(p.EffectDuration, true);
    p.SpareEffectSpeed = in.text();
    in.numberText(p.SlideEffectSize, false);

    const int ticked = in.number();
    // The stored ticks replace the old ones; rows outside 0..RowCount-1 are skipped yet still
    // counted against ticked.
    p.EffectSelection.reset();
    for (int i = 0; i < ticked; ++i) {
        const int row = in.number();
        if (row >= 0 && row < effects::RowCount) // the writer never stores another row
            p.EffectSelection.set(static_cast<size_t>(row));
    }
    // Set only once the whole tick list was read, so a stop inside it leaves this false with the
    // selection partly rebuilt.
    effectsRead = true;

    in.appendList(p.Music);
    // Only the number 1 turns music restart on; any other whole number turns it off.
    p.MusicRestart = in.number() == 1;
    p.SlideBackground = in.text();
    // The text is stored before the check, so a stop here leaves the unusable colour in
    // SlideBackground.
    if (!colors::colorFromText(p.SlideBackground))
        throw StopLoad{QStringLiteral("'%1' is no colour").arg(p.SlideBackground)};

    in.appendList(p.Textures);
    // Camera change needs the text "1", while the Flash and video switches below are on unless the
    // text is "0"; an empty line past the end therefore clears CameraChange but sets those.
    p.CameraChange = in.text() == QLatin1String("1");
    p.ResolutionIndex = clampChoiceIndex(in.number(), projectlimits::LastResolutionIndex);
    p.TransitionsSpeed = in.text();
    p.SceneIndex = clampChoiceIndex(in.number(), projectlimits::LastSceneIndex);

    p.SwfPath = in.text();
    p.FlashRestart = in.text() != QLatin1String("0");
    p.FlashPopupMenu = in.text() != QLatin1String("0");
    p.FlashQuality = clampChoiceIndex(in.number(), projectlimits::LastFlashQuality);

    p.VideoPath = in.text();
    p.VideoRestart = in.text() != QLatin1String("0");
}

} // namespace

QByteArray projectFileBytes(const Project& p)
{
    LineWriter out;
    out.list(p.Slides);
    out.number(p.SlideOrder);
    out.text(p.StretchToScreen ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    out.text(p.SlideInterval);
    out.text(p.EffectDuration);
    out.text(p.SpareEffectSpeed);
    out.text(p.SlideEffectSize);

    // The count of ticked rows, then each ticked row below RowCount in ascending order, the shape
    // readFields expects.
    out.number(static_cast<qint64>(p.EffectSelection.count()));
    for (int row = 0; row < effects::RowCount; ++row)
        if (p.EffectSelection[static_cast<size_t>(row)])
            out.number(row);

    out.list(p.Music);
    out.flag(p.MusicRestart);
    out.text(p.SlideBackground);

    out.list(p.Textures);
    out.flag(p.CameraChange);
    out.number(p.ResolutionIndex);
    out.text(p.TransitionsSpeed);
    out.number(p.SceneIndex);

    out.text(p.SwfPath);
    out.flag(p.FlashRestart);
    out.flag(p.FlashPopupMenu);
    out.number(p.FlashQuality);

    out.text(p.VideoPath);
    out.flag(p.VideoRestart);
    // The show section, empty for default options, follows the classic lines; its leading Ctrl+Z
    // is where LineReader stops.
    return out.bytes() + showsection::bytes(p.Show);
}

void WriteProjectFile(const QString& path, const Project& project)
{
    writeFileAtomically(path, projectFileBytes(project));
}

ProjectReadResult readProjectBytes(const QByteArray& bytes, Project& project)
{
    FieldReader in(bytes);
    ProjectReadResult result;
    try {
        readFields(in, project, result.effectsRead);
        // The section after the data's Ctrl+Z; a file without one holds the defaults.
        const qsizetype dataEnd = bytes.indexOf('\x1a');
        // Reached only when every field was read; the section starts just after the same first
        // Ctrl+Z that ended the data.
        project.Show = showsection::read(dataEnd < 0 ? QByteArray() : bytes.mid(dataEnd + 1));
    } catch (const StopLoad& stop) {
        result.outcome = ProjectReadResult::Outcome::Stopped;
        // The 1-based number of the last line taken: the one that failed or, for a list cut short,
        // the last line read.
        result.line = in.line();
        result.reason = stop.reason;
    }
    return result;
}

ProjectReadResult ReadProjectFile(const QString& path, Project& project)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {ProjectReadResult::Outcome::CannotOpen, 0, file.errorString()};
    return readProjectBytes(file.readAll(), project);
}
