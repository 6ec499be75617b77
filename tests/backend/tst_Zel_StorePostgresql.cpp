// Opening PostgreSQL stores by URL (label postgresql: the test cluster of
// scripts/with-postgresql.sh): a fresh database made a store and its exact
// round trip; refusals with their exact texts, passwords masked; a store
// over TLS on encrypted connections only.
#include "BackendRecorders.h"

#include "StoreTestSupport.h"
#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"
#include "Zel_Store.h"
#include "pg_connection_p.h"

#include <QRegularExpression>
#include <QSqlDatabase>

#include <chrono>
#include <thread>

using StoreTest::str;

namespace {

QByteArray exported(const boost::shared_ptr<Zel_Store>& store)
{
    QString error;
    QByteArray json = store->exportJson(&error);
    EXPECT_FALSE(json.isEmpty()) << error.toStdString();
    return json;
}

// The tree file text without the users' passwords, which a PostgreSQL store
// does not keep (its users are the server's login roles).
QByteArray withoutPasswords(const QByteArray& json)
{
    static const QRegularExpression password(QStringLiteral(",\\n *\"password(Hash)?\": \"[^\"]*\""));
    return QString::fromUtf8(json).remove(password).toUtf8();
}

// The test URL's text with its user (and password) replaced.
QString urlAs(const QString& userInfo, const QString& database)
{
    QString text = StoreTest::urlTextOfDatabase(database);
    const int scheme = text.indexOf(QLatin1String("://")) + 3;
    const int at = text.indexOf(QLatin1Char('@'), scheme);
    return text.left(scheme) + userInfo + text.mid(at);
}

} // namespace

TEST(Zel_StorePostgresqlTest, DatabaseOpensByUrlAndRoundTripsTheTreeExactly)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase database;
    const QString url = database.urlText();
    const QByteArray json = Zel_MemoryTree::sample()->toJson();
    QString error;
    {
        const boost::shared_ptr<Zel_Store> store = Zel_Store::open(url, &error);
        ASSERT_TRUE(store) << error.toStdString();
        EXPECT_EQ(QStringLiteral("zel-postgresql"), store->serverName());
        ASSERT_TRUE(store->importJson(json, QStringLiteral("sample.json"), false, &error)) << error.toStdString();
        EXPECT_NE(withoutPasswords(json), json);
        EXPECT_EQ(str(QString::fromUtf8(withoutPasswords(json))), str(QString::fromUtf8(exported(store))));
    }
    const boost::shared_ptr<Zel_Store> again = Zel_Store::open(url, &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(withoutPasswords(json), exported(again));
    EXPECT_EQ(Zel_MemoryTree::sample()->serverName(), again->serverName());
}

TEST(Zel_StorePostgresqlTest, UsersTableHoldsNoPasswordsTheServerChecksLogins)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase database;
    QString error;
    const boost::shared_ptr<Zel_Store> store = Zel_Store::open(database.urlText(), &error);
    ASSERT_TRUE(store) << error.toStdString();
    // The sample with marked passwords, and one more user whose login role
    // the import makes (roles are the server's: a name of this test's own).
    const QString newcomer = QStringLiteral("zel_newcomer_") + database.name();
    QByteArray json = sampleWithMarkedPasswords();
    const QByteArray users = "\"users\": [";
    ASSERT_EQ(1, json.count(users));
    json.replace(users,
                 users + "{\"name\": \"" + newcomer.toUtf8() + "\", \"password\": \""
                     + markedPassword(QStringLiteral("admin")).toUtf8() + "\"}, ");
    ASSERT_TRUE(store->importJson(json, QStringLiteral("marked.json"), false, &error)) << error.toStdString();
    const std::unique_ptr<ZelSql::Connection> direct = ZelSql::openPostgresqlConnection(database.url());
    EXPECT_EQ(0, direct->value(QStringLiteral("SELECT count(*) FROM users WHERE password <> ''")).toInt());
    EXPECT_EQ("", markedPasswordsIn(exported(store)));
    // The newcomer logs in with the file's password, checked by the server.
    EXPECT_EQ(QStringList{QStringLiteral("ok ") + newcomer},
              loginOutcome(store, newcomer, markedPassword(QStringLiteral("admin"))));
    EXPECT_EQ(loginRefused(), loginOutcome(store, newcomer, QStringLiteral("admin")));
    // sql: constant, the role name is made of the test's own database name.
    StoreTest::adminExec(QStringLiteral("DROP ROLE %1").arg(newcomer));
}

