// The PostgreSQL store's database: schema made and kept, its rules, schema
// migration, a database of other tables, a login of an unknown role, TLS
// checks, and the errors of concurrent and interrupted transactions. Each
// test works in a database of its own on the cluster of
// scripts/with-postgresql.sh.
#include "StoreTestSupport.h"

#include "pg_connection_p.h"
#include "sql_schema_p.h"

#include <QSqlDatabase>

using namespace ZelSql;
using StoreTest::count;
using StoreTest::insertNode;
using StoreTest::planWithColour;
using StoreTest::storeErrorOf;
using StoreTest::str;

namespace {

StoreUrl withParameter(StoreUrl url, const QString& key, const QString& value)
{
    bool replaced = false;
    for (auto& parameter : url.parameters) {
        if (parameter.first == key) {
            parameter.second = value;
            replaced = true;
        }
    }
    if (!replaced)
        url.parameters.append(qMakePair(key, value));
    return url;
}

// Fails unless message starts with prefix.
void expectStartsWith(const QString& prefix, const StoreError& error)
{
    EXPECT_TRUE(error.message().startsWith(prefix)) << error.what() << "\ndoes not start with\n" << str(prefix);
}

} // namespace

TEST(PostgresqlStore, CreatesTheSchemaOnFirstOpenKeepsItOnReopeningAndEnforcesItsRules)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    {
        SchemaOutcome outcome;
        std::unique_ptr<Connection> store = openPostgresqlStore(scratch.url(), nullptr, &outcome);
        EXPECT_TRUE(outcome.created);
        EXPECT_EQ(SchemaVersion, outcome.version);
        EXPECT_EQ(StoreTest::expectedTables(), StoreTest::sortedTables(*store));
        insertNode(*store, QStringLiteral("R"), 0, QStringLiteral("Root"));
    }
    SchemaOutcome outcome;
    std::unique_ptr<Connection> again = openPostgresqlStore(scratch.url(), nullptr, &outcome);
    EXPECT_FALSE(outcome.created);
    EXPECT_EQ(SchemaVersion, outcome.foundVersion);
    EXPECT_EQ(1, count(*again, QStringLiteral("SELECT count(*) FROM nodes WHERE name = ?"), {QStringLiteral("Root")}));
    // The version, and the user role of the guard applied on creation.
    EXPECT_EQ(2, count(*again, QStringLiteral("SELECT count(*) FROM zel_meta")));
    EXPECT_EQ(QStringLiteral("zel_users_") + scratch.name(), postgresqlUserRole(*again));
    again.reset();
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());

    StoreTest::ScratchDatabase rules;
    StoreTest::expectSchemaRules(*openPostgresqlStore(rules.url()));
}

// The schema's rules for versions are shared with SQLite (tested there);
// here: a failing step's ALTER TABLE is rolled back with it.
TEST(PostgresqlStore, MigratesAnOlderSchemaOneStepPerTransaction)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    insertNode(*openPostgresqlStore(scratch.url()), QStringLiteral("R"), 0, QStringLiteral("Root"));
    std::unique_ptr<Connection> store = openPostgresqlConnection(scratch.url());
    EXPECT_STORE_ERROR(
        StoreError::Internal,
        QStringLiteral(
            "PostgreSQL: migrating the store from schema version %1 to %2 failed; it keeps version %1: step broke")
            .arg(SchemaVersion)
            .arg(SchemaVersion + 1),
        ensureSchema(*store, planWithColour(*store, true)));
    EXPECT_EQ(SchemaVersion, storedSchemaVersion(*store));
    const QString colours = QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_schema = "
                                           "current_schema() AND table_name = 'nodes' AND column_name = 'colour'");
    EXPECT_EQ(0, count(*store, colours));

    EXPECT_EQ(SchemaVersion + 1, ensureSchema(*store, planWithColour(*store)).version);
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
    openPostgresqlConnection(scratch.url())->exec(QStringLiteral("CREATE TABLE photos (id BIGINT PRIMARY KEY)"));
    EXPECT_STORE_ERROR(StoreError::Incompatible,
                       QStringLiteral("PostgreSQL: the database is not a zel store: it holds other tables (photos) and "
                                      "no zel_meta; nothing was changed"),
                       openPostgresqlStore(scratch.url()));
    EXPECT_EQ(QStringList{QStringLiteral("photos")}, StoreTest::sortedTables(*openPostgresqlConnection(scratch.url())));
}

