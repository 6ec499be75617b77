// Helpers of the SQL store tests: expecting a StoreError of a kind and
// message, scratch PostgreSQL databases on the test cluster, recording what
// a watcher or listener thread reported.
#ifndef STORE_TEST_SUPPORT_H
#define STORE_TEST_SUPPORT_H

#include "pg_listener_p.h"
#include "sql_connection_p.h"
#include "sql_error_p.h"
#include "sql_schema_p.h"
#include "sql_url_p.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace StoreTest {

inline std::string str(const QString& text)
{
    return text.toStdString();
}

// Runs body and returns the StoreError it throws; fails the test when it
// throws nothing or something else.
template <typename Body>
ZelSql::StoreError storeErrorOf(Body body)
{
    try {
        body();
    } catch (const ZelSql::StoreError& error) {
        return error;
    } catch (const std::exception& other) {
        ADD_FAILURE() << "threw a std::exception that is no StoreError: " << other.what();
        return ZelSql::StoreError(ZelSql::StoreError::Internal, QStringLiteral("<not a StoreError>"));
    }
    ADD_FAILURE() << "threw nothing";
    return ZelSql::StoreError(ZelSql::StoreError::Internal, QStringLiteral("<nothing thrown>"));
}

#define EXPECT_STORE_ERROR(expectedKind, expectedMessage, statement)                                               \
    do {                                                                                                           \
        const ZelSql::StoreError storeError_ = StoreTest::storeErrorOf([&] { statement; });                        \
        EXPECT_STREQ(ZelSql::StoreError::kindName(expectedKind), ZelSql::StoreError::kindName(storeError_.kind())) \
            << storeError_.what();                                                                                 \
        EXPECT_EQ(StoreTest::str(expectedMessage), StoreTest::str(storeError_.message()));                         \
    } while (false)

// The test cluster's URL (scripts/with-postgresql.sh); empty when none.
inline QString postgresqlUrl()
{
    return QString::fromLocal8Bit(qgetenv("ZEL_TEST_POSTGRESQL_URL"));
}

// The test cluster's URL over TLS (sslmode=verify-full); empty when none.
inline QString postgresqlTlsUrl()
{
    return QString::fromLocal8Bit(qgetenv("ZEL_TEST_POSTGRESQL_TLS_URL"));
}

#define SKIP_WITHOUT_POSTGRESQL_URL(url, variable)                                                \
    do {                                                                                          \
        if (StoreTest::postgresqlUrl().isEmpty() || (url).isEmpty())                              \
            GTEST_SKIP() << "no PostgreSQL server: " variable " is not set (run the tests under " \
                            "scripts/with-postgresql.sh)";                                        \
    } while (false)
#define SKIP_WITHOUT_POSTGRESQL() SKIP_WITHOUT_POSTGRESQL_URL(StoreTest::postgresqlUrl(), "ZEL_TEST_POSTGRESQL_URL")
#define SKIP_WITHOUT_POSTGRESQL_TLS() \
    SKIP_WITHOUT_POSTGRESQL_URL(StoreTest::postgresqlTlsUrl(), "ZEL_TEST_POSTGRESQL_URL or ZEL_TEST_POSTGRESQL_TLS_URL")

// The test URL with its database replaced by name.
inline ZelSql::StoreUrl urlOfDatabase(const QString& name)
{
    ZelSql::StoreUrl url = ZelSql::parseStoreUrl(postgresqlUrl());
    bool replaced = false;
    for (auto& parameter : url.parameters) {
        if (parameter.first == QLatin1String("dbname")) {
            parameter.second = name;
            replaced = true;
        }
    }
    if (!replaced)
        url.parameters.append(qMakePair(QStringLiteral("dbname"), name));
    return url;
}

// The same as text (postgresql://USER@HOST/NAME?...), for opening by URL.
inline QString urlTextOfDatabase(const QString& name, const QString& base = postgresqlUrl())
{
    QString text = base;
    const int scheme = text.indexOf(QLatin1String("://"));
    const int path = scheme < 0 ? -1 : text.indexOf(QLatin1Char('/'), scheme + 3);
    if (path < 0)
        return text;
    const int query = text.indexOf(QLatin1Char('?'), path);
    return text.left(path + 1) + name + (query < 0 ? QString() : text.mid(query));
}

// An empty database of its own for one test, dropped at the end.
class ScratchDatabase
{
public:
    ScratchDatabase();
    ~ScratchDatabase();
    const QString& name() const { return mName; }
    ZelSql::StoreUrl url() const { return urlOfDatabase(mName); }
    QString urlText() const { return urlTextOfDatabase(mName); }
    // The same database over TLS (postgresqlTlsUrl).
    QString tlsUrlText() const { return urlTextOfDatabase(mName, postgresqlTlsUrl()); }

private:
    QString mName;
};

// Runs one statement on the test cluster's own database (zel).
void adminExec(const QString& sql);

// The tables of a store, sorted.
QStringList sortedTables(ZelSql::Connection& connection);
// The tables this build creates, sorted.
QStringList expectedTables();
// This build's schema plan with one more version, whose step adds a column
// nodes.colour set to "red" (and then fails when told to).
ZelSql::SchemaPlan planWithColour(ZelSql::Connection& connection, bool failing = false);
// Inserts a node row (position: the next among its siblings) and answers
// its nid; parentNid 0 makes a root.
qint64 insertNode(ZelSql::Connection& connection, const QString& id, qint64 parentNid, const QString& name);
qint64 count(ZelSql::Connection& connection, const QString& sql, const QVariantList& values = QVariantList());
// The schema's constraints, cascades and orders, on a store just created.
void expectSchemaRules(ZelSql::Connection& connection);

// Runs body(i) on count threads at once; answers the texts of what they threw.
inline QStringList onThreads(int count, const std::function<void(int)>& body)
{
    std::mutex mutex;
    QStringList failures;
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            try {
                body(i);
            } catch (const std::exception& error) {
                std::lock_guard<std::mutex> lock(mutex);
                failures << QString::fromUtf8(error.what());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    return failures;
}

// What a watcher or listener thread reported, in order; a PostgreSQL
// listener's as "notify:PAYLOAD@PID", "lost", "regained".
class EventRecorder
{
public:
    void record(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEvents.push_back(event);
        mChanged.notify_all();
    }
    ZelSql::PgListener::Handlers listenerHandlers()
    {
        ZelSql::PgListener::Handlers handlers;
        handlers.notified = [this](const QByteArray& payload, int pid) {
            record("notify:" + payload.toStdString() + "@" + std::to_string(pid));
        };
        handlers.lost = [this](const QString&) { record("lost"); };
        handlers.regained = [this] { record("regained"); };
        return handlers;
    }
    // Waits until event was recorded times times; false when not after a
    // minute (a guard against hanging, not a timing).
    bool waitFor(const std::string& event, long times = 1)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::minutes(1),
                                 [&] { return std::count(mEvents.begin(), mEvents.end(), event) >= times; });
    }
    std::vector<std::string> events()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mEvents;
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<std::string> mEvents;
};

} // namespace StoreTest

#endif
