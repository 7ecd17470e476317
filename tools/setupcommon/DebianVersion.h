#pragma once

#include <QString>

namespace setup {

// Compares two Debian package versions ([epoch:]upstream[-revision]) as dpkg does: negative
// when `a` is older than `b`, zero when they are equal, positive when `a` is newer.
int compareDebianVersions(const QString& a, const QString& b);

// The upstream part of a version, without epoch and Debian revision: "1:1.2.13.dfsg-1" -> "1.2.13.dfsg".
QString upstreamVersion(const QString& version);

} // namespace setup
