#include <gtest/gtest.h>

#include "platform/flash/engine/FlashPage.h"
#include "platform/flash/engine/FlashRequestGuard.h"

#include <QGuiApplication>
#include <QTcpServer>
#include <QVariant>
#include <QWebEngineView>

#include "support/EventWait.h"

using platform::FlashPage;

namespace {

// Loads `url` from inside the page and tells what came of it: the status, or "refused".
const char* const kLoad = R"((function (url) {
  try {
    const request = new XMLHttpRequest();
    request.open("GET", url, false);
    request.send();
    return String(request.status);
  } catch (error) {
    return "refused";
  }
})(%1))";

class FlashPageOnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the xcb platform (an X server)";
        // The page is parented to the view, so it is destroyed with the fixture's view member.
        page_ = new FlashPage(&view_);
        view_.setPage(page_);
        view_.resize(160, 120);
        view_.show();
        bool ready = false;
        QObject::connect(page_, &FlashPage::ready, [&] { ready = true; });
        // open() is called only after the ready connection exists, so a quick signal cannot be
        // missed; SetUp then waits up to 30 s for it.
        page_->open();
        ASSERT_TRUE(waitFor([&] { return ready; }, 30000));
    }

    QString run(const QString& script)
    {
        QVariant result;
        bool done = false;
        // runJavaScript is asynchronous. This waits up to 10 s for the callback and returns its
        // value as a string, which is empty if the wait runs out.
        page_->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        waitFor([&] { return done; }, 10000);
        return result.toString();
    }

    // Wraps the URL in double quotes and puts it in place of %1 in kLoad, so the script yields a
    // status such as "200" or "refused". No escaping is done, so URLs must not contain quotes.
    QString load(const QString& url) { return run(QString::fromLatin1(kLoad).arg(QLatin1Char('"') + url + '"')); }

    QWebEngineView view_;
    FlashPage* page_ = nullptr;
};

TEST_F(FlashPageOnX11, ServesThePlayersFilesAndNothingElse)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString local = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    const int refusedBefore = platform::FlashRequestGuard::refusedCount();

    EXPECT_EQ(load(QStringLiteral("lumarq-flash://player/player.js")), QStringLiteral("200"));
    EXPECT_EQ(load(QStringLiteral("lumarq-flash://player/ruffle/ruffle.js")), QStringLiteral("200"));
    EXPECT_EQ(load(local + QStringLiteral("xhr")), QStringLiteral("refused"));
    EXPECT_EQ(load(QStringLiteral("file:///etc/hostname")), QStringLiteral("refused"));
    EXPECT_EQ(load(QStringLiteral("lumarq-flash://player/../../../etc/hostname")), QStringLiteral("refused"));
    EXPECT_EQ(load(QStringLiteral("lumarq-flash://player/ruffle/package.json")), QStringLiteral("refused"));
    EXPECT_EQ(load(QStringLiteral("lumarq-flash://movie/unknown.swf")), QStringLiteral("refused"));
    EXPECT_EQ(load(QStringLiteral("lumarq-flash://elsewhere/player.js")), QStringLiteral("refused"));
    // The fetch outcome is not returned; the 'asked' literal only shows the script ran. Whether
    // the request got through is judged below by the server and the counter.
    EXPECT_EQ(run(QStringLiteral("fetch('%1fetch').then(() => 1, () => 0); 'asked'").arg(local)), QStringLiteral("asked"));
    run(QStringLiteral("const picture = new Image(); picture.src = '%1image'; 'asked'").arg(local));
    run(QStringLiteral("window.location.href = '%1page'; 'asked'").arg(local));
    // Gives the asynchronous fetch, image and navigation 1.5 s to reach the server if they were
    // let through.
    runEventsFor(1500);

    EXPECT_FALSE(server.hasPendingConnections()) << "nothing reached the network";
    // At least two of the three asynchronous attempts must show up in FlashRequestGuard's refusal
    // count.
    EXPECT_GE(platform::FlashRequestGuard::refusedCount() - refusedBefore, 2);
    EXPECT_EQ(page_->url(), QUrl(QStringLiteral("lumarq-flash://player/player.html"))) << "the page stayed";
}

} // namespace
