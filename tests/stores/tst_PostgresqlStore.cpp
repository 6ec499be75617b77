// The PostgreSQL store's database (one of its own per test, on the cluster of
// scripts/with-postgresql.sh): its schema and rules, a failing migration, a
// database of other tables, write conflicts, a commit interrupted, prepared
// statements after failures.
#include "StoreTestSupport.h"

#include "pg_connection_p.h"
#include "sql_schema_p.h"

using namespace ZelSql;
using StoreTest::count;
using StoreTest::insertNode;
using StoreTest::planWithColour;
using StoreTest::storeErrorOf;
using StoreTest::str;

// Reopening and migrating are shared with SQLite (tested there, and a newer
// store's refusal by the backend tests); here: the schema's own rules, the
// guard applied on creation, a failing step's ALTER TABLE rolled back.
TEST(PostgresqlStore, CreatesTheSchemaGuardedAndEnforcesItsRules)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    SchemaOutcome outcome;
    std::unique_ptr<Connection> store = openPostgresqlStore(scratch.url(), nullptr, &outcome);
    EXPECT_TRUE(outcome.created);
    EXPECT_EQ(SchemaVersion, outcome.version);
    EXPECT_EQ(StoreTest::expectedTables(), StoreTest::sortedTables(*store));
    EXPECT_EQ(QStringLiteral("zel_users_") + scratch.name(), postgresqlUserRole(*store));
    StoreTest::expectSchemaRules(*store);
}

TEST(PostgresqlStore, AFailingMigrationStepIsRolledBackWithItsTableChanges)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    std::unique_ptr<Connection> store = openPostgresqlStore(scratch.url());
    EXPECT_STORE_ERROR(
        StoreError::Internal,
        QStringLiteral(
            "PostgreSQL: migrating the store from schema version %1 to %2 failed; it keeps version %1: step broke")
            .arg(SchemaVersion)
            .arg(SchemaVersion + 1),
        ensureSchema(*store, planWithColour(*store, true)));
    EXPECT_EQ(SchemaVersion, storedSchemaVersion(*store));
    EXPECT_EQ(0,
              count(*store,
                    QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_schema = "
                                   "current_schema() AND table_name = 'nodes' AND column_name = 'colour'")));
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

// Change transactions are SERIALIZABLE (behind the store's writer lock): of
// two writers of one row, the later is refused as a conflict to retry.
TEST(PostgresqlStore, ConcurrentSerializableWritersConflict)
{
    SKIP_WITHOUT_POSTGRESQL();
    StoreTest::ScratchDatabase scratch;
    std::unique_ptr<Connection> first = openPostgresqlStore(scratch.url());
    std::unique_ptr<Connection> second = openPostgresqlStore(scratch.url());
    const QString bump = QStringLiteral("UPDATE counters SET value = value + 1 WHERE name = 'node_id'");
    beginPostgresqlWrite(*first);
    beginPostgresqlWrite(*second);
    count(*second, QStringLiteral("SELECT value FROM counters WHERE name = 'node_id'")); // takes its snapshot
    first->exec(bump);
    first->commit();
    const StoreError lost = storeErrorOf([&] { second->exec(bump); });
    EXPECT_EQ(StoreError::Conflict, lost.kind()) << lost.what();
    EXPECT_TRUE(lost.retryTransaction());
    second->rollback();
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
