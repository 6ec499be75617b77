// Opening PostgreSQL stores by URL (label postgresql: the test cluster of
// scripts/with-postgresql.sh): a fresh database made a store, its exact round
// trip and sessions opened by URL; a missing database, a wrong password and a
// newer schema refused with their exact texts, nothing created or changed;
// the program's own connections beside a store's named apart.
#include "BackendRecorders.h"

#include "StoreTestSupport.h"
#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"
#include "Zel_Store.h"
#include "pg_connection_p.h"
#include "sql_schema_p.h"

#include <QRegularExpression>
#include <QSqlDatabase>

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
        EXPECT_EQ(Zel_Store::Postgresql, store->kind());
        EXPECT_EQ(QStringLiteral("postgresql"), store->kindName());
        EXPECT_EQ(ZelSql::SchemaVersion, store->schemaVersion());
        EXPECT_EQ(QStringLiteral("zel-postgresql"), store->serverName());
        EXPECT_TRUE(store->exportJson(&error).isEmpty());
        EXPECT_EQ(url + QStringLiteral(": the store holds no tree to export"), error);
        ASSERT_TRUE(store->importJson(json, QStringLiteral("sample.json"), false, &error)) << error.toStdString();
        EXPECT_NE(withoutPasswords(json), json);
        EXPECT_EQ(str(QString::fromUtf8(withoutPasswords(json))), str(QString::fromUtf8(exported(store))));
    }
    const boost::shared_ptr<Zel_Store> again = Zel_Store::open(url, &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(withoutPasswords(json), exported(again));
    EXPECT_EQ(Zel_MemoryTree::sample()->serverName(), again->serverName());

    Orv_Engine engine(1);
    {
        const boost::shared_ptr<Zel_MemorySession> session
            = Zel_MemorySession::open(url, &engine, QStringLiteral("app"), &error);
        ASSERT_TRUE(session) << error.toStdString();
        EXPECT_EQ(Zel_MemoryTree::sample()->serverName(), session->getServerName());
        ASSERT_TRUE(session->getRootMonikerSP());
        EXPECT_EQ(Sample::m(Sample::Root), *session->getRootMonikerSP());
    }
    engine.DeliverAll();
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
    {
        const std::unique_ptr<ZelSql::Connection> direct = ZelSql::openPostgresqlConnection(database.url());
        const QString stored = direct
                                   ->value(QStringLiteral("SELECT string_agg(name || ' ' || password, ' ' ORDER BY "
                                                          "position) FROM users"))
                                   .toString();
        EXPECT_EQ("", markedPasswordsIn(stored.toUtf8())) << stored.toStdString();
        EXPECT_EQ(0, direct->value(QStringLiteral("SELECT count(*) FROM users WHERE password <> ''")).toInt());
    }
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
    Orv_Engine engine(1);
    QString error;
    auto refused = [&](const QString& url) {
        error.clear();
        EXPECT_FALSE(Zel_Store::open(url, &error)) << url.toStdString();
        QString sessionError;
        EXPECT_FALSE(Zel_MemorySession::open(url, &engine, QStringLiteral("app"), &sessionError)) << url.toStdString();
        EXPECT_EQ(str(error), str(sessionError));
        return error;
    };

    // A database that does not exist is not made.
    const QString missing = StoreTest::urlTextOfDatabase(QStringLiteral("no_such_zel_store"));
    EXPECT_EQ(
        str(QStringLiteral("%1: PostgreSQL server %2 has no database \"no_such_zel_store\" (connection to server on "
                           "socket \"%3/.s.PGSQL.5432\" failed: FATAL:  database \"no_such_zel_store\" does not exist)")
                .arg(missing, server, host)),
        str(refused(missing)));
    EXPECT_TRUE(Zel_Store::open(missing).get() == nullptr);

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

    // A store of a newer schema than this build reads is left as it is.
    StoreTest::ScratchDatabase database;
    {
        const boost::shared_ptr<Zel_Store> store = Zel_Store::open(database.urlText(), &error);
        ASSERT_TRUE(store) << error.toStdString();
        ASSERT_TRUE(store->importJson(Zel_MemoryTree::sample()->toJson(), QStringLiteral("sample.json"), false, &error))
            << error.toStdString();
    }
    const int newer = ZelSql::SchemaVersion + 5;
    {
        const std::unique_ptr<ZelSql::Connection> direct = ZelSql::openPostgresqlConnection(database.url());
        direct->exec(QStringLiteral("UPDATE zel_meta SET value = ? WHERE key = 'schema_version'"),
                     {QString::number(newer)});
    }
    EXPECT_EQ(
        str(QStringLiteral("%1: PostgreSQL: the store has schema version %2, newer than this build of zel reads (up to "
                           "%3); nothing was changed")
                .arg(database.urlText())
                .arg(newer)
                .arg(ZelSql::SchemaVersion)),
        str(refused(database.urlText())));
    {
        const std::unique_ptr<ZelSql::Connection> direct = ZelSql::openPostgresqlConnection(database.url());
        EXPECT_EQ(newer,
                  direct->value(QStringLiteral("SELECT value FROM zel_meta WHERE key = 'schema_version'")).toInt());
        EXPECT_EQ(Zel_MemoryTree::sample()->nodeCount(),
                  direct->value(QStringLiteral("SELECT count(*) FROM nodes")).toInt());
    }
    engine.DeliverAll();
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(Zel_StorePostgresqlTest, AProgramsOwnConnectionsBesideAStoreNeverTakeTheNameOfOneOfTheStores)
{
    SKIP_WITHOUT_POSTGRESQL();
    // This program links the store code itself besides the library: each
    // copy names its connections, and no name may be used by both (Qt would
    // let the newer connection replace the store's).
    StoreTest::ScratchDatabase database;
    QString error;
    const boost::shared_ptr<Zel_Store> store = Zel_Store::open(database.urlText(), &error);
    ASSERT_TRUE(store) << error.toStdString();
    const QStringList stores = QSqlDatabase::connectionNames();
    ASSERT_FALSE(stores.isEmpty()); // the store keeps the connection it opened with
    // More connections than either copy can have named before, one at a time.
    for (int i = 0; i < 300; ++i) {
        const std::unique_ptr<ZelSql::Connection> direct = ZelSql::openPostgresqlConnection(database.url());
        ASSERT_FALSE(stores.contains(direct->connectionName())) << str(direct->connectionName());
    }
    QStringList left = QSqlDatabase::connectionNames();
    left.sort();
    QStringList expected = stores;
    expected.sort();
    EXPECT_EQ(expected, left);
}
