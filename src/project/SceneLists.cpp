/*
 * Builds the entries of the editor's choice boxes in the order whose positions the project stores
 * as indexes.
 */
#include "project/SceneLists.h"

#include "project/SceneCatalogue.h"

QStringList screenModeNames()
{
    static const char* const sizes[] = {"640x480",   "800x600",   "1024x768",  "1152x864",  "1280x768",
                                        "1280x1024", "1400x1050", "1600x1200", "1792x1344", "1800x1440",
                                        "1920x1080", "1920x1200", "1920x1440", "2048x1536"};
    QStringList names{QStringLiteral("Default system mode")};
    // Depth is the outer loop: entries 1 to 14 are the 16-bit sizes and 15 to 28 the 32-bit ones,
    // so with the default at 0 there are 29 entries, up to LastResolutionIndex 28.
    for (const char* depth : {"16", "32"})
        for (const char* size : sizes)
            names << QStringLiteral("%1 pixels, %2 bit").arg(QLatin1String(size), QLatin1String(depth));
    return names;
}

QStringList sceneNames()
{
    QStringList names;
    // Catalogue order, so each name's position equals its row's index, as the catalogue's
    // static_assert checks.
    for (const SceneRow& row : kSceneCatalogue)
        names << QString::fromUtf8(row.name);
    return names;
}

QStringList flashQualityNames()
{
    return {"High draw quality but low performance", "High performance but low draw quality"};
}
