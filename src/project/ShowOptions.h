#pragma once

#include <QStringList>

// The slide show's own choices beyond the classic ones: how a portrait photo
// fills the screen, pan and zoom, captions, shuffled order, a clock and what
// each monitor shows. The project file keeps them in a section of its own
// after the classic lines; every default is the classic behaviour, and a
// project left at the defaults is saved without that section.
enum class PortraitFill { Black, Blur, Pair };
enum class CaptionText { None, Date, Name, DateAndName };
enum class ShowOrder { List, Shuffle };
enum class ClockFace { None, Time, TimeAndDate };
enum class MonitorSlides { Same, Different };

struct ShowOptions {
    PortraitFill portraitFill = PortraitFill::Black;
    bool panZoom = false;
    int panZoomAmount = 15; // percent of the picture's size the move covers
    CaptionText caption = CaptionText::None;
    ShowOrder order = ShowOrder::List;
    ClockFace clock = ClockFace::None;
    MonitorSlides monitors = MonitorSlides::Same;
    // "Key=Value" lines of the section that this version does not know, kept
    // as they were read so that a save hands them on.
    QStringList unknownLines;

    bool operator==(const ShowOptions&) const = default;
};
