// The PostgreSQL store losing its server: stopped during a burst of requests
// (the program runs alone, RUN_SERIAL), a request's own connection cut, a
// store's link down while others commit. Every session hears the loss and
// the return once each, every request is answered once, no change is lost,
// made twice or announced twice.
#include "BackendRecorders.h"

#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"

#include "StoreTestSupport.h"
#include "Zel_Store.h"
#include "pg_connection_p.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <chrono>
#include <cstdlib>

using namespace Sample;

namespace {

int cluster(const char* command)
{
    const QByteArray line
        = qgetenv("ZEL_TEST_POSTGRESQL_SCRIPT") + ' ' + command + " '" + qgetenv("ZEL_TEST_POSTGRESQL_CLUSTER") + '\'';
    return std::system(line.constData());
}

// Starts the server again however the test ends.
struct ResumeAtEnd
{
    bool paused = false;
    ~ResumeAtEnd()
    {
        if (paused)
            cluster("resume");
    }
};

// Delivers results as they come until done() holds; false when it does not
// after two minutes (a guard against hanging, not a timing).
template <typename Done>
bool deliverUntil(Orv_Engine& engine, Done done)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (;;) {
        engine.DeliverPending();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= giveUp)
            return false;
        engine.WaitForResults(std::chrono::milliseconds(200));
    }
}

// A store object on the database, the sample imported when asked.
boost::shared_ptr<Zel_Store> opened(const StoreTest::ScratchDatabase& database, bool importSample)
{
    QString error;
    boost::shared_ptr<Zel_Store> store = Zel_Store::open(database.urlText(), &error);
    EXPECT_TRUE(store) << error.toStdString();
    if (store && importSample) {
        EXPECT_TRUE(store->importJson(Zel_MemoryTree::sample()->toJson(), QStringLiteral("sample"), false, &error))
            << error.toStdString();
    }
    return store;
}

boost::shared_ptr<Zel_MemorySession> loggedIn(Orv_Engine& engine, const boost::shared_ptr<Zel_Store>& store,
                                              const boost::shared_ptr<StatusRec>& status)
{
    boost::shared_ptr<Zel_MemorySession> session(new Zel_MemorySession(store, &engine, QStringLiteral("zel")));
    session->setStatusNotificationCB(status);
    EXPECT_EQ(QStringList{QStringLiteral("ok editor")}, logIn(engine, session, QStringLiteral("editor")));
    return session;
}

const QStringList Disconnected{QStringLiteral("disconnected")};
const QStringList DisconnectedThenConnected{QStringLiteral("disconnected"), QStringLiteral("connected")};
const QStringList NotConnected{QStringLiteral("fail %1").arg(Zel_MemoryErrorCodes::NotConnected),
                               QStringLiteral("finished")};

// What the sessions heard of the link, each session's log in brackets.
std::string logs(const std::vector<boost::shared_ptr<StatusRec>>& statuses)
{
    QString out;
    for (const boost::shared_ptr<StatusRec>& status : statuses)
        out += QLatin1Char('[') + status->log.join(QLatin1Char(',')) + QLatin1Char(']');
    return out.toStdString();
}

// Whether every session heard exactly expected.
bool allHeard(const std::vector<boost::shared_ptr<StatusRec>>& statuses, const QStringList& expected)
{
    return std::all_of(statuses.begin(), statuses.end(),
                       [&](const boost::shared_ptr<StatusRec>& status) { return status->log == expected; });
}

} // namespace

