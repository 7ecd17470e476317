/*
 * Maps saver kinds to descriptor codes and editor page numbers; both come from the enum's values,
 * with the page equal to the value and the code one more.
 */
#include "project/SaverKind.h"

// Video, value 3, gives code "4".
QString kindCode(SaverKind kind) { return QString::number(static_cast<int>(kind) + 1); }

SaverKind kindFromCode(const QString& code)
{
    if (code == u"2")
        return SaverKind::Scene3D;
    if (code == u"3")
        return SaverKind::Flash;
    if (code == u"4")
        return SaverKind::Video;
    return SaverKind::SlideShow;
}

int pageOfKind(SaverKind kind) { return static_cast<int>(kind); }

std::optional<SaverKind> kindOfPage(int page)
{
    // Any page outside 0..3 gives no kind.
    if (page < static_cast<int>(SaverKind::SlideShow) || page > static_cast<int>(SaverKind::Video))
        return std::nullopt;
    return static_cast<SaverKind>(page);
}
