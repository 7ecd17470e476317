#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>

#include "platform/SingleInstance.h"

// The idle watcher's one-per-user rule: the lock holds until its holder goes, then it is free.
TEST(SingleInstance, OnlyTheFirstHoldsTheLockUntilItGoes)
{
    const QString name = QStringLiteral("lumarq-single-instance-test-%1").arg(QCoreApplication::applicationPid());
    auto first = std::make_unique<platform::SingleInstance>(name);
    EXPECT_TRUE(first->isFirst());
    EXPECT_FALSE(platform::SingleInstance(name).isFirst());
    EXPECT_TRUE(platform::SingleInstance(name + "-other").isFirst());
    first.reset();
    EXPECT_TRUE(platform::SingleInstance(name).isFirst());
}
