#pragma once

#include <QPointF>
#include <QSizeF>
#include <QTransform>

namespace metafile {

enum MapMode {
    MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4,
    MM_HIENGLISH = 5, MM_TWIPS = 6, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8,
};

// Page space to device space: the window (logical origin and extent) is mapped
// onto the viewport (device origin and extent) as the map mode says.
class PageMapping {
public:
    // `devicePixelsPerMm`: device units per millimetre, for the metric and English modes.
    PageMapping(QSizeF devicePixelsPerMm, int mode);

    int mode() const { return mode_; }
    void setMode(int mode);

    void setWindowOrg(QPointF org) { windowOrg_ = org; }
    void setViewportOrg(QPointF org) { viewportOrg_ = org; }
    void offsetWindowOrg(QPointF by) { windowOrg_ += by; }
    void offsetViewportOrg(QPointF by) { viewportOrg_ += by; }
    // Extents only change in the isotropic and anisotropic modes; zero or absurd extents are refused.
    void setWindowExt(QSizeF ext);
    void setViewportExt(QSizeF ext);
    void scaleWindowExt(double xNum, double xDenom, double yNum, double yDenom);
    void scaleViewportExt(double xNum, double xDenom, double yNum, double yDenom);

    QPointF windowOrg() const { return windowOrg_; }
    QSizeF windowExt() const { return windowExt_; }

    QTransform pageToDevice() const;

private:
    bool extentsAreFree() const { return mode_ == MM_ISOTROPIC || mode_ == MM_ANISOTROPIC; }
    static bool usable(QSizeF ext);

    QSizeF pixelsPerMm_;
    int mode_ = MM_TEXT;
    QPointF windowOrg_;
    QPointF viewportOrg_;
    QSizeF windowExt_{1, 1};
    QSizeF viewportExt_{1, 1};
};

} // namespace metafile
