/*
 * Writes and reads the engine's seven-line run settings file. runSettingsBytes puts one value per
 * line, each ending in CR LF. writeRunSettings commits through QSaveFile, so the file is replaced
 * only when the whole write succeeds. Reading accepts LF or CR LF endings and checks each numbered
 * line against its range. A bad line keeps that field's default and adds a note, so one read
 * returns the settings and all problems together.
 */
#include "scene3d/RunSettings.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

namespace {

const QList<QSize> kModeSizes = {
    {640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 768}, {1280, 1024}, {1400, 1050},
    {1600, 1200}, {1792, 1344}, {1800, 1440}, {1920, 1080}, {1920, 1200}, {1920, 1440}, {2048, 1536},
};

QList<QByteArray> fileLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    // A trailing newline would otherwise leave an empty last line counted as a line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

// Line `number` (1-based) as a whole number within low..high, or a note in `problems`.
bool numberLine(const QList<QByteArray>& lines, int number, int low, int high, int& value, QStringList& problems)
{
    if (number > lines.size()) {
        problems << QStringLiteral("%1: line %2 is missing").arg(kRunSettingsFileName).arg(number);
        return false;
    }
    bool ok = false;
    const int parsed = lines[number - 1].trimmed().toInt(&ok);
    // Empty or non-integer text after trimming, or a value out of range, adds a note and leaves
    // `value` untouched.
    if (!ok || parsed < low || parsed > high) {
        problems << QStringLiteral("%1: line %2 (\"%3\") is not a number from %4 to %5")
                        .arg(kRunSettingsFileName).arg(number)
                        .arg(QString::fromLatin1(lines[number - 1])).arg(low).arg(high);
        return false;
    }
    value = parsed;
    return true;
}

} // namespace

ScreenMode screenModeOf(int index)
{
    // Modes 1 to 14 give these sizes at 16 bits, 15 to 28 the same sizes at 32. Mode 16 is 800×600
    // at 32. Any other index gives a default mode.
    if (index >= 1 && index <= 14)
        return {kModeSizes[index - 1], 16};
    if (index >= 15 && index <= 28)
        return {kModeSizes[index - 15], 32};
    return {};
}

QByteArray runSettingsBytes(const RunSettings& settings)
{
    const QList<QByteArray> lines = {
        QByteArray::number(settings.screenWidth),
        QByteArray::number(settings.screenHeight),
        QByteArray::number(settings.screenModeIndex),
        settings.cameraChange ? "1" : "0",
        settings.transitionsSpeed.toLatin1(),
        QByteArray::number(settings.sceneIndex),
        QByteArray::number(settings.textureCount),
    };
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

bool writeRunSettings(const QString& path, const RunSettings& settings)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = runSettingsBytes(settings);
    // A short write returns false without commit, so QSaveFile discards it and the old file stays.
    return file.write(bytes) == bytes.size() && file.commit();
}

RunSettingsRead readRunSettingsBytes(const QByteArray& bytes)
{
    RunSettingsRead read;
    RunSettings& settings = read.settings;
    const QList<QByteArray> lines = fileLines(bytes);
    int width = 0, height = 0;
    const bool widthRead = numberLine(lines, 1, 1, 65535, width, read.problems);
    const bool heightRead = numberLine(lines, 2, 1, 65535, height, read.problems);
    // Width and height are taken only as a pair, so one bad line leaves both at their defaults.
    if (widthRead && heightRead) {
        settings.screenWidth = width;
        settings.screenHeight = height;
    }
    numberLine(lines, 3, 0, kScreenModeCount - 1, settings.screenModeIndex, read.problems);
    int camera = 0;
    if (numberLine(lines, 4, 0, 1, camera, read.problems))
        settings.cameraChange = camera == 1;
    if (lines.size() < 5) {
        read.problems << QStringLiteral("%1: line 5 is missing").arg(kRunSettingsFileName);
    } else {
        // The text is kept even when it is no usable speed; transitionsSpeedValue gives 30 for it.
        settings.transitionsSpeed = QString::fromLatin1(lines[4]);
        bool speedOk = false;
        transitionsSpeedValue(settings.transitionsSpeed, &speedOk);
        if (!speedOk)
            read.problems << QStringLiteral("%1: line 5 (\"%2\") is no speed; 30 inches per second instead")
                                 .arg(kRunSettingsFileName, settings.transitionsSpeed);
    }
    numberLine(lines, 6, 0, kSceneCount - 1, settings.sceneIndex, read.problems);
    numberLine(lines, 7, 0, 100000, settings.textureCount, read.problems);
    return read;
}

RunSettingsRead readRunSettings(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        RunSettingsRead read;
        read.problems << QStringLiteral("cannot read %1 (%2); default settings instead").arg(path, file.errorString());
        return read;
    }
    return readRunSettingsBytes(file.readAll());
}

double transitionsSpeedValue(const QString& text, bool* ok)
{
    bool parsed = false;
    const double value = text.trimmed().toDouble(&parsed);
    // Zero, negatives and values above 100000 are unusable: "0" or "-5" give 30 with ok false.
    const bool usable = parsed && value > 0 && value <= 100000;
    if (ok)
        *ok = usable;
    return usable ? value : 30.0;
}