TEST(SqlStoreOutageThreads, ServerStoppedDuringABurstLosesAndDoublesNothing)
{
    SKIP_WITHOUT_POSTGRESQL();
    if (qEnvironmentVariableIsEmpty("ZEL_TEST_POSTGRESQL_CLUSTER")
        || qEnvironmentVariableIsEmpty("ZEL_TEST_POSTGRESQL_SCRIPT"))
        GTEST_SKIP()
            << "the server cannot be restarted: ZEL_TEST_POSTGRESQL_CLUSTER and ZEL_TEST_POSTGRESQL_SCRIPT are not set "
               "(run the tests under scripts/with-postgresql.sh)";
    StoreTest::ScratchDatabase database;
    Orv_Engine engine(2);
    const boost::shared_ptr<Zel_Store> writer = opened(database, true);
    // Another store object on the same database, as another process would be.
    const boost::shared_ptr<Zel_Store> watcher = opened(database, false);
    ASSERT_TRUE(writer && watcher);

    // a makes the requests; idle (same store) and b (the other store object)
    // make none while the server is away.
    const std::vector<boost::shared_ptr<StatusRec>> statuses{rec<StatusRec>(), rec<StatusRec>(), rec<StatusRec>()};
    const boost::shared_ptr<Zel_MemorySession> a = loggedIn(engine, writer, statuses[0]);
    const boost::shared_ptr<Zel_MemorySession> idle = loggedIn(engine, writer, statuses[1]);
    const boost::shared_ptr<Zel_MemorySession> b = loggedIn(engine, watcher, statuses[2]);
    {
        FolderRec heardByA(m(Footage), a);
        FolderRec heardByIdle(m(Footage), idle);
        FolderRec heardByB(m(Footage), b);

        // The burst: the server goes away half-way and comes back only once
        // every request is answered.
        const int count = 40;
        std::vector<boost::shared_ptr<CreateFolderRec>> answers;
        ResumeAtEnd resume;
        for (int i = 0; i < count; ++i) {
            if (i == count / 2) {
                ASSERT_EQ(0, cluster("pause"));
                resume.paused = true;
            }
            answers.push_back(rec<CreateFolderRec>());
            a->submitRequest(
                a->makeCreateFolderReqSP(mk(m(Footage)), QStringLiteral("Burst %1").arg(i), answers.back()));
            engine.DeliverPending();
        }
        engine.DeliverAll();

        // Every session heard of the loss once, however many requests failed.
        ASSERT_TRUE(deliverUntil(engine, [&] { return allHeard(statuses, Disconnected); })) << logs(statuses);
        EXPECT_FALSE(b->getConnectionStatus());
        // A request made now is refused without waiting for the server.
        auto refused = rec<NodeRec>();
        ASSERT_TRUE(b->submitRequest(b->makeGetNodeReqSP(mk(m(Footage)), refused)));
        engine.DeliverAll();
        EXPECT_EQ(NotConnected, refused->log);

        ASSERT_EQ(0, cluster("resume"));
        resume.paused = false;

        // Each session hears the return once.
        ASSERT_TRUE(deliverUntil(engine, [&] { return allHeard(statuses, DisconnectedThenConnected); }))
            << logs(statuses);

        // Every request answered exactly once: a folder, or NotConnected
        // (some saying the commit's outcome is not known).
        QSet<QString> made;
        QSet<QString> unsure;
        int failures = 0;
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const CreateFolderRec& answer = *answers[i];
            EXPECT_EQ(1, answer.ends);
            EXPECT_EQ(1, answer.answers()) << answer.log.join(QLatin1Char(',')).toStdString();
            const QString name = QStringLiteral("Burst %1").arg(i);
            if (answer.ok == 1) {
                made.insert(name);
            } else {
                ++failures;
                if (answer.messages.value(0).contains(QLatin1String("may or may not be stored")))
                    unsure.insert(name);
            }
            EXPECT_EQ(answer.ok ? QList<int>() : QList<int>{Zel_MemoryErrorCodes::NotConnected}, answer.codes);
        }
        // The second half ran while the server was away.
        EXPECT_GE(failures, count / 2);

        // Connected means usable: the first request after the notice is
        // answered from the store, with every folder answered as made, once,
        // and no other (but those whose commit outcome was unknown).
        auto listing = rec<NodeRec>();
        a->submitRequest(a->makeGetChildrenReqSP(mk(m(Footage)), listing));
        engine.DeliverAll();
        ASSERT_TRUE(listing->codes.isEmpty()) << listing->messages.join(QLatin1Char('\n')).toStdString();
        QStringList burst;
        QStringList expectedEvents;
        for (const NodeSP& node : listing->nodes) {
            if (node->getName().startsWith(QLatin1String("Burst "))) {
                burst << node->getName();
                expectedEvents << QStringLiteral("added ") + node->getMoniker();
            }
        }
        const QSet<QString> stored(burst.begin(), burst.end());
        EXPECT_EQ(burst.size(), stored.size()) << "a folder made twice";
        EXPECT_TRUE(QSet<QString>(made).subtract(stored).isEmpty()) << "answered as made but not stored";
        for (const QString& name : stored) {
            const int i = name.mid(6).toInt();
            EXPECT_TRUE(answers[i]->ok == 1 || unsure.contains(name)) << name.toStdString() << " stored though refused";
        }

        // Every session hears every stored folder once: the last change shows
        // that everything before it has come.
        auto marker = rec<CreateFolderRec>();
        a->submitRequest(a->makeCreateFolderReqSP(mk(m(Footage)), QStringLiteral("Marker"), marker));
        engine.DeliverAll();
        ASSERT_EQ(1, marker->ok) << marker->messages.join(QLatin1Char('\n')).toStdString();
        const QString markerEvent = QStringLiteral("added ") + marker->nodes[0]->getMoniker();
        expectedEvents << markerEvent;
        expectedEvents.sort();
        for (const FolderRec* heard : {&heardByA, &heardByIdle, &heardByB}) {
            EXPECT_TRUE(deliverUntil(engine, [&] { return heard->events().contains(markerEvent); }));
            QStringList events = heard->events();
            EXPECT_EQ(markerEvent, events.value(events.size() - 1));
            events.sort();
            EXPECT_EQ(expectedEvents, events); // each once
        }
    }
    // Nothing more came of the outage: the connections of before it were
    // not used again.
    engine.DeliverAll();
    EXPECT_TRUE(allHeard(statuses, DisconnectedThenConnected)) << logs(statuses);
}

