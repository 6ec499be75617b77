// PostgreSQL from several threads, as from processes: the schema made once,
// journal numbers in commit order; the notification listener's order, its
// loss and return reported once each, its start's errors.
#include "StoreTestSupport.h"

#include "pg_connection_p.h"
#include "pg_listener_p.h"
#include "sql_journal_p.h"

#include <QSqlDatabase>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <vector>

using namespace ZelSql;
using StoreTest::str;
using Recorder = StoreTest::EventRecorder;

namespace {

// Channel for the listener tests; the journal test below listens on ChangeChannel instead.
const QByteArray Channel("zel_test_changes");

// Binds channel and payload as parameters to pg_notify; sent inside an open transaction,
// PostgreSQL delivers the notification only when that transaction commits, and drops it on
// rollback.
void notify(Connection& connection, const QString& payload)
{
    connection.exec(QStringLiteral("SELECT pg_notify(?, ?)"), {QString::fromLatin1(Channel), payload});
}

// Gives the backend pid as a string, so it can be joined into the "notify:payload@pid" events the
// recorder builds from each notification's sending process.
std::string pidOf(Connection& connection)
{
    return connection.value(QStringLiteral("SELECT pg_backend_pid()")).toString().toStdString();
}

const PgListener::Backoff QuickBackoff{20, 200}; // first and longest wait, in ms

// The server process of the listener's connection.
qint64 listenerPid(Connection& connection, const QString& database)
{
    // Finds the listener's backend by database name and a last query beginning with LISTEN; with
    // no matching row the value converts to 0, which the caller asserts against.
    return connection
        .value(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = ? AND query LIKE 'LISTEN%'"),
               {database})
        .toLongLong();
}

} // namespace

TEST(PgListenerThreads, DeliversCommittedNotificationsOnceInCommitOrder)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    Recorder recorder;
    // Started before any notification is sent, so that it hears every one.
    PgListener listener(scratch.url().parameters, Channel, recorder.listenerHandlers(), QuickBackoff);
    listener.start();
    std::unique_ptr<Connection> one = openPostgresqlConnection(scratch.url());
    std::unique_ptr<Connection> two = openPostgresqlConnection(scratch.url());
    const std::string pidOne = pidOf(*one);
    const std::string pidTwo = pidOf(*two);

    // Two notifications in one transaction arrive together at commit, in the order they were sent.
    one->exec(QStringLiteral("BEGIN"));
    notify(*one, QStringLiteral("a"));
    notify(*one, QStringLiteral("b"));
    one->commit();
    // Rolled back, so "rolled back" must never show up among the recorded events.
    one->exec(QStringLiteral("BEGIN"));
    notify(*one, QStringLiteral("rolled back"));
    one->rollback();
    // Begun first, committed last: heard last.
    one->exec(QStringLiteral("BEGIN"));
    // "p" is sent first but committed after "q", so "q" must come before "p": delivery follows
    // commit order, not send order.
    notify(*one, QStringLiteral("p"));
    two->exec(QStringLiteral("BEGIN"));
    notify(*two, QStringLiteral("q"));
    two->commit();
    one->commit();
    // Outside BEGIN it commits at once; since delivery is in commit order, hearing "end" means
    // everything before it has already arrived.
    notify(*one, QStringLiteral("end"));
    ASSERT_TRUE(recorder.waitFor("notify:end@" + pidOne));
    const std::vector<std::string> expected{"notify:a@" + pidOne, "notify:b@" + pidOne, "notify:q@" + pidTwo,
                                            "notify:p@" + pidOne, "notify:end@" + pidOne};
    EXPECT_EQ(expected, recorder.events());

    // Stopped, it hears nothing more: a second listener hears what follows.
    listener.stop();
    // The witness hearing "after stop" proves that notifications still flow, so the first
    // recorder's unchanged events show that the stopped listener heard nothing more.
    Recorder second;
    PgListener witness(scratch.url().parameters, Channel, second.listenerHandlers(), QuickBackoff);
    witness.start();
    notify(*one, QStringLiteral("after stop"));
    ASSERT_TRUE(second.waitFor("notify:after stop@" + pidOne));
    EXPECT_EQ(expected, recorder.events());
}