TEST(Zel_StorePostgresqlTest, RefusalsNameWhatWasWrongAndChangeNothing)
{
    SKIP_WITHOUT_POSTGRESQL();
    const ZelSql::StoreUrl base = StoreTest::urlOfDatabase(QStringLiteral("zel"));
    const QString host = base.parameter(QStringLiteral("host"));
    const QString server = ZelSql::postgresqlServerName(base.parameters);
    auto refused = [](const QString& url) {
        QString error;
        EXPECT_FALSE(Zel_Store::open(url, &error)) << url.toStdString();
        return error;
    };

    // A database that does not exist is not made.
    const QString missing = StoreTest::urlTextOfDatabase(QStringLiteral("no_such_zel_store"));
    EXPECT_EQ(
        str(QStringLiteral("%1: PostgreSQL server %2 has no database \"no_such_zel_store\" (connection to server on "
                           "socket \"%3/.s.PGSQL.5432\" failed: FATAL:  database \"no_such_zel_store\" does not exist)")
                .arg(missing, server, host)),
        str(refused(missing)));

    // A wrong password: named, and kept out of the message.
    StoreTest::adminExec(QStringLiteral("DROP ROLE IF EXISTS zel_store_editor"));
    StoreTest::adminExec(QStringLiteral("CREATE ROLE zel_store_editor LOGIN PASSWORD 'right-horse'"));
    const QString wrong = urlAs(QStringLiteral("zel_store_editor:bad-horse"), QStringLiteral("zel"));
    const QString masked = urlAs(QStringLiteral("zel_store_editor:***"), QStringLiteral("zel"));
    const QString answer = refused(wrong);
    EXPECT_EQ(
        str(QStringLiteral("%1: PostgreSQL server %2 refused the login of role \"zel_store_editor\": wrong or missing "
                           "password (connection to server on socket \"%3/.s.PGSQL.5432\" failed: FATAL:  password "
                           "authentication failed for user \"zel_store_editor\")")
                .arg(masked, server, host)),
        str(answer));
    EXPECT_EQ(-1, answer.indexOf(QStringLiteral("bad-horse")));
    StoreTest::adminExec(QStringLiteral("DROP ROLE zel_store_editor"));
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

// Every connection of a store on a TLS URL is encrypted: its pool's and its
// listener's (LISTEN is the last thing a listener said).
TEST(Zel_StorePostgresqlTest, AStoreOnATlsUrlConnectsOverTlsOnlyItsListenerToo)
{
    SKIP_WITHOUT_POSTGRESQL_TLS();
    StoreTest::ScratchDatabase database;
    QString error;
    const boost::shared_ptr<Zel_Store> store = Zel_Store::open(database.tlsUrlText(), &error);
    ASSERT_TRUE(store) << error.toStdString();
    ASSERT_TRUE(store->importJson(Zel_MemoryTree::sample()->toJson(), QStringLiteral("sample.json"), false, &error))
        << error.toStdString();
    // Asked on the socket, whose connection is not encrypted; until the
    // listener listens (a guard against hanging, not a timing: a minute).
    const std::unique_ptr<ZelSql::Connection> socket = ZelSql::openPostgresqlConnection(database.url());
    EXPECT_FALSE(socket->value(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")).toBool());
    QStringList seen; // each connection's "ssl listening"
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!seen.contains(QStringLiteral("true true")) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QSqlQuery connections = socket->exec(
            QStringLiteral("SELECT s.ssl, a.query LIKE 'LISTEN %' FROM pg_stat_activity a JOIN pg_stat_ssl s USING "
                           "(pid) WHERE a.datname = ? AND a.pid <> pg_backend_pid() ORDER BY 2, 1"),
            {database.name()});
        seen.clear();
        while (connections.next())
            seen << connections.value(0).toString() + QLatin1Char(' ') + connections.value(1).toString();
    }
    ASSERT_GE(seen.size(), 2) << str(seen.join(QLatin1Char(',')));
    EXPECT_EQ(QStringLiteral("true true"), seen.last());
    for (int i = 0; i + 1 < seen.size(); ++i)
        EXPECT_EQ("true false", str(seen[i]));
}
