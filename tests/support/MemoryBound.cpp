#include "support/MemoryBound.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// A line of /proc/self/status such as "VmSize:   123 kB", in bytes.
qint64 statusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string name;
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

void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

[[noreturn]] void runChild(int resultPipe, qint64 extraBytes, const std::function<bool()>& work)
{
    const rlimit bound{rlim_t(statusBytes("VmSize") + extraBytes), rlim_t(statusBytes("VmSize") + extraBytes)};
    setrlimit(RLIMIT_AS, &bound);
    resetPeakResident();
    const qint64 start = statusBytes("VmRSS");
    BoundedRun run;
    run.succeeded = work();
    run.peakResidentGrowth = statusBytes("VmHWM") - start;
    [[maybe_unused]] const auto written = write(resultPipe, &run, sizeof run);
    _exit(0);
}

} // namespace

BoundedRun runWithinMemory(qint64 extraBytes, const std::function<bool()>& work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        runChild(fds[1], extraBytes, work);
    }
    close(fds[1]);
    BoundedRun run;
    const bool reported = child > 0 && read(fds[0], &run, sizeof run) == sizeof run;
    close(fds[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return reported ? run : BoundedRun{};
}
