/*
 * Writes and reads the slide show's options section that follows the classic project data. bytes
 * emits nothing for default options; otherwise it writes a Ctrl+Z, the header line, one Key=Value
 * line per known choice and then the kept unknown lines. read finds the header, matches keys and
 * choice names regardless of letter case, and falls back to a default for a value it cannot use.
 * Each choice goes through one table of enum value and written name, used in both directions, so
 * what bytes writes, read maps back.
 */
#include "project/ShowSection.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include <QList>
#include <QString>

#include "project/Project.h"
#include "project/ValueForms.h"

namespace {

const QString kHeader = QStringLiteral("[Lumarq]");

// The text each choice is written as.
template <typename Choice>
using Names = std::initializer_list<std::pair<Choice, const char*>>;

const Names<PortraitFill> kPortraitFills = {
    {PortraitFill::Black, "black"}, {PortraitFill::Blur, "blur"}, {PortraitFill::Pair, "pair"}};
const Names<CaptionText> kCaptions = {{CaptionText::None, "none"},
                                      {CaptionText::Date, "date"},
                                      {CaptionText::Name, "name"},
                                      {CaptionText::DateAndName, "date+name"}};
const Names<ShowOrder> kOrders = {{ShowOrder::List, "list"}, {ShowOrder::Shuffle, "shuffle"}};
const Names<ClockFace> kClocks = {
    {ClockFace::None, "none"}, {ClockFace::Time, "time"}, {ClockFace::TimeAndDate, "time+date"}};
const Names<MonitorSlides> kMonitors = {{MonitorSlides::Same, "same"}, {MonitorSlides::Different, "different"}};
const Names<bool> kSwitch = {{false, "0"}, {true, "1"}};

template <typename Choice>
QString nameOf(Choice choice, Names<Choice> names)
{
    const auto found = std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == choice; });
    return QString::fromLatin1(found->second);
}

template <typename Choice>
void readChoice(const QString& value, Names<Choice> names, Choice& choice)
{
    // Compared regardless of case, so "BLUR" reads as PortraitFill::Blur.
    for (const auto& [c, name] : names)
        if (value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            choice = c;
            return;
        }
    // Choice{} is the enum's zero value, the first entry of each table: "gray" for PortraitFill
    // gives Black.
    choice = Choice{}; // not understood: the default
}

// A whole number of percent, "%" allowed after it, held within the range the editor offers.
int readPercent(const QString& value)
{
    QString digits = value;
    if (digits.endsWith(u'%'))
        digits.chop(1);
    // "20%" reads as 20, "80%" is held to 50, and text that is no number gives the default 15.
    const std::optional<int> n = parseWholeNumber(digits.trimmed());
    if (!n)
        return ShowOptions{}.panZoomAmount;
    return std::clamp(*n, projectlimits::PanZoomAmount.minimum, projectlimits::PanZoomAmount.maximum);
}

QList<std::pair<QString, QString>> knownLines(const ShowOptions& o)
{
    // This is also the order the keys are written in.
    return {{QStringLiteral("PortraitFill"), nameOf(o.portraitFill, kPortraitFills)},
            {QStringLiteral("PanZoom"), nameOf(o.panZoom, kSwitch)},
            {QStringLiteral("PanZoomAmount"), QString::number(o.panZoomAmount)},
            {QStringLiteral("Caption"), nameOf(o.caption, kCaptions)},
            {QStringLiteral("Order"), nameOf(o.order, kOrders)},
            {QStringLiteral("Clock"), nameOf(o.clock, kClocks)},
            {QStringLiteral("Monitors"), nameOf(o.monitors, kMonitors)}};
}

// Sets the choice a known key names; false for a key this version does not know.
bool readKnown(const QString& key, const QString& value, ShowOptions& o)
{
    const auto is = [&](const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("PortraitFill"))
        readChoice(value, kPortraitFills, o.portraitFill);
    else if (is("PanZoom"))
        readChoice(value, kSwitch, o.panZoom);
    else if (is("PanZoomAmount"))
        o.panZoomAmount = readPercent(value);
    else if (is("Caption"))
        readChoice(value, kCaptions, o.caption);
    else if (is("Order"))
        readChoice(value, kOrders, o.order);
    else if (is("Clock"))
        readChoice(value, kClocks, o.clock);
    else if (is("Monitors"))
        readChoice(value, kMonitors, o.monitors);
    else
        return false;
    return true;
}

// Lines end at CR LF; a CR or an LF alone also ends one, for a section edited by hand.
QStringList sectionLines(const QByteArray& afterDataEnd)
{
    // Only the text up to any further Ctrl+Z belongs to the section.
    QByteArray data = afterDataEnd.left(afterDataEnd.indexOf('\x1a') < 0 ? afterDataEnd.size()
                                                                          : afterDataEnd.indexOf('\x1a'));
    data.replace("\r\n", "\n");
    data.replace('\r', '\n');
    return QString::fromLocal8Bit(data).split(u'\n');
}

} // namespace

namespace showsection {

QByteArray bytes(const ShowOptions& options)
{
    // unknownLines are part of the comparison, so kept unknown lines alone still cause a section
    // to be written.
    if (options == ShowOptions{})
        return {};
    // The leading Ctrl+Z is what ends the classic data for LineReader and readProjectBytes.
    QByteArray out = "\x1a\r\n" + kHeader.toLocal8Bit() + "\r\n";
    for (const auto& [key, value] : knownLines(options))
        out += (key + u'=' + value).toLocal8Bit() + "\r\n";
    for (const QString& line : options.unknownLines)
        out += line.toLocal8Bit() + "\r\n";
    return out;
}

ShowOptions read(const QByteArray& afterDataEnd)
{
    ShowOptions options;
    const QStringList lines = sectionLines(afterDataEnd);
    // Lines before the header are ignored; without a header every choice stays at its default.
    const auto header = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.trimmed() == kHeader; });
    if (header == lines.end())
        return options;
    for (auto line = std::next(header); line != lines.end(); ++line) {
        if (line->trimmed().isEmpty())
            continue;
        const qsizetype equals = line->indexOf(u'=');
        const QString key = line->left(equals < 0 ? 0 : equals).trimmed();
        const QString value = equals < 0 ? QString() : line->mid(equals + 1).trimmed();
        // A line without "=" or with an unknown key is kept untrimmed and written back after the
        // known lines; a repeated known key takes its last value.
        if (equals < 0 || !readKnown(key, value, options))
            options.unknownLines << *line;
    }
    return options;
}

} // namespace showsection
