/*
 * Helpers for the store tests that run against PostgreSQL. They provide admin statements on a
 * fresh connection, a scratch database made and dropped by each ScratchDatabase, a schema plan one
 * version ahead, and fixtures that build a node tree and check the schema's constraints and
 * cascades.
 */
#include "StoreTestSupport.h"

#include "pg_connection_p.h"
#include "sql_schema_p.h"

namespace StoreTest {

void adminExec(const QString& sql)
{
    // Each call opens a new connection from postgresqlUrl(), so no test database has to exist for
    // it.
    ZelSql::openPostgresqlConnection(ZelSql::parseStoreUrl(postgresqlUrl()))->exec(sql);
}

ScratchDatabase::ScratchDatabase()
{
    // The process id separates concurrent test processes, and this counter separates objects
    // within one process: the second object in process 4321 gets the name zel_test_4321_2.
    static std::atomic<int> counter{0};
    // From numbers only: CREATE DATABASE takes no bound values.
    mName = QStringLiteral("zel_test_%1_%2").arg(getpid()).arg(++counter);
    // sql: constant, the name made above.
    adminExec(QStringLiteral("CREATE DATABASE %1").arg(mName));
}

ScratchDatabase::~ScratchDatabase()
{
    // Errors are caught because an exception leaving a destructor would end the program; a failed
    // drop is recorded as a test failure instead. FORCE ends the sessions still connected to the
    // database, which would otherwise block the drop.
    try {
        // sql: constant, the name made by the constructor.
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(mName));
        // The store's user role (made when the store was guarded) goes too.
        // sql: constant, the name made by the constructor.
        adminExec(QStringLiteral("DROP ROLE IF EXISTS zel_users_%1").arg(mName));
    } catch (const std::exception& error) {
        ADD_FAILURE() << "could not drop " << str(mName) << ": " << error.what();
    }
}

QStringList sortedTables(ZelSql::Connection& connection)
{
    QStringList tables = connection.dialect().tables(connection);
    // Sorting keeps the comparison with expectedTables independent of the order in which the
    // dialect lists tables.
    tables.sort();
    return tables;
}

QStringList expectedTables()
{
    return QStringLiteral("application_settings change_journal counters documents linked_projects marker_properties "
                          "node_dependencies node_markers node_media node_permissions node_properties nodes "
                          "property_keys resolutions user_settings users workgroup_settings zel_meta")
        .split(QLatin1Char(' '));
}

ZelSql::SchemaPlan planWithColour(ZelSql::Connection& connection, bool failing)
{
    ZelSql::SchemaPlan plan = ZelSql::currentSchemaPlan(connection);
    // The version is one above the current one, so the step that starts at SchemaVersion is due. A
    // fresh store gets the column from the create statements instead.
    plan.version = ZelSql::SchemaVersion + 1;
    const QString addColumn = QStringLiteral("ALTER TABLE nodes ADD COLUMN colour TEXT NOT NULL DEFAULT ''");
    plan.create << addColumn;
    // addColumn and failing are captured by value because the step outlives this call. With
    // failing set, the step throws only after both statements have run, so a test can see what a
    // broken step leaves behind.
    plan.steps.push_back({ZelSql::SchemaVersion, [=](ZelSql::Connection& c) {
                              c.exec(addColumn);
                              c.exec(QStringLiteral("UPDATE nodes SET colour = ?"), {QStringLiteral("red")});
                              if (failing)
                                  throw ZelSql::StoreError(ZelSql::StoreError::Internal, QStringLiteral("step broke"));
                          }});
    return plan;
}

qint64 insertNode(ZelSql::Connection& connection, const QString& id, qint64 parentNid, const QString& name)
{
    // A parentNid of 0 makes a root, with a NULL parent and position 0.
    const QVariant parent = parentNid ? QVariant(parentNid) : QVariant();
    // The new node is placed one past its siblings' largest position, or at 0 for a first child:
    // with children at 0 and 1, it goes at 2.
    const qint64 position = parentNid
        ? connection
              .value(QStringLiteral("SELECT COALESCE(MAX(position) + 1, 0) FROM nodes WHERE parent_nid = ?"), {parent})
              .toLongLong()
        : 0;
    connection.exec(
        QStringLiteral("INSERT INTO nodes (id, moniker, parent_nid, position, name, mime_type, created_ms, modified_ms)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, QStringLiteral("zel-mem://") + id, parent, position, name, QStringLiteral("folder"), qint64(0),
         qint64(0)});
    return connection.value(QStringLiteral("SELECT nid FROM nodes WHERE id = ?"), {id}).toLongLong();
}

