// The PostgreSQL store's database: the schema made on first open and kept,
// its rules, schema versions (newer refused, older migrated), a database of
// other tables, a login of an unknown role, TLS checks, and the errors of
// concurrent and interrupted transactions. Each test works in a database of
// its own on the cluster of scripts/with-postgresql.sh.
#include "StoreTestSupport.h"

#include "pg_connection_p.h"
#include "sql_schema_p.h"

#include <QSqlDatabase>

using namespace ZelSql;
using StoreTest::count;
using StoreTest::planWithColour;
using StoreTest::str;

namespace {

bool hasColumn(Connection& connection, const QString& table, const QString& column)
{
    return count(connection,
                 QStringLiteral("SELECT count(*) FROM information_schema.columns"
                                " WHERE table_schema = current_schema() AND table_name = ? AND column_name = ?"),
                 {table, column})
        == 1;
}

QString serverOf(const StoreUrl& url)
{
    return postgresqlServerName(url.parameters);
}

StoreUrl withParameter(StoreUrl url, const QString& key, const QString& value)
{
    for (auto& parameter : url.parameters) {
        if (parameter.first == key)
            parameter.second = value;
    }
    return url;
}

StoreUrl withAdded(StoreUrl url, const QString& key, const QString& value)
{
    url.parameters.append(qMakePair(key, value));
    return url;
}

// A file of the test cluster's folder, beside the CA's certificate: the
// server's certificate (not the CA), the revocation list of the CA that
// revokes it (revoked.crl).
QString clusterFile(const StoreUrl& url, const QString& name)
{
    const QString ca = url.parameter(QStringLiteral("sslrootcert"));
    return ca.left(ca.lastIndexOf(QLatin1Char('/')) + 1) + name;
}

} // namespace

TEST(PostgresqlStore, CreatesTheSchemaOnFirstOpenAndKeepsItOnReopening)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    {
        SchemaOutcome outcome;
        std::unique_ptr<Connection> store = openPostgresqlStore(scratch.url(), nullptr, &outcome);
        EXPECT_TRUE(outcome.created);
        EXPECT_EQ(0, outcome.foundVersion);
        EXPECT_EQ(SchemaVersion, outcome.version);
        EXPECT_EQ(StoreTest::expectedTables(), StoreTest::sortedTables(*store));
        EXPECT_EQ(SchemaVersion, storedSchemaVersion(*store));
        StoreTest::insertNode(*store, QStringLiteral("R"), 0, QStringLiteral("Root"));
    }
    SchemaOutcome outcome;
    std::unique_ptr<Connection> again = openPostgresqlStore(scratch.url(), nullptr, &outcome);
    EXPECT_FALSE(outcome.created);
    EXPECT_EQ(SchemaVersion, outcome.foundVersion);
    EXPECT_EQ(1, count(*again, QStringLiteral("SELECT count(*) FROM nodes WHERE name = ?"), {QStringLiteral("Root")}));
    // The version, and the user role of the guard applied on creation.
    EXPECT_EQ(2, count(*again, QStringLiteral("SELECT count(*) FROM zel_meta")));
    EXPECT_EQ(QStringLiteral("zel_users_") + scratch.name(), postgresqlUserRole(*again));
    EXPECT_EQ(1, QSqlDatabase::connectionNames().size());
    again.reset();
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(PostgresqlStore, SchemaKeepsSiblingNamesUniqueAndRemovesWholeSubtrees)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    std::unique_ptr<Connection> store = openPostgresqlStore(scratch.url());
    StoreTest::expectSchemaRules(*store);
}

TEST(PostgresqlStore, RefusesANewerSchemaAndChangesNothing)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    {
        std::unique_ptr<Connection> store = openPostgresqlStore(scratch.url());
        store->exec(QStringLiteral("UPDATE zel_meta SET value = ? WHERE key = ?"),
                    {QStringLiteral("7"), QStringLiteral("schema_version")});
        store->exec(QStringLiteral("DROP TABLE documents"));
    }
    EXPECT_STORE_ERROR(StoreError::Incompatible,
                       QStringLiteral("PostgreSQL: the store has schema version 7, newer than this build of zel reads "
                                      "(up to %1); nothing was changed")
                           .arg(SchemaVersion),
                       openPostgresqlStore(scratch.url()));
    std::unique_ptr<Connection> look = openPostgresqlConnection(scratch.url());
    EXPECT_EQ(7, storedSchemaVersion(*look));
    EXPECT_FALSE(StoreTest::sortedTables(*look).contains(QStringLiteral("documents")));
}

