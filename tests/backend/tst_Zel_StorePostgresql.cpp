// Opening PostgreSQL stores by URL (label postgresql: the test cluster of
// scripts/with-postgresql.sh): a fresh database made a store, its exact round
// trip and sessions opened by URL; a missing database, a wrong password and a
// newer schema refused with their exact texts, nothing created or changed;
// the program's own connections beside a store's named apart; stores over
// TLS, hearing each other on encrypted connections only, and TLS refusals.
#include "BackendRecorders.h"

#include "StoreTestSupport.h"
#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"
#include "Zel_Store.h"
#include "pg_connection_p.h"
#include "sql_schema_p.h"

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
        EXPECT_EQ(Zel_Store::Postgresql, store->kind());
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

TEST(Zel_StorePostgresqlTest, StoresOnATlsUrlWorkAndHearEachOtherOverEncryptedConnectionsOnly)
{
    SKIP_WITHOUT_POSTGRESQL_TLS();
    using namespace Sample;
    StoreTest::ScratchDatabase database;
    const QString url = database.tlsUrlText();
    QString error;
    const boost::shared_ptr<Zel_Store> first = Zel_Store::open(url, &error);
    ASSERT_TRUE(first) << error.toStdString();
    ASSERT_TRUE(first->importJson(Zel_MemoryTree::sample()->toJson(), QStringLiteral("sample.json"), false, &error))
        << error.toStdString();
    const boost::shared_ptr<Zel_Store> second = Zel_Store::open(url, &error);
    ASSERT_TRUE(second) << error.toStdString();

    Orv_Engine engine(2);
    std::vector<boost::shared_ptr<Zel_MemorySession>> sessions;
    for (const auto& store : {first, second}) {
        boost::shared_ptr<Zel_MemorySession> session(new Zel_MemorySession(store, &engine, QStringLiteral("zel")));
        ASSERT_EQ(QStringList{QStringLiteral("ok editor")}, logIn(engine, session, QStringLiteral("editor")));
        sessions.push_back(session);
    }
    {
        FolderRec heardBySecond(m(Footage), sessions[1]);
        auto created = rec<CreateFolderRec>();
        sessions[0]->submitRequest(
            sessions[0]->makeCreateFolderReqSP(mk(m(Footage)), QStringLiteral("Over TLS"), created));
        engine.DeliverAll();
        ASSERT_EQ(1, created->ok) << created->log.join(QLatin1Char(',')).toStdString();
        const QString added = QStringLiteral("added ") + created->nodes[0]->getMoniker();
        // The second store hears it through its listener (a guard against
        // hanging, not a timing: a minute).
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (heardBySecond.events().isEmpty() && std::chrono::steady_clock::now() < giveUp) {
            engine.DeliverPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        engine.DeliverAll();
        EXPECT_EQ(QStringList{added}, heardBySecond.events());

        // The second store reads what the first wrote.
        auto children = rec<NodeRec>();
        sessions[1]->submitRequest(sessions[1]->makeGetChildrenReqSP(mk(m(Footage)), children));
        engine.DeliverAll();
        EXPECT_TRUE(children->log.contains(QStringLiteral("ok Over TLS")))
            << children->log.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(QStringLiteral("finished"), children->log.last());
    }

    // Every connection of the two stores to their database is encrypted:
    // their own and their listeners' (LISTEN is the last thing a listener
    // said). The socket connection asking is the only one that is not.
    const std::unique_ptr<ZelSql::Connection> socket = ZelSql::openPostgresqlConnection(database.url());
    QSqlQuery connections = socket->exec(
        QStringLiteral("SELECT s.ssl, a.query LIKE 'LISTEN %' FROM pg_stat_activity a JOIN pg_stat_ssl s USING (pid)"
                       " WHERE a.datname = ? AND a.pid <> pg_backend_pid()"),
        {database.name()});
    int encrypted = 0;
    int plain = 0;
    int listening = 0;
    while (connections.next()) {
        (connections.value(0).toBool() ? encrypted : plain) += 1;
        listening += connections.value(1).toBool() && connections.value(0).toBool() ? 1 : 0;
    }
    EXPECT_EQ(0, plain);
    EXPECT_EQ(2, listening);
    EXPECT_GE(encrypted, 4); // at least one connection and one listener per store
    EXPECT_FALSE(socket->value(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")).toBool());
    sessions.clear();
    engine.DeliverAll();
}

TEST(Zel_StorePostgresqlTest, TlsRefusalsNameTheFailedCheckAndHideThePassword)
{
    SKIP_WITHOUT_POSTGRESQL_TLS();
    const QString url = StoreTest::postgresqlTlsUrl();
    const ZelSql::StoreUrl tls = ZelSql::parseStoreUrl(url);
    const QString password = tls.parameter(QStringLiteral("password"));
    ASSERT_FALSE(password.isEmpty());
    const QString server = ZelSql::postgresqlServerName(tls.parameters);
    const QString port = tls.parameter(QStringLiteral("port"));
    const QString ca = tls.parameter(QStringLiteral("sslrootcert"));
    const QString notTheCa = ca.left(ca.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("server.crt");
    Orv_Engine engine(1);
    auto refused = [&](const QString& text) {
        QString error;
        EXPECT_FALSE(Zel_Store::open(text, &error)) << text.toStdString();
        QString sessionError;
        EXPECT_FALSE(Zel_MemorySession::open(text, &engine, QStringLiteral("app"), &sessionError));
        EXPECT_EQ(str(error), str(sessionError));
        EXPECT_EQ(-1, error.indexOf(password)) << error.toStdString();
        return error;
    };
    QString wrongRoot = url;
    wrongRoot.replace(QStringLiteral("sslrootcert=") + ca, QStringLiteral("sslrootcert=") + notTheCa);
    ASSERT_NE(url, wrongRoot);
    EXPECT_EQ(str(QStringLiteral("%1: PostgreSQL server %2: the TLS connection failed its checks (sslmode=verify-full, "
                                 "sslrootcert=%3) (connection to server at \"localhost\" (127.0.0.1), port %4 failed: "
                                 "SSL error: certificate verify failed)")
                      .arg(ZelSql::maskedUrl(wrongRoot), server, notTheCa, port)),
              str(refused(wrongRoot)));

    QString plain = url;
    plain.replace(QStringLiteral("sslmode=verify-full"), QStringLiteral("sslmode=disable"));
    ASSERT_NE(url, plain);
    EXPECT_EQ(
        str(QStringLiteral("%1: PostgreSQL server %2 refused an unencrypted connection of role \"zel_owner\" to "
                           "database \"zel\": its access rules (pg_hba.conf) have none for it; connect over TLS "
                           "(sslmode=verify-full with sslrootcert) (connection to server at \"localhost\" "
                           "(127.0.0.1), port %3 failed: FATAL:  no pg_hba.conf entry for host \"127.0.0.1\", user "
                           "\"zel_owner\", database \"zel\", no encryption)")
                .arg(ZelSql::maskedUrl(plain), server, port)),
        str(refused(plain)));

    // A misspelt mode is named before anything is tried.
    QString misspelt = url;
    misspelt.replace(QStringLiteral("sslmode=verify-full"), QStringLiteral("sslmode=verify_full"));
    EXPECT_EQ(str(QStringLiteral("bad store URL \"%1\": unknown sslmode \"verify_full\"; expected disable, allow, "
                                 "prefer, require, verify-ca or verify-full")
                      .arg(ZelSql::maskedUrl(misspelt))),
              str(refused(misspelt)));
    engine.DeliverAll();
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}
