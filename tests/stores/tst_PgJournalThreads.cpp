// PostgreSQL under concurrent sessions, each on a thread of its own as
// separate processes would be: sessions opening one new store together
// create its schema once; transactions of four writers append to the change
// journal, publish their last number and commit in whatever order they
// finish, and a listener hears the numbers strictly rising (commit order is
// number order), so that reading after them misses and repeats nothing.
#include "StoreTestSupport.h"

#include "pg_connection_p.h"
#include "pg_listener_p.h"
#include "sql_journal_p.h"

#include <QSqlDatabase>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using namespace ZelSql;
using StoreTest::str;

namespace {

// Runs body(i) on count threads at once; answers the texts of what they threw.
QStringList onThreads(int count, const std::function<void(int)>& body)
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

} // namespace

// The schema lock holds the others off until the first has committed.
TEST(PostgresqlStoreThreads, SessionsOpeningANewStoreTogetherCreateItsSchemaOnce)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    const int sessions = 4;
    std::mutex mutex;
    int created = 0;
    std::vector<QStringList> tablesSeen;
    const QStringList failures = onThreads(sessions, [&](int) {
        SchemaOutcome outcome;
        std::unique_ptr<Connection> store = openPostgresqlStore(scratch.url(), nullptr, &outcome);
        const QStringList tables = StoreTest::sortedTables(*store);
        std::lock_guard<std::mutex> lock(mutex);
        created += outcome.created ? 1 : 0;
        tablesSeen.push_back(tables);
    });
    EXPECT_TRUE(failures.isEmpty()) << str(failures.join(QLatin1Char('\n')));
    EXPECT_EQ(1, created);
    EXPECT_EQ(std::vector<QStringList>(sessions, StoreTest::expectedTables()), tablesSeen);
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(PgJournalThreads, NumbersFollowCommitOrderAcrossConcurrentWriters)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    const StoreUrl url = scratch.url();
    openPostgresqlStore(url);
    const QByteArray channel(ChangeChannel);

    std::mutex mutex;
    std::condition_variable heard;
    std::vector<qint64> published;
    bool ended = false;
    PgListener::Handlers handlers;
    handlers.notified = [&](const QByteArray& payload, int) {
        std::lock_guard<std::mutex> lock(mutex);
        if (payload == "end")
            ended = true;
        else
            published.push_back(payload.toLongLong());
        heard.notify_all();
    };
    PgListener listener(url.parameters, channel, handlers);
    listener.start();

    const int writers = 4;
    const int transactions = 15;
    const QStringList failures = onThreads(writers, [&](int w) {
        std::unique_ptr<Connection> session = openPostgresqlConnection(url);
        std::mt19937 random(w);
        for (int t = 0; t < transactions; ++t) {
            for (int attempt = 0;; ++attempt) {
                try {
                    beginPostgresqlWrite(*session);
                    JournalEntry added;
                    added.parentMoniker = QStringLiteral("zel-mem://R");
                    added.childMoniker = QStringLiteral("zel-mem://W%1-%2").arg(w).arg(t);
                    JournalEntry updated = added;
                    updated.kind = JournalEntry::Updated;
                    const qint64 last
                        = appendToJournal(*session, {added, updated}, QStringLiteral("writer %1").arg(w), 0);
                    publishPostgresqlChanges(*session, channel, last);
                    // Work of varying length between the journal and the commit, so
                    // that commits overtake each other unless the journal lock keeps
                    // them in turn.
                    session->exec(QStringLiteral("SELECT pg_sleep(?)"), {double(random() % 3) / 1000.0});
                    session->commit();
                    break;
                } catch (const StoreError& error) {
                    session->rollback();
                    if (!error.retryTransaction() || attempt == 20)
                        throw;
                }
            }
        }
    });
    ASSERT_TRUE(failures.isEmpty()) << str(failures.join(QLatin1Char('\n')));

    std::unique_ptr<Connection> reader = openPostgresqlConnection(url);
    reader->exec(QStringLiteral("SELECT pg_notify(?, 'end')"), {QString::fromLatin1(channel)});
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(heard.wait_for(lock, std::chrono::minutes(1), [&] { return ended; }));
    }
    listener.stop();

    ASSERT_EQ(std::size_t(writers * transactions), published.size());
    // Reading after each number heard yields exactly that transaction's entries.
    qint64 seen = 0;
    for (qint64 number : published) {
        ASSERT_LT(seen, number) << "a notification went back in number";
        std::vector<JournalEntry> upTo;
        for (const JournalEntry& entry : journalAfter(*reader, seen, 1000)) {
            if (entry.seq <= number)
                upTo.push_back(entry);
        }
        ASSERT_EQ(2u, upTo.size()) << "after " << seen << " up to " << number;
        EXPECT_EQ(str(upTo[0].childMoniker), str(upTo[1].childMoniker));
        EXPECT_EQ(int(JournalEntry::Added), upTo[0].kind);
        EXPECT_EQ(int(JournalEntry::Updated), upTo[1].kind);
        seen = number;
    }
    EXPECT_TRUE(journalAfter(*reader, seen, 1000).empty());
}
