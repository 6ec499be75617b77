// The PostgreSQL store's database: schema made and kept, its rules, schema
// migration, a database of other tables, a commit interrupted, prepared
// statements after failures. Each test works in a database of its own on the
// cluster of scripts/with-postgresql.sh.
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
    // The guard is applied on creation.
    EXPECT_EQ(QStringLiteral("zel_users_") + scratch.name(), postgresqlUserRole(*again));
    again.reset();
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());

    StoreTest::ScratchDatabase rules;
    StoreTest::expectSchemaRules(*openPostgresqlStore(rules.url()));
}

// The schema's rules for versions are shared with SQLite (tested there, and
// the refusal of a newer store by the backend tests); here: a failing step's
// ALTER TABLE is rolled back with it.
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

// A connection lost in a read is unavailable: MapsSqlStatesToErrorKinds, and
// the backend's outage tests.
TEST(PostgresqlStore, ALostCommitHasAnUnknownOutcome)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    std::unique_ptr<Connection> admin = openPostgresqlStore(scratch.url());
    std::unique_ptr<Connection> writer = openPostgresqlStore(scratch.url());
    beginPostgresqlWrite(*writer);
    insertNode(*writer, QStringLiteral("R"), 0, QStringLiteral("Root"));
    EXPECT_TRUE(admin
                    ->value(QStringLiteral("SELECT pg_terminate_backend(?)"),
                            {writer->value(QStringLiteral("SELECT pg_backend_pid()"))})
                    .toBool());
    const StoreError unknown = storeErrorOf([&] { writer->commit(); });
    EXPECT_EQ(StoreError::OutcomeUnknown, unknown.kind()) << unknown.what();
    EXPECT_FALSE(unknown.retryCall() || unknown.retryTransaction());
    EXPECT_TRUE(unknown.message().startsWith(
        QStringLiteral("PostgreSQL: the connection was lost during COMMIT; the change may or may not be stored (")))
        << unknown.what();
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
        store->execPrepared(insert, {QString::fromLatin1(name), QString::fromLatin1(fullName), false});
        store->commit();
    };
    add("ann", "Ann Example");
    // The same statement fails inside a transaction, which aborts it ...
    const StoreError twice = storeErrorOf([&] { add("ann", "Ann Again"); });
    EXPECT_EQ(StoreError::UniqueViolation, twice.kind()) << twice.what();
    store->rollback();
    // ... and still serves the next transaction, with new values.
    add("bob", "Bob Example");
    EXPECT_EQ(
        "Ann Example,Bob Example",
        str(store->value(QStringLiteral("SELECT string_agg(full_name, ',' ORDER BY name) FROM users")).toString()));
}
