#include "platform/flash/FlashProfile.h"

#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>

#include <unistd.h>

#include "platform/flash/FlashRequestGuard.h"
#include "platform/flash/FlashSchemeHandler.h"

namespace platform {

namespace {

// The scheme must be known to the web engine before its first class is made.
void registerFlashScheme()
{
    QWebEngineUrlScheme scheme(kFlashScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// The web engine's sandbox cannot start for the root user; its pages then run
// without it (they still reach nothing but the program's scheme).
void allowRunningAsRoot()
{
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

struct SharedProfile {
    QWebEngineProfile* profile = nullptr;
    FlashSchemeHandler* handler = nullptr;
};

SharedProfile makeProfile()
{
    registerFlashScheme();
    allowRunningAsRoot();
    SharedProfile shared;
    shared.profile = new QWebEngineProfile(QCoreApplication::instance()); // no name: off the record
    shared.profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    shared.profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    shared.profile->setSpellCheckEnabled(false);
    shared.handler = new FlashSchemeHandler(shared.profile);
    shared.profile->installUrlSchemeHandler(kFlashScheme, shared.handler);
    shared.profile->setUrlRequestInterceptor(new FlashRequestGuard(shared.profile));
    return shared;
}

const SharedProfile& sharedProfile()
{
    static const SharedProfile shared = makeProfile();
    return shared;
}

} // namespace

QWebEngineProfile* flashProfile()
{
    return sharedProfile().profile;
}

FlashSchemeHandler* flashSchemeHandler()
{
    return sharedProfile().handler;
}

} // namespace platform
