/*
 * Runs a piece of work under an address-space cap by starting the test program again on the
 * current test only, with the call's number in an environment variable. runWithinMemory numbers
 * its calls with a static counter. In the started process, a call whose number differs returns a
 * success without doing its work, and the matching call goes to runHere. runHere caps the address
 * space, resets the resident peak, does the work, prints a one-line report and ends the process.
 * The first process reads that report from the child's standard output.
 */
#include "support/MemoryBound.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Which call of the test the started process runs under the bound.
constexpr char kBoundedCall[] = "LUMARQ_BOUNDED_CALL";

// A line of /proc/self/status such as "VmSize:   123 kB", in bytes.
qint64 statusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    // Reads one whitespace-separated word at a time. On a match the next word is the count of
    // kilobytes, so "VmRSS:  2048 kB" gives 2097152; any other line is skipped to its end, so
    // values and units are never taken for names. A field that is not found gives 0.
    while (status >> name) {
        if (name == field + ":") {
            qint64 kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        std::getline(status, name);
    }
    return 0;
}

[[noreturn]] void runHere(qint64 extraBytes, const std::function<bool()>& work)
{
    // The cap is the address space already mapped plus extraBytes: 400 MB mapped and 64 MB extra
    // allow 464 MB. The soft and hard limits are equal, so the work cannot raise its own cap.
    const auto bound = rlim_t(statusBytes("VmSize") + extraBytes);
    const rlimit limit{bound, bound};
    setrlimit(RLIMIT_AS, &limit);
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
    const qint64 start = statusBytes("VmRSS");
    const bool succeeded = work();
    // Growth is the peak resident size minus the size just before the work. The report starts on a
    // fresh line so the parent's pattern finds it among other output.
    std::printf("\nbounded run: %d %lld\n", succeeded ? 1 : 0, statusBytes("VmHWM") - start);
    std::fflush(stdout);
    // _exit skips static destructors and the rest of the test run, so nothing after the work adds
    // to the output or to the memory.
    _exit(0);
}

BoundedRun runInProcessOfItsOwn(int call)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kBoundedCall, QString::number(call));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    // The child gets five minutes at most; one still running then is killed, and the default
    // failed result with zero growth is returned.
    if (!child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished();
        return {};
    }
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    const auto report = QRegularExpression(QStringLiteral("bounded run: (\\d) (-?\\d+)")).match(output);
    // A child that died before printing, for instance inside the work, leaves no report; its
    // output goes to stderr.
    if (!report.hasMatch()) {
        std::fprintf(stderr, "the bounded run ended without a report:\n%s\n", qPrintable(output));
        return {};
    }
    return BoundedRun{report.captured(1) == QLatin1String("1"), report.captured(2).toLongLong()};
}

} // namespace

BoundedRun runWithinMemory(qint64 extraBytes, const std::function<bool()>& work)
{
    static int calls = 0;
    const int call = ++calls;
    if (qEnvironmentVariableIsSet(kBoundedCall)) {
        if (qEnvironmentVariableIntValue(kBoundedCall) == call)
            runHere(extraBytes, work);
        return BoundedRun{true, 0}; // an earlier call, run under its bound by a process of its own
    }
    return runInProcessOfItsOwn(call);
}