TEST(PgListenerThreads, ReportsALostConnectionOnceAndListensAgainAlsoAfterAskedToReconnect)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    Recorder recorder;
    PgListener listener(scratch.url().parameters, Channel, recorder.listenerHandlers(), QuickBackoff);
    // Before start this must record nothing: the expected events begin with the "lost" caused by
    // the termination below.
    listener.reconnect(); // not started: nothing to drop
    listener.start();
    std::unique_ptr<Connection> admin = openPostgresqlConnection(scratch.url());
    const std::string pid = pidOf(*admin);

    // Its connection ended by the server.
    const qint64 victim = listenerPid(*admin, scratch.name());
    // 0 means no LISTEN session was found, and terminating pid 0 would prove nothing.
    ASSERT_NE(0, victim);
    EXPECT_TRUE(admin->value(QStringLiteral("SELECT pg_terminate_backend(?)"), {victim}).toBool());
    // The "lost" for this termination is recorded before this "regained"; the final list checks
    // that it was recorded exactly once.
    ASSERT_TRUE(recorder.waitFor("regained"));
    notify(*admin, QStringLiteral("back"));
    ASSERT_TRUE(recorder.waitFor("notify:back@" + pid));

    // Dropped at its owner's request.
    listener.reconnect();
    // Waits for the second "regained", since the first one is already in the events.
    ASSERT_TRUE(recorder.waitFor("regained", 2));
    notify(*admin, QStringLiteral("again"));
    ASSERT_TRUE(recorder.waitFor("notify:again@" + pid));
    // Each drop, whether by the server or by reconnect(), gives exactly one "lost" and one
    // "regained", and notifications resume after each.
    EXPECT_EQ(
        (std::vector<std::string>{"lost", "regained", "notify:back@" + pid, "lost", "regained", "notify:again@" + pid}),
        recorder.events());
}

TEST(PgListenerThreads, StartNamesWhatWasWrong)
{
    SKIP_WITHOUT_POSTGRESQL();
    Recorder recorder;
    // A database name that the test cluster does not hold.
    const StoreUrl missing = StoreTest::urlOfDatabase(QStringLiteral("no_such_zel_store"));
    PgListener listener(missing.parameters, Channel, recorder.listenerHandlers(), QuickBackoff);
    // The failure is thrown from start() itself rather than reported through the handlers, which
    // is why no event is recorded.
    const StoreError error = StoreTest::storeErrorOf([&] { listener.start(); });
    EXPECT_EQ(StoreError::LoginRefused, error.kind()) << error.what();
    EXPECT_TRUE(
        error.message().startsWith(QStringLiteral("PostgreSQL server %1 has no database \"no_such_zel_store\" (")
                                       .arg(postgresqlServerName(missing.parameters))))
        << error.what();
    listener.stop(); // never started: nothing to stop
    EXPECT_TRUE(recorder.events().empty());
}