qint64 count(ZelSql::Connection& connection, const QString& sql, const QVariantList& values)
{
    return connection.value(sql, values).toLongLong();
}

void expectSchemaRules(ZelSql::Connection& connection)
{
    using ZelSql::StoreError;
    // Expects a database whose schema is current and that holds no nodes, since the counts below
    // assume it. The tree is R→P→B→C, plus Q under R.
    const qint64 root = insertNode(connection, QStringLiteral("R"), 0, QStringLiteral("Root"));
    const qint64 project = insertNode(connection, QStringLiteral("P"), root, QStringLiteral("Project"));
    const qint64 bin = insertNode(connection, QStringLiteral("B"), project, QStringLiteral("Bin"));
    const qint64 clip = insertNode(connection, QStringLiteral("C"), bin, QStringLiteral("Clip"));
    insertNode(connection, QStringLiteral("Q"), root, QStringLiteral("Archive"));
    const auto exec
        = [&](const char* sql, const QVariantList& values) { connection.exec(QString::fromLatin1(sql), values); };
    // One row is hung on the clip or the bin in each dependent table, so the delete below can show
    // the cascade.
    exec("INSERT INTO node_properties (nid, position, key, value) VALUES (?, 0, 'Key', 'v')", {clip});
    exec("INSERT INTO node_permissions (nid, principal, bits) VALUES (?, '*', 2048)", {bin});
    exec("INSERT INTO node_markers (nid, kind, position, marker_id) VALUES (?, 0, 0, 'L1')", {clip});
    exec("INSERT INTO marker_properties (nid, kind, marker_position, position, key, value) VALUES (?, 0, 0, 0, 'C', "
         "'x')",
         {clip});

    // Children come back in the order they were added, not by name.
    QSqlQuery children
        = connection.exec(QStringLiteral("SELECT name FROM nodes WHERE parent_nid = ? ORDER BY position"), {root});
    QStringList names;
    while (children.next())
        names << children.value(0).toString();
    // Archive would sort before Project by name, so this order shows that position decides.
    EXPECT_EQ((QStringList{QStringLiteral("Project"), QStringLiteral("Archive")}), names);

    // Two siblings of one name, a second node of one moniker, a row of a
    // node that does not exist, a missing value, a kind out of range.
    const struct
    {
        StoreError::Kind kind;
        std::function<void()> statement;
    } refused[] = {
        {StoreError::UniqueViolation,
         [&] { insertNode(connection, QStringLiteral("P2"), root, QStringLiteral("Project")); }},
        {StoreError::UniqueViolation, [&] { insertNode(connection, QStringLiteral("C"), root, QStringLiteral("O")); }},
        {StoreError::ForeignKeyViolation,
         [&] { exec("INSERT INTO node_properties (nid, position, key, value) VALUES (?, 0, 'k', 'v')", {987654}); }},
        {StoreError::NotNullViolation,
         [&] {
             exec("INSERT INTO users (name, password, full_name, admin) VALUES ('u', ?, 'U', ?)", {QVariant(), false});
         }},
        {StoreError::CheckViolation,
         [&] {
             exec("INSERT INTO change_journal (kind, parent_moniker, child_moniker, origin, committed_ms)"
                  " VALUES (?, 'p', 'c', 'o', 0)",
                  {3});
         }},
    };
    // Kind names are compared instead of enum values, so a failure prints readably.
    for (const auto& r : refused) {
        const StoreError error = storeErrorOf(r.statement);
        EXPECT_STREQ(StoreError::kindName(r.kind), StoreError::kindName(error.kind())) << error.what();
    }
    // The same name elsewhere is fine.
    EXPECT_NO_THROW(insertNode(connection, QStringLiteral("B2"), bin, QStringLiteral("Project")));

    // Removing the project removes its subtree and everything hanging on it.
    connection.exec(QStringLiteral("DELETE FROM nodes WHERE nid = ?"), {project});
    // Deleting P takes B, C and B2 with it, which leaves only R and Q.
    EXPECT_EQ(2, count(connection, QStringLiteral("SELECT count(*) FROM nodes")));
    for (const char* table : {"node_properties", "node_permissions", "node_markers", "marker_properties"})
        // sql: constant, the table names listed above.
        EXPECT_EQ(0, count(connection, QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table))) << table;
}

} // namespace StoreTest
