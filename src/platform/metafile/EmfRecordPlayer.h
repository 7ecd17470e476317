/*
 * Declares the EMF record type numbers and a player that turns each record into calls on a
 * GdiCanvas it holds by reference, alongside an ObjectTable of its own. Records enter only through
 * play, which is given the type number and the whole record. The private members are per-family
 * handlers and per-record helpers that all read that same whole record.
 */
#pragma once

#include <QPolygonF>

#include "platform/metafile/ByteView.h"
#include "platform/metafile/GdiCanvas.h"
#include "platform/metafile/GdiObjects.h"

namespace metafile {

namespace emfrecord {
// The type numbers are those the EMF format assigns, so gaps are record types not named here. The
// enum is unnamed so each constant compares directly with play's quint32 type.
enum : quint32 {
    EMR_HEADER = 1, EMR_POLYBEZIER = 2, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6, EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12, EMR_EOF = 14,
    EMR_SETPIXELV = 15, EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20, EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27, EMR_EXCLUDECLIPRECT = 29, EMR_INTERSECTCLIPRECT = 30,
    EMR_SCALEVIEWPORTEXTEX = 31, EMR_SCALEWINDOWEXTEX = 32, EMR_SAVEDC = 33, EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35, EMR_MODIFYWORLDTRANSFORM = 36, EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40, EMR_ANGLEARC = 41,
    EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_ROUNDRECT = 44, EMR_ARC = 45, EMR_CHORD = 46,
    EMR_PIE = 47, EMR_CREATEPALETTE = 49, EMR_LINETO = 54, EMR_ARCTO = 55, EMR_SETARCDIRECTION = 57,
    EMR_BEGINPATH = 59, EMR_ENDPATH = 60, EMR_CLOSEFIGURE = 61, EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63, EMR_STROKEPATH = 64, EMR_SELECTCLIPPATH = 67, EMR_ABORTPATH = 68,
    EMR_FILLRGN = 71, EMR_PAINTRGN = 74, EMR_EXTSELECTCLIPRGN = 75, EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77, EMR_SETDIBITSTODEVICE = 80, EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTA = 83, EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85, EMR_POLYGON16 = 86, EMR_POLYLINE16 = 87, EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89, EMR_POLYPOLYLINE16 = 90, EMR_POLYPOLYGON16 = 91, EMR_CREATEMONOBRUSH = 93,
    EMR_CREATEDIBPATTERNBRUSHPT = 94, EMR_EXTCREATEPEN = 95, EMR_SMALLTEXTOUT = 108,
    EMR_ALPHABLEND = 114, EMR_TRANSPARENTBLT = 116,
};
} // namespace emfrecord

// Draws EMF records onto a canvas and keeps the file's object table.
class EmfRecordPlayer {
public:
    // Only the reference is stored, so the canvas must outlive the player; objects_ starts
    // default-constructed.
    explicit EmfRecordPlayer(GdiCanvas& canvas) : canvas_(canvas) {}

    // `record`: the whole record, type and size included, so offsets match the format's.
    void play(quint32 type, ByteView record);

private:
    // Handlers for families of records, each given the same type and whole record that play
    // received.
    bool playState(quint32 type, ByteView r);
    bool playMapping(quint32 type, ByteView r);
    bool playObject(quint32 type, ByteView r);
    bool playPoly(quint32 type, ByteView r);
    bool playShape(quint32 type, ByteView r);
    bool playPath(quint32 type, ByteView r);
    bool playClipAndRegion(quint32 type, ByteView r);
    bool playText(quint32 type, ByteView r);
    bool playBitmap(quint32 type, ByteView r);

    // Helpers for single record kinds; selectObject takes just an object index rather than a
    // record.
    void modifyWorldTransform(ByteView r);
    void createExtPen(ByteView r);
    void createFont(ByteView r);
    void createPatternBrush(ByteView r);
    void selectObject(quint32 index);
    void extTextOut(quint32 type, ByteView r);
    void smallTextOut(ByteView r);
    void blit(quint32 type, ByteView r);
    void stretchDibits(ByteView r);
    void setDibitsToDevice(ByteView r);

    // Not owned: the player draws into a canvas whose state and lifetime belong to the caller.
    GdiCanvas& canvas_;
    ObjectTable objects_;
};

} // namespace metafile
