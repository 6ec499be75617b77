// The PostgreSQL notification listener against a real server: committed
// notifications arrive once each, in commit order, with their sender; rolled
// back ones never; a dropped connection is reported once, then its return,
// also when the owner asks for a new one (reconnect); a stopped listener
// calls nothing more.
#include "PgListenerRecorder.h"
#include "StoreTestSupport.h"

#include "pg_connection_p.h"
#include "pg_listener_p.h"

using namespace ZelSql;
using StoreTest::str;
using Recorder = StoreTest::ListenerRecorder;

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
    PgListener listener(scratch.url().parameters, Channel, recorder.handlers(), quickBackoff());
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
    PgListener witness(scratch.url().parameters, Channel, second.handlers(), quickBackoff());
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
    PgListener listener(scratch.url().parameters, Channel, recorder.handlers(), quickBackoff());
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
    PgListener listener(missing.parameters, Channel, recorder.handlers(), quickBackoff());
    const StoreError error = StoreTest::storeErrorOf([&] { listener.start(); });
    EXPECT_EQ(StoreError::LoginRefused, error.kind()) << error.what();
    EXPECT_EQ(0,
              error.message().indexOf(QStringLiteral("PostgreSQL server %1 has no database \"no_such_zel_store\" (")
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
        PgListener listener(tls.parameters, Channel, recorder.handlers(), quickBackoff());
        listener.start();
        std::unique_ptr<Connection> sender = openPostgresqlConnection(scratch.url());
        notify(*sender, QStringLiteral("over-tls"));
        ASSERT_TRUE(recorder.waitFor("notify:over-tls@" + pidOf(*sender)));
        const qint64 pid = listenerPid(*sender, scratch.name());
        ASSERT_NE(0, pid);
        const QString encrypted = QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = ?");
        EXPECT_TRUE(sender->value(encrypted, {pid}).toBool());
        EXPECT_FALSE(sender->value(encrypted, {sender->value(QStringLiteral("SELECT pg_backend_pid()"))}).toBool());
    }
    EXPECT_EQ((std::vector<std::string>{recorder.events().front()}), recorder.events());

    // The URL's TLS files are the ones the listener checks with (its root
    // certificate, read above): a revocation list that revokes the server's
    // certificate, a client key that is missing: each refused.
    const QString ca = tls.parameter(QStringLiteral("sslrootcert"));
    const QString folder = ca.left(ca.lastIndexOf(QLatin1Char('/')) + 1);
    const QString notTheCa = folder + QStringLiteral("server.crt");
    const QString crl = folder + QStringLiteral("revoked.crl");
    const QString noKey = folder + QStringLiteral("no-such.key");
    const QString at = QStringLiteral("connection to server at \"localhost\" (127.0.0.1), port %1 failed: ")
                           .arg(tls.parameter(QStringLiteral("port")));
    struct Case
    {
        QList<QPair<QString, QString>> parameters;
        QString message;
    };
    const QString failed = QStringLiteral("PostgreSQL server %1: the TLS connection failed its checks (")
                               .arg(postgresqlServerName(tls.parameters));
    const Case cases[] = {
        {tls.parameters + QList<QPair<QString, QString>>{qMakePair(QStringLiteral("sslcrl"), crl)},
         failed + QStringLiteral("sslmode=verify-full, sslrootcert=%1, sslcrl=%2) (").arg(ca, crl) + at
             + QStringLiteral("SSL error: certificate verify failed)")},
        {tls.parameters
             + QList<QPair<QString, QString>>{qMakePair(QStringLiteral("sslcert"), notTheCa),
                                              qMakePair(QStringLiteral("sslkey"), noKey)},
         failed
             + QStringLiteral("sslmode=verify-full, sslrootcert=%1, sslcert=%2, sslkey=%3) (").arg(ca, notTheCa, noKey)
             + at + QStringLiteral("certificate present, but not private key file \"%1\")").arg(noKey)},
    };
    for (const Case& c : cases) {
        Recorder refusedRecorder;
        PgListener refused(c.parameters, Channel, refusedRecorder.handlers(), quickBackoff());
        const StoreError error = StoreTest::storeErrorOf([&] { refused.start(); });
        EXPECT_EQ(StoreError::LoginRefused, error.kind()) << error.what();
        EXPECT_EQ(str(c.message), str(error.message()));
        EXPECT_TRUE(refusedRecorder.events().empty());
    }
}
