// Users' passwords from several threads at once: one hash for a user and
// password, whichever thread makes it, and logins checked meanwhile.
#include "password_p.h"

#include <QString>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(PasswordThreadsTest, ThreadsSavingTheSameUserAtOnceGetOneHash)
{
    const QString user = QStringLiteral("racer");
    const QString password = QStringLiteral("same-for-all");
    std::vector<QString> hashes(3);
    std::vector<int> matches(3, -1);
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) {
        threads.emplace_back([&, i] {
            hashes[i] = ZelMemory::storedPasswordHash(user, password);
            matches[i] = ZelMemory::passwordMatches(hashes[i], password) ? 1 : 0;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(ZelMemory::isPasswordHash(hashes[0])) << hashes[0].toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hashes[0], hashes[i]);
        EXPECT_EQ(1, matches[i]);
    }
    // Later saves get the hash the threads agreed on.
    EXPECT_EQ(hashes[0], ZelMemory::storedPasswordHash(user, password));
}
