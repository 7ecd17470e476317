/*
 * Picks the media backend and, unless the environment names another, Qt's offscreen platform
 * before the application is made, then runs every test.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/media/MediaBackend.h"

int main(int argc, char** argv)
{
    platform::selectMediaBackend();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
