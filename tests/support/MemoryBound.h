#pragma once

#include <functional>

#include <QtGlobal>

// Runs a piece of work in a child process whose address space may grow by at most a
// given number of bytes, and reports how far its resident memory climbed meanwhile.
struct BoundedRun {
    bool succeeded = false;       // the work returned true within the bound
    qint64 peakResidentGrowth = 0; // bytes, the child's peak resident set above its start
};

BoundedRun runWithinMemory(qint64 extraBytes, const std::function<bool()>& work);