TEST(PostgresqlStore, ARoleThatDoesNotExistIsRefusedAsAWrongPasswordWouldBe)
{
    SKIP_WITHOUT_POSTGRESQL();
    const StoreUrl ghost = withParameter(StoreTest::urlOfDatabase(QStringLiteral("zel")), QStringLiteral("user"),
                                         QStringLiteral("zel_ghost"));
    const StoreError noRole = storeErrorOf([&] { openPostgresqlStore(ghost); });
    EXPECT_EQ(StoreError::LoginRefused, noRole.kind());
    // The server does not tell a missing role from a wrong password.
    expectStartsWith(
        QStringLiteral("PostgreSQL server %1 refused the login of role \"zel_ghost\": wrong or missing password (")
            .arg(postgresqlServerName(ghost.parameters)),
        noRole);

    // With its password, a role of its own logs in.
    StoreTest::adminExec(QStringLiteral("DROP ROLE IF EXISTS zel_editor"));
    StoreTest::adminExec(QStringLiteral("CREATE ROLE zel_editor LOGIN PASSWORD 'right horse'"));
    EXPECT_NO_THROW(openPostgresqlConnection(
        withParameter(withParameter(ghost, QStringLiteral("user"), QStringLiteral("zel_editor")),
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
    // By the server's address, which its certificate names too.
    std::unique_ptr<Connection> byAddress
        = openPostgresqlStore(withParameter(tls, QStringLiteral("host"), QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(byAddress->value(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")).toBool());
    byAddress.reset();

    // Files of the cluster beside its CA: the server's certificate (not the
    // CA), a revocation list that revokes it, a key that is missing.
    const QString ca = tls.parameter(QStringLiteral("sslrootcert"));
    const QString folder = ca.left(ca.lastIndexOf(QLatin1Char('/')) + 1);
    const QString notTheCa = folder + QStringLiteral("server.crt");
    const QString crl = folder + QStringLiteral("revoked.crl");
    const QString noKey = folder + QStringLiteral("no-such.key");
    const QString failed
        = QStringLiteral("PostgreSQL server %1: the TLS connection failed its checks (sslmode=verify-full, "
                         "sslrootcert=%2, ")
              .arg(postgresqlServerName(tls.parameters), ca);
    const QString at = QStringLiteral("(connection to server at \"localhost\" (127.0.0.1), port %1 failed: ")
                           .arg(tls.parameter(QStringLiteral("port")));
    EXPECT_STORE_ERROR(StoreError::LoginRefused,
                       failed + QStringLiteral("sslcrl=%1) ").arg(crl) + at
                           + QStringLiteral("SSL error: certificate verify failed)"),
                       openPostgresqlStore(withParameter(tls, QStringLiteral("sslcrl"), crl)));
    EXPECT_STORE_ERROR(StoreError::LoginRefused,
                       failed + QStringLiteral("sslcert=%1, sslkey=%2) ").arg(notTheCa, noKey) + at
                           + QStringLiteral("certificate present, but not private key file \"%1\")").arg(noKey),
                       openPostgresqlStore(withParameter(withParameter(tls, QStringLiteral("sslcert"), notTheCa),
                                                         QStringLiteral("sslkey"), noKey)));
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(PostgresqlStore, ConcurrentSerializableWritersConflict)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    std::unique_ptr<Connection> first = openPostgresqlStore(scratch.url());
    std::unique_ptr<Connection> second = openPostgresqlStore(scratch.url());
    const QString read = QStringLiteral("SELECT value FROM counters WHERE name = 'node_id'");
    const QString bump = QStringLiteral("UPDATE counters SET value = ? WHERE name = 'node_id'");
    beginPostgresqlWrite(*first);
    beginPostgresqlWrite(*second);
    const qint64 seenBySecond = second->value(read).toLongLong();
    first->exec(bump, {first->value(read).toLongLong() + 1});
    first->commit();
    const StoreError lost = storeErrorOf([&] { second->exec(bump, {seenBySecond + 1}); });
    EXPECT_EQ(StoreError::Conflict, lost.kind()) << lost.what();
    EXPECT_EQ("40001", str(lost.nativeCode()));
    EXPECT_TRUE(lost.retryTransaction());
    expectStartsWith(
        QStringLiteral("PostgreSQL: the transaction conflicted with a concurrent one (ERROR:  could not serialize"),
        lost);
    second->rollback();
    // Run again in a fresh transaction, the second writer succeeds.
    beginPostgresqlWrite(*second);
    second->exec(bump, {second->value(read).toLongLong() + 1});
    second->commit();
    EXPECT_EQ(2, count(*first, read));
}

TEST(PostgresqlStore, LostConnectionIsUnavailableAndALostCommitHasAnUnknownOutcome)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    std::unique_ptr<Connection> admin = openPostgresqlStore(scratch.url());
    const auto terminate = [&](Connection& victim) {
        const QVariant pid = victim.value(QStringLiteral("SELECT pg_backend_pid()"));
        EXPECT_TRUE(admin->value(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
    };

    std::unique_ptr<Connection> reader = openPostgresqlStore(scratch.url());
    terminate(*reader);
    const StoreError gone = storeErrorOf([&] { reader->exec(QStringLiteral("SELECT count(*) FROM nodes")); });
    EXPECT_EQ(StoreError::StoreUnavailable, gone.kind()) << gone.what();
    EXPECT_TRUE(gone.retryCall());
    expectStartsWith(QStringLiteral("PostgreSQL: the connection to the server was lost ("), gone);

    std::unique_ptr<Connection> writer = openPostgresqlStore(scratch.url());
    beginPostgresqlWrite(*writer);
    insertNode(*writer, QStringLiteral("R"), 0, QStringLiteral("Root"));
    terminate(*writer);
    const StoreError unknown = storeErrorOf([&] { writer->commit(); });
    EXPECT_EQ(StoreError::OutcomeUnknown, unknown.kind()) << unknown.what();
    EXPECT_FALSE(unknown.retryCall() || unknown.retryTransaction());
    expectStartsWith(
        QStringLiteral("PostgreSQL: the connection was lost during COMMIT; the change may or may not be stored ("),
        unknown);
    EXPECT_EQ(0, count(*admin, QStringLiteral("SELECT count(*) FROM nodes")));
}

TEST(PostgresqlStore, PreparedStatementsAreKeptAcrossTransactionsAndFailures)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    std::unique_ptr<Connection> store = openPostgresqlStore(scratch.url());
    const QString insert
        = QStringLiteral("INSERT INTO users (name, password, full_name, admin) VALUES (?, 'pw', ?, ?)");
    const auto add = [&](const char* name, const char* fullName) {
        beginPostgresqlWrite(*store);
        store->execPrepared(insert, {QLatin1String(name), QLatin1String(fullName), false});
        store->commit();
    };
    add("ann", "Ann Example");
    // The same statement fails inside a transaction, which aborts it ...
    const StoreError twice = storeErrorOf([&] { add("ann", "Ann Again"); });
    EXPECT_EQ(StoreError::UniqueViolation, twice.kind()) << twice.what();
    store->rollback();
    // ... and still serves the next transaction, with new values.
    add("bob", "Bob Example");
    for (const char* name : {"ann", "bob"}) {
        QSqlQuery& query
            = store->execPrepared(QStringLiteral("SELECT full_name FROM users WHERE name = ?"), {QLatin1String(name)});
        ASSERT_TRUE(query.next()) << name;
        EXPECT_EQ(name[0] == 'a' ? "Ann Example" : "Bob Example", str(query.value(0).toString()));
        query.finish();
    }
}