TEST(SqlStoreOutageThreads, ARequestWhoseConnectionIsCutReportsTheLossOnceAndReconnects)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase database;
    Orv_Engine engine(1);
    const boost::shared_ptr<Zel_Store> store = opened(database, true);
    ASSERT_TRUE(store);
    const std::vector<boost::shared_ptr<StatusRec>> statuses{rec<StatusRec>(), rec<StatusRec>()};
    const boost::shared_ptr<Zel_MemorySession> session = loggedIn(engine, store, statuses[0]);
    const boost::shared_ptr<Zel_MemorySession> other = loggedIn(engine, store, statuses[1]);
    auto warm = rec<NodeRec>();
    session->submitRequest(session->makeGetNodeReqSP(mk(m(Footage)), warm));
    engine.DeliverAll();
    ASSERT_EQ(1, warm->ok);

    // The server ends every connection of the store but its listening one:
    // the worker's pooled connection is gone, the server stays.
    std::unique_ptr<ZelSql::Connection> admin = ZelSql::openPostgresqlConnection(database.url());
    EXPECT_LT(0,
              admin
                  ->value(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity"
                                         " WHERE datname = ? AND pid <> pg_backend_pid()"
                                         " AND query NOT LIKE 'LISTEN%'"),
                          {database.name()})
                  .toInt());

    auto cut = rec<NodeRec>();
    session->submitRequest(session->makeGetNodeReqSP(mk(m(Footage)), cut));
    engine.DeliverAll();
    EXPECT_EQ(NotConnected, cut->log);

    // Both sessions of the store hear the loss and the return once each.
    ASSERT_TRUE(deliverUntil(engine, [&] { return allHeard(statuses, DisconnectedThenConnected); })) << logs(statuses);
    auto again = rec<NodeRec>();
    session->submitRequest(session->makeGetNodeReqSP(mk(m(Footage)), again));
    engine.DeliverAll();
    EXPECT_EQ(1, again->ok) << again->log.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(allHeard(statuses, DisconnectedThenConnected)) << logs(statuses);
}

