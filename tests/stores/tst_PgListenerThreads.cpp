// The PostgreSQL notification listener against a real server: commit order,
// loss and return reported once each, start's errors, TLS.
#include "StoreTestSupport.h"

#include "pg_connection_p.h"
#include "pg_listener_p.h"

using namespace ZelSql;
using StoreTest::str;
using Recorder = StoreTest::EventRecorder;

namespace {

const QByteArray Channel("zel_test_changes");

void notify(Connection& connection, const QString& payload)
{
    connection.exec(QStringLiteral("SELECT pg_notify(?, ?)"), {QString::fromLatin1(Channel), payload});
}

std::string pidOf(Connection& connection)
{
    return connection.value(QStringLiteral("SELECT pg_backend_pid()")).toString().toStdString();
}

PgListener::Backoff quickBackoff()
{
    PgListener::Backoff backoff;
    backoff.firstRetryMs = 20;
    backoff.maxRetryMs = 200;
    return backoff;
}

// The server process of the listener's connection.
qint64 listenerPid(Connection& connection, const QString& database)
{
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
    PgListener listener(scratch.url().parameters, Channel, recorder.listenerHandlers(), quickBackoff());
    listener.start();
    std::unique_ptr<Connection> one = openPostgresqlConnection(scratch.url());
    std::unique_ptr<Connection> two = openPostgresqlConnection(scratch.url());
    const std::string pidOne = pidOf(*one);
    const std::string pidTwo = pidOf(*two);

    one->exec(QStringLiteral("BEGIN"));
    notify(*one, QStringLiteral("a"));
    notify(*one, QStringLiteral("b"));
    one->commit();
    one->exec(QStringLiteral("BEGIN"));
    notify(*one, QStringLiteral("rolled back"));
    one->rollback();
    // Begun first, committed last: heard last.
    one->exec(QStringLiteral("BEGIN"));
    notify(*one, QStringLiteral("p"));
    two->exec(QStringLiteral("BEGIN"));
    notify(*two, QStringLiteral("q"));
    two->commit();
    one->commit();
    notify(*two, QStringLiteral("c"));
    notify(*one, QStringLiteral("end"));
    ASSERT_TRUE(recorder.waitFor("notify:end@" + pidOne));
    const std::vector<std::string> expected{"notify:a@" + pidOne, "notify:b@" + pidOne, "notify:q@" + pidTwo,
                                            "notify:p@" + pidOne, "notify:c@" + pidTwo, "notify:end@" + pidOne};
    EXPECT_EQ(expected, recorder.events());

    // Stopped, it hears nothing more: a second listener hears what follows.
    listener.stop();
    Recorder second;
    PgListener witness(scratch.url().parameters, Channel, second.listenerHandlers(), quickBackoff());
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
    PgListener listener(scratch.url().parameters, Channel, recorder.listenerHandlers(), quickBackoff());
    listener.reconnect(); // not started: nothing to drop
    listener.start();
    std::unique_ptr<Connection> admin = openPostgresqlConnection(scratch.url());
    const std::string pid = pidOf(*admin);

    // Its connection ended by the server.
    const qint64 victim = listenerPid(*admin, scratch.name());
    ASSERT_NE(0, victim);
    EXPECT_TRUE(admin->value(QStringLiteral("SELECT pg_terminate_backend(?)"), {victim}).toBool());
    ASSERT_TRUE(recorder.waitFor("regained"));
    notify(*admin, QStringLiteral("back"));
    ASSERT_TRUE(recorder.waitFor("notify:back@" + pid));
    EXPECT_NE(victim, listenerPid(*admin, scratch.name()));

    // Dropped at its owner's request.
    listener.reconnect();
    ASSERT_TRUE(recorder.waitFor("regained", 2));
    notify(*admin, QStringLiteral("again"));
    ASSERT_TRUE(recorder.waitFor("notify:again@" + pid));
    EXPECT_EQ(
        (std::vector<std::string>{"lost", "regained", "notify:back@" + pid, "lost", "regained", "notify:again@" + pid}),
        recorder.events());
}

TEST(PgListenerThreads, StartNamesWhatWasWrong)
{
    SKIP_WITHOUT_POSTGRESQL();
    Recorder recorder;
    const StoreUrl missing = StoreTest::urlOfDatabase(QStringLiteral("no_such_zel_store"));
    PgListener listener(missing.parameters, Channel, recorder.listenerHandlers(), quickBackoff());
    const StoreError error = StoreTest::storeErrorOf([&] { listener.start(); });
    EXPECT_EQ(StoreError::LoginRefused, error.kind()) << error.what();
    EXPECT_TRUE(
        error.message().startsWith(QStringLiteral("PostgreSQL server %1 has no database \"no_such_zel_store\" (")
                                       .arg(postgresqlServerName(missing.parameters))))
        << error.what();
    listener.stop(); // never started: nothing to stop
    EXPECT_TRUE(recorder.events().empty());
}

TEST(PgListenerThreads, ListensOverTlsWithTheUrlsCertificateChecks)
{
    SKIP_WITHOUT_POSTGRESQL_TLS();
    StoreTest::ScratchDatabase scratch;
    const StoreUrl tls = parseStoreUrl(scratch.tlsUrlText());
    Recorder recorder;
    {
        PgListener listener(tls.parameters, Channel, recorder.listenerHandlers(), quickBackoff());
        listener.start();
        std::unique_ptr<Connection> sender = openPostgresqlConnection(scratch.url());
        notify(*sender, QStringLiteral("over-tls"));
        ASSERT_TRUE(recorder.waitFor("notify:over-tls@" + pidOf(*sender)));
        const qint64 pid = listenerPid(*sender, scratch.name());
        ASSERT_NE(0, pid);
        EXPECT_TRUE(sender->value(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = ?"), {pid}).toBool());
    }
    EXPECT_EQ((std::vector<std::string>{recorder.events().front()}), recorder.events());

    // The URL's TLS files are the ones the listener checks with: a revocation
    // list that revokes the server's certificate is refused.
    const QString ca = tls.parameter(QStringLiteral("sslrootcert"));
    const QString crl = ca.left(ca.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("revoked.crl");
    PgListener refused(tls.parameters + QList<QPair<QString, QString>>{qMakePair(QStringLiteral("sslcrl"), crl)},
                       Channel, recorder.listenerHandlers(), quickBackoff());
    EXPECT_STORE_ERROR(
        StoreError::LoginRefused,
        QStringLiteral("PostgreSQL server %1: the TLS connection failed its checks (sslmode=verify-full, "
                       "sslrootcert=%2, sslcrl=%3) (connection to server at \"localhost\" (127.0.0.1), "
                       "port %4 failed: SSL error: certificate verify failed)")
            .arg(postgresqlServerName(tls.parameters), ca, crl, tls.parameter(QStringLiteral("port"))),
        refused.start());
    EXPECT_EQ(1u, recorder.events().size());
}