TEST(PostgresqlStore, MigratesAnOlderSchemaOneStepPerTransaction)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    {
        std::unique_ptr<Connection> store = openPostgresqlStore(scratch.url());
        StoreTest::insertNode(*store, QStringLiteral("R"), 0, QStringLiteral("Root"));
    }
    std::unique_ptr<Connection> store = openPostgresqlConnection(scratch.url());
    // The failing step's ALTER TABLE is rolled back with it.
    EXPECT_STORE_ERROR(
        StoreError::Internal,
        QStringLiteral(
            "PostgreSQL: migrating the store from schema version %1 to %2 failed; it keeps version %1: step broke")
            .arg(SchemaVersion)
            .arg(SchemaVersion + 1),
        ensureSchema(*store, planWithColour(*store, true)));
    EXPECT_EQ(SchemaVersion, storedSchemaVersion(*store));
    EXPECT_FALSE(hasColumn(*store, QStringLiteral("nodes"), QStringLiteral("colour")));

    const SchemaOutcome outcome = ensureSchema(*store, planWithColour(*store));
    EXPECT_EQ(SchemaVersion, outcome.foundVersion);
    EXPECT_EQ(SchemaVersion + 1, outcome.version);
    EXPECT_EQ(SchemaVersion + 1, storedSchemaVersion(*store));
    EXPECT_EQ(
        "red",
        str(store->value(QStringLiteral("SELECT colour FROM nodes WHERE id = ?"), {QStringLiteral("R")}).toString()));
    EXPECT_STORE_ERROR(StoreError::Incompatible,
                       QStringLiteral("PostgreSQL: the store has schema version %1, newer than this build of zel reads "
                                      "(up to %2); nothing was changed")
                           .arg(SchemaVersion + 1)
                           .arg(SchemaVersion),
                       openPostgresqlStore(scratch.url()));
}

TEST(PostgresqlStore, RefusesADatabaseOfOtherTablesAndLeavesItAlone)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    {
        std::unique_ptr<Connection> foreign = openPostgresqlConnection(scratch.url());
        foreign->exec(QStringLiteral("CREATE TABLE photos (id BIGINT PRIMARY KEY, file TEXT)"));
    }
    EXPECT_STORE_ERROR(StoreError::Incompatible,
                       QStringLiteral("PostgreSQL: the database is not a zel store: it holds other tables (photos) and "
                                      "no zel_meta; nothing was changed"),
                       openPostgresqlStore(scratch.url()));
    std::unique_ptr<Connection> look = openPostgresqlConnection(scratch.url());
    EXPECT_EQ(QStringList{QStringLiteral("photos")}, StoreTest::sortedTables(*look));
}