// The schema lock holds the others off until the first has committed.
TEST(PostgresqlStoreThreads, SessionsOpeningANewStoreTogetherCreateItsSchemaOnce)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    // Several sessions open the same empty database at once; created and tablesSeen are written
    // from their threads under the mutex.
    const int sessions = 4;
    std::mutex mutex;
    int created = 0;
    std::vector<QStringList> tablesSeen;
    const QStringList failures = StoreTest::onThreads(sessions, [&](int) {
        SchemaOutcome outcome;
        std::unique_ptr<Connection> store = openPostgresqlStore(scratch.url(), nullptr, &outcome);
        const QStringList tables = StoreTest::sortedTables(*store);
        std::lock_guard<std::mutex> lock(mutex);
        // Only the session that actually built the schema reports created, so the total must come
        // to exactly 1.
        created += outcome.created ? 1 : 0;
        tablesSeen.push_back(tables);
    });
    EXPECT_TRUE(failures.isEmpty()) << str(failures.join(QLatin1Char('\n')));
    EXPECT_EQ(1, created);
    // Every session, including those that waited, sees the full table set and never a half-built
    // schema.
    EXPECT_EQ(std::vector<QStringList>(sessions, StoreTest::expectedTables()), tablesSeen);
    // Every connection was destroyed with its thread, so no Qt SQL connection names may be left
    // behind.
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(PgJournalThreads, NumbersFollowCommitOrderAcrossConcurrentWriters)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    const StoreUrl url = scratch.url();
    // Creates the schema before any writer starts; the returned connection is discarded and closed
    // at once.
    openPostgresqlStore(url);
    const QByteArray channel(ChangeChannel);

    std::mutex mutex;
    std::condition_variable heard;
    std::vector<qint64> published;
    bool ended = false;
    PgListener::Handlers handlers;
    // Runs on the listener's thread, hence the lock; "end" is the sentinel and every other payload
    // is a journal number.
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
    // Each writer uses its own connection; seeding with w gives each thread its own fixed sequence
    // of sleeps.
    const QStringList failures = StoreTest::onThreads(writers, [&](int w) {
        std::unique_ptr<Connection> session = openPostgresqlConnection(url);
        std::mt19937 random(w);
        for (int t = 0; t < transactions; ++t) {
            // Retries only errors marked retryTransaction, such as serialization conflicts, up to
            // 21 attempts (attempt 0 to 20), then rethrows into the failures.
            for (int attempt = 0;; ++attempt) {
                try {
                    beginPostgresqlWrite(*session);
                    JournalEntry added;
                    added.parentMoniker = QStringLiteral("zel-mem://R");
                    added.childMoniker = QStringLiteral("zel-mem://W%1-%2").arg(w).arg(t);
                    JournalEntry updated = added;
                    updated.kind = JournalEntry::Updated;
                    // Appends two entries and returns the number of the last one.
                    const qint64 last
                        = appendToJournal(*session, {added, updated}, QStringLiteral("writer %1").arg(w), 0);
                    // The notification carrying the last number is delivered only when the
                    // transaction commits, so the order of published follows the order of commits.
                    publishPostgresqlChanges(*session, channel, last);
                    // Work of varying length between the journal and the commit, so
                    // that commits overtake each other unless the journal lock keeps
                    // them in turn.
                    session->exec(QStringLiteral("SELECT pg_sleep(?)"), {double(random() % 3) / 1000.0});
                    session->commit();
                    break;
                } catch (const StoreError& error) {
                    // Rolled back before retrying or rethrowing, so the session is never left
                    // inside a failed transaction.
                    session->rollback();
                    if (!error.retryTransaction() || attempt == 20)
                        throw;
                }
            }
        }
    });
    ASSERT_TRUE(failures.isEmpty()) << str(failures.join(QLatin1Char('\n')));

    std::unique_ptr<Connection> reader = openPostgresqlConnection(url);
    // Sent after every writer has finished, so on delivery in commit order "end" arrives after all
    // 60 numbers.
    reader->exec(QStringLiteral("SELECT pg_notify(?, 'end')"), {QString::fromLatin1(channel)});
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(heard.wait_for(lock, std::chrono::minutes(1), [&] { return ended; }));
    }
    listener.stop();

    // Read without the lock: the listener has stopped, so its handler no longer runs.
    ASSERT_EQ(std::size_t(writers * transactions), published.size());
    // Reading after each number heard yields exactly that transaction's entries.
    qint64 seen = 0;
    // For commit order to match numbering, each number must be larger than the one before it, and
    // the range (seen, number] must hold exactly that transaction's Added and Updated entries for
    // one child; an interleaved commit would put foreign entries in the range.
    for (qint64 number : published) {
        ASSERT_LT(seen, number) << "a notification went back in number";
        std::vector<JournalEntry> upTo;
        // The limit of 1000 is well above the 120 entries written in all, so the filter sees
        // everything after seen.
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
    // Nothing beyond the last published number, so every committed transaction was heard.
    EXPECT_TRUE(journalAfter(*reader, seen, 1000).empty());
}
