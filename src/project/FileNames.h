#pragma once

#include <QString>

// The file name of a path written with "/" or "\": the part after the last of either.
QString fileNameOf(const QString& path);
