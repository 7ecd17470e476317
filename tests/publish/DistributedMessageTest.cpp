// The last message of a publishing run: the files made and the systems the saver runs on, as the
// installer compiler named them.

#include "publish/DistributedMessage.h"

#include <gtest/gtest.h>

namespace {

TEST(DistributedMessage, NamesTheFilesAndTheSystemsTheSaverRunsOn)
{
    const struct {
        const char* name;
        DistributedFiles files;
        const char* text;
    } cases[] = {
        {"made on 12", {"/home/ann/Output", "Beach_setup.run", "Beach_1.2_amd64.deb", "Runs on Debian 12 and 13"},
         "Screensaver successfully distributed.\r\nDo you want install to your computer?\r\n\r\nIn /home/ann/Output:\r\n"
         "Beach_setup.run (installs for one user)\r\nBeach_1.2_amd64.deb (Debian package, for all users)\r\n\r\n"
         "Runs on Debian 12 and 13."},
        {"made on 13", {"/o", "B_setup.run", "", "Runs on Debian 13 (not Debian 12)"},
         "Screensaver successfully distributed.\r\nDo you want install to your computer?\r\n\r\nIn /o:\r\n"
         "B_setup.run (installs for one user)\r\n\r\nRuns on Debian 13 (not Debian 12)."},
        {"compiler silent", {"/o", "B_setup.run", "", ""},
         "Screensaver successfully distributed.\r\nDo you want install to your computer?\r\n\r\nIn /o:\r\n"
         "B_setup.run (installs for one user)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(distributedMessage(c.files).toStdString(), c.text) << c.name;
}

// runsOnLine picks out the compiler's own line about supported systems from its whole output and
// drops the line ending, so the message above can quote that line.
TEST(DistributedMessage, TakesTheSystemsFromTheCompilersOwnLine)
{
    EXPECT_EQ(runsOnLine("Successful compile: /o/B_setup.run\nRuns on Debian 12 and 13\nDebian package: /o/B.deb\n"),
              "Runs on Debian 12 and 13");
    // The compile line that only contains "Runs on" inside a file name is passed over for the line
    // that begins with "Runs", and its trailing carriage return is removed.
    EXPECT_EQ(runsOnLine("Successful compile: /o/Runs on_setup.run\nRuns only on systems newer than Debian 13\r\n"),
              "Runs only on systems newer than Debian 13");
    // Output without such a line gives an empty string, which distributedMessage then leaves out
    // together with its blank line, as in the "compiler silent" case.
    EXPECT_EQ(runsOnLine("Successful compile: /o/B_setup.run\n"), "");
}

} // namespace