TEST(SqlStoreOutageThreads, ChangesCommittedByOthersWhileTheLinkWasDownAreAnnouncedAfterTheReturn)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase database;
    Orv_Engine engine(1);
    // On another database: the scratch one's connections are to be refused.
    std::unique_ptr<ZelSql::Connection> admin
        = ZelSql::openPostgresqlConnection(StoreTest::urlOfDatabase(QStringLiteral("zel")));
    const QString others
        = QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()");
    // The store that loses its link is opened first: its connections are
    // those of the database then.
    const boost::shared_ptr<Zel_Store> away = opened(database, false);
    ASSERT_TRUE(away);
    QStringList awayPids;
    {
        QSqlQuery pids = admin->exec(others, {database.name()});
        while (pids.next())
            awayPids << pids.value(0).toString();
    }
    ASSERT_FALSE(awayPids.isEmpty());
    const boost::shared_ptr<Zel_Store> writer = opened(database, true);
    ASSERT_TRUE(writer);
    const std::vector<boost::shared_ptr<StatusRec>> statuses{rec<StatusRec>(), rec<StatusRec>()};
    const boost::shared_ptr<Zel_MemorySession> a = loggedIn(engine, writer, statuses[0]);
    const boost::shared_ptr<Zel_MemorySession> b = loggedIn(engine, away, statuses[1]);
    FolderRec heardByB(m(Footage), b);

    // No new connection to the database is let in, and those of the store
    // away are ended: its listener cannot come back until let in again.
    struct LetInAtEnd
    {
        ZelSql::Connection& admin;
        QString name;
        ~LetInAtEnd()
        {
            // sql: constant, the name is the scratch database's, made of digits and letters.
            admin.exec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(name));
        }
    } letIn{*admin, database.name()};
    // sql: constant, the name is the scratch database's, made of digits and letters.
    admin->exec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false").arg(database.name()));
    for (const QString& pid : awayPids)
        admin->exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid.toInt()});
    ASSERT_TRUE(deliverUntil(engine, [&] { return statuses[1]->log == Disconnected; })) << logs(statuses);
    EXPECT_FALSE(b->getConnectionStatus());

    // The writer's connections are open already: it commits while b's store
    // is away, and b hears nothing of it yet.
    QStringList expected;
    for (int i = 0; i < 5; ++i) {
        auto made = rec<CreateFolderRec>();
        a->submitRequest(a->makeCreateFolderReqSP(mk(m(Footage)), QStringLiteral("Away %1").arg(i), made));
        engine.DeliverAll();
        ASSERT_EQ(1, made->ok) << made->messages.join(QLatin1Char('\n')).toStdString();
        expected << QStringLiteral("added ") + made->nodes[0]->getMoniker();
    }
    EXPECT_TRUE(heardByB.events().isEmpty()) << heardByB.events().join(QLatin1Char('\n')).toStdString();

    // Let in again: b's store comes back, says so once, then announces the
    // changes it missed, once each, in commit order.
    // sql: constant, the name is the scratch database's, made of digits and letters.
    admin->exec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(database.name()));
    ASSERT_TRUE(deliverUntil(engine, [&] { return heardByB.events().size() >= expected.size(); }))
        << heardByB.events().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(expected, heardByB.events());
    EXPECT_EQ(QStringList(), statuses[0]->log);
    EXPECT_EQ(DisconnectedThenConnected, statuses[1]->log);
    EXPECT_TRUE(b->getConnectionStatus());
}