TEST(PostgresqlStore, ARoleThatDoesNotExistIsRefusedAsAWrongPasswordWouldBe)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreUrl ghost = StoreTest::urlOfDatabase(QStringLiteral("zel"));
    const QString server = serverOf(ghost);
    ghost = withParameter(ghost, QStringLiteral("user"), QStringLiteral("zel_ghost"));
    const StoreError noRole = StoreTest::storeErrorOf([&] { openPostgresqlStore(ghost); });
    EXPECT_EQ(StoreError::LoginRefused, noRole.kind());
    // Other roles than the owner log in with a password; the server does not
    // tell a missing role from a wrong password.
    EXPECT_EQ(
        0,
        noRole.message().indexOf(
            QStringLiteral("PostgreSQL server %1 refused the login of role \"zel_ghost\": wrong or missing password (")
                .arg(server)))
        << noRole.what();

    // With its password, a role of its own logs in.
    StoreTest::adminExec(QStringLiteral("DROP ROLE IF EXISTS zel_editor"));
    StoreTest::adminExec(QStringLiteral("CREATE ROLE zel_editor LOGIN PASSWORD 'right horse'"));
    EXPECT_NO_THROW(
        openPostgresqlConnection(withAdded(withParameter(ghost, QStringLiteral("user"), QStringLiteral("zel_editor")),
                                           QStringLiteral("password"), QStringLiteral("right horse"))));
    StoreTest::adminExec(QStringLiteral("DROP ROLE zel_editor"));
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(PostgresqlStore, TlsChecksAcceptTheServersAddressAndReadTheUrlsRevocationListAndKey)
{
    SKIP_WITHOUT_POSTGRESQL_TLS();
    StoreTest::ScratchDatabase scratch;
    const StoreUrl tls = parseStoreUrl(scratch.tlsUrlText());
    ASSERT_EQ("verify-full", str(tls.parameter(QStringLiteral("sslmode"))));
    {
        std::unique_ptr<Connection> store = openPostgresqlStore(tls);
        StoreTest::insertNode(*store, QStringLiteral("R"), 0, QStringLiteral("Root"));
    }
    // By the server's address, which its certificate names too.
    std::unique_ptr<Connection> byAddress
        = openPostgresqlStore(withParameter(tls, QStringLiteral("host"), QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(byAddress->value(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")).toBool());
    EXPECT_EQ(1,
              count(*byAddress, QStringLiteral("SELECT count(*) FROM nodes WHERE name = ?"), {QStringLiteral("Root")}));
    byAddress.reset();

    const QString server = serverOf(tls);
    const QString port = tls.parameter(QStringLiteral("port"));
    const QString ca = tls.parameter(QStringLiteral("sslrootcert"));
    const QString notTheCa = clusterFile(tls, QStringLiteral("server.crt"));
    // The revocation list given is read: the server's certificate is revoked.
    const QString crl = clusterFile(tls, QStringLiteral("revoked.crl"));
    EXPECT_STORE_ERROR(
        StoreError::LoginRefused,
        QStringLiteral("PostgreSQL server %1: the TLS connection failed its checks (sslmode=verify-full, "
                       "sslrootcert=%2, sslcrl=%3) (connection to server at \"localhost\" (127.0.0.1), "
                       "port %4 failed: SSL error: certificate verify failed)")
            .arg(server, ca, crl, port),
        openPostgresqlStore(withAdded(tls, QStringLiteral("sslcrl"), crl)));
    // So are the client's certificate and key: here a key that is missing.
    const QString noKey = clusterFile(tls, QStringLiteral("no-such.key"));
    EXPECT_STORE_ERROR(
        StoreError::LoginRefused,
        QStringLiteral(
            "PostgreSQL server %1: the TLS connection failed its checks (sslmode=verify-full, sslrootcert=%2, "
            "sslcert=%3, sslkey=%4) (connection to server at \"localhost\" (127.0.0.1), port %5 failed: "
            "certificate present, but not private key file \"%4\")")
            .arg(server, ca, notTheCa, noKey, port),
        openPostgresqlStore(
            withAdded(withAdded(tls, QStringLiteral("sslcert"), notTheCa), QStringLiteral("sslkey"), noKey)));
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(PostgresqlStore, ConcurrentSerializableWritersConflict)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    std::unique_ptr<Connection> first = openPostgresqlStore(scratch.url());
    std::unique_ptr<Connection> second = openPostgresqlStore(scratch.url());
    const QString read = QStringLiteral("SELECT value FROM counters WHERE name = ?");
    const QString bump = QStringLiteral("UPDATE counters SET value = ? WHERE name = ?");
    const QString key = QStringLiteral("node_id");
    beginPostgresqlWrite(*first);
    beginPostgresqlWrite(*second);
    const qint64 seenByFirst = first->value(read, {key}).toLongLong();
    const qint64 seenBySecond = second->value(read, {key}).toLongLong();
    first->exec(bump, {seenByFirst + 1, key});
    first->commit();
    const StoreError lost = StoreTest::storeErrorOf([&] { second->exec(bump, {seenBySecond + 1, key}); });
    EXPECT_EQ(StoreError::Conflict, lost.kind()) << lost.what();
    EXPECT_EQ("40001", str(lost.nativeCode()));
    EXPECT_TRUE(lost.retryTransaction());
    EXPECT_EQ(0,
              lost.message().indexOf(QStringLiteral(
                  "PostgreSQL: the transaction conflicted with a concurrent one (ERROR:  could not serialize access")))
        << lost.what();
    second->rollback();
    // Run again in a fresh transaction, the second writer succeeds.
    beginPostgresqlWrite(*second);
    second->exec(bump, {second->value(read, {key}).toLongLong() + 1, key});
    second->commit();
    EXPECT_EQ(2, count(*first, read, {key}));
}

TEST(PostgresqlStore, LostConnectionIsUnavailableAndALostCommitHasAnUnknownOutcome)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    std::unique_ptr<Connection> admin = openPostgresqlStore(scratch.url());
    std::unique_ptr<Connection> victim = openPostgresqlStore(scratch.url());
    const QString terminate = QStringLiteral("SELECT pg_terminate_backend(?)");

    qint64 pid = victim->value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    EXPECT_TRUE(admin->value(terminate, {pid}).toBool());
    const StoreError gone
        = StoreTest::storeErrorOf([&] { victim->exec(QStringLiteral("SELECT count(*) FROM nodes")); });
    EXPECT_EQ(StoreError::StoreUnavailable, gone.kind()) << gone.what();
    EXPECT_TRUE(gone.retryCall());
    EXPECT_EQ(0, gone.message().indexOf(QStringLiteral("PostgreSQL: the connection to the server was lost (")))
        << gone.what();

    std::unique_ptr<Connection> writer = openPostgresqlStore(scratch.url());
    pid = writer->value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    beginPostgresqlWrite(*writer);
    StoreTest::insertNode(*writer, QStringLiteral("R"), 0, QStringLiteral("Root"));
    EXPECT_TRUE(admin->value(terminate, {pid}).toBool());
    const StoreError unknown = StoreTest::storeErrorOf([&] { writer->commit(); });
    EXPECT_EQ(StoreError::OutcomeUnknown, unknown.kind()) << unknown.what();
    EXPECT_FALSE(unknown.retryCall());
    EXPECT_FALSE(unknown.retryTransaction());
    EXPECT_EQ(0,
              unknown.message().indexOf(QStringLiteral(
                  "PostgreSQL: the connection was lost during COMMIT; the change may or may not be stored (")))
        << unknown.what();
    EXPECT_EQ(0, count(*admin, QStringLiteral("SELECT count(*) FROM nodes")));
}

TEST(PostgresqlStore, PreparedStatementsAreKeptAcrossTransactionsAndFailures)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    std::unique_ptr<Connection> store = openPostgresqlStore(scratch.url());
    const QString insert = QStringLiteral("INSERT INTO users (name, password, full_name, admin) VALUES (?, ?, ?, ?)");
    const QString select = QStringLiteral("SELECT full_name FROM users WHERE name = ?");

    beginPostgresqlWrite(*store);
    store->execPrepared(insert, {QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("Ann Example"), false});
    store->commit();
    // The same statement fails inside a transaction, which aborts it ...
    beginPostgresqlWrite(*store);
    const StoreError twice = StoreTest::storeErrorOf([&] {
        store->execPrepared(insert, {QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("Ann Again"), true});
    });
    EXPECT_EQ(StoreError::UniqueViolation, twice.kind()) << twice.what();
    store->rollback();
    // ... and still serves the next transaction, with new values.
    beginPostgresqlWrite(*store);
    store->execPrepared(insert, {QStringLiteral("bob"), QStringLiteral("pw"), QStringLiteral("Bob Example"), true});
    store->commit();
    for (const char* name : {"ann", "bob"}) {
        QSqlQuery& query = store->execPrepared(select, {QString::fromLatin1(name)});
        ASSERT_TRUE(query.next()) << name;
        EXPECT_EQ(name[0] == 'a' ? "Ann Example" : "Bob Example", str(query.value(0).toString()));
        query.finish();
    }
    EXPECT_EQ(2, count(*store, QStringLiteral("SELECT count(*) FROM users")));
}
