#pragma once

#include <functional>

#include <QtGlobal>

// Runs a piece of work in a process of its own whose address space may grow by
// at most a given number of bytes, and reports how far its resident memory
// climbed meanwhile. The process is the test program started afresh for the
// current test, which runs up to this call and there does the work under the
// bound (a forked copy would inherit thread pools without their threads).
struct BoundedRun {
    bool succeeded = false;        // the work returned true within the bound
    qint64 peakResidentGrowth = 0; // bytes, the process's peak resident set above its start
};

BoundedRun runWithinMemory(qint64 extraBytes, const std::function<bool()>& work);
