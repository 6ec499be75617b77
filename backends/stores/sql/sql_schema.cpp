/*
 * Brings a store's tables to the schema version this build knows. currentSchemaPlan pairs the
 * dialect's statements for the newest schema with a chain of one-version migration steps;
 * ensureSchema inspects the database, then either creates everything in an empty one or applies
 * steps one at a time. Each creation or step runs inside its own schema-change transaction that
 * re-reads the version first, because another process may have done the work meanwhile. The
 * version lives as decimal text in zel_meta, and a database without tables counts as version 0.
 */
#include "sql_schema_p.h"

#include "sql_connection_p.h"
#include "sql_error_p.h"

namespace ZelSql {

// The first two statements index a nodes table and several tables reference nodes (nid), so these
// must run after the statement that creates nodes. partTableOptions follows the closing
// parenthesis of the six per-node tables only, not users or the settings tables.
QStringList commonSchemaStatements(QLatin1String partTableOptions)
{
    // node_markers comes before marker_properties, whose composite foreign key names it; ON UPDATE
    // CASCADE there moves a marker's properties along when its position changes. The last
    // statement seeds the node_id counter at 0.
    return {
        // sql: constant, partTableOptions is a dialect's literal.
        QStringLiteral("CREATE INDEX nodes_by_mob_id ON nodes (mob_id) WHERE mob_id IS NOT NULL"),
        QStringLiteral("CREATE UNIQUE INDEX nodes_children_in_order ON nodes (parent_nid, position)"),
        QStringLiteral("CREATE TABLE node_properties ("
                       " nid BIGINT NOT NULL REFERENCES nodes (nid) ON DELETE CASCADE,"
                       " position BIGINT NOT NULL,"
                       " key TEXT NOT NULL,"
                       " value TEXT NOT NULL,"
                       " custom_values TEXT NOT NULL DEFAULT '',"
                       " PRIMARY KEY (nid, position))")
            + partTableOptions,
        QStringLiteral("CREATE INDEX node_properties_by_key ON node_properties (nid, key)"),
        QStringLiteral("CREATE TABLE node_permissions ("
                       " nid BIGINT NOT NULL REFERENCES nodes (nid) ON DELETE CASCADE,"
                       " principal TEXT NOT NULL,"
                       " bits BIGINT NOT NULL,"
                       " PRIMARY KEY (nid, principal))")
            + partTableOptions,
        QStringLiteral("CREATE TABLE node_markers ("
                       " nid BIGINT NOT NULL REFERENCES nodes (nid) ON DELETE CASCADE,"
                       " kind SMALLINT NOT NULL CHECK (kind IN (0, 1)),"
                       " position BIGINT NOT NULL,"
                       " marker_id TEXT NOT NULL,"
                       " PRIMARY KEY (nid, kind, position))")
            + partTableOptions,
        QStringLiteral("CREATE TABLE marker_properties ("
                       " nid BIGINT NOT NULL,"
                       " kind SMALLINT NOT NULL,"
                       " marker_position BIGINT NOT NULL,"
                       " position BIGINT NOT NULL,"
                       " key TEXT NOT NULL,"
                       " value TEXT NOT NULL,"
                       " PRIMARY KEY (nid, kind, marker_position, position),"
                       " FOREIGN KEY (nid, kind, marker_position)"
                       "  REFERENCES node_markers (nid, kind, position) ON DELETE CASCADE ON UPDATE CASCADE)")
            + partTableOptions,
        QStringLiteral("CREATE TABLE node_dependencies ("
                       " nid BIGINT NOT NULL REFERENCES nodes (nid) ON DELETE CASCADE,"
                       " position BIGINT NOT NULL,"
                       " moniker TEXT NOT NULL,"
                       " usage TEXT NOT NULL,"
                       " type BIGINT NOT NULL,"
                       " PRIMARY KEY (nid, position))")
            + partTableOptions,
        QStringLiteral("CREATE TABLE node_media ("
                       " nid BIGINT NOT NULL REFERENCES nodes (nid) ON DELETE CASCADE,"
                       " position BIGINT NOT NULL,"
                       " path TEXT NOT NULL,"
                       " resolution TEXT NOT NULL,"
                       " PRIMARY KEY (nid, position))")
            + partTableOptions,
        QStringLiteral("CREATE TABLE users ("
                       " name TEXT PRIMARY KEY,"
                       " position BIGINT NOT NULL DEFAULT 0,"
                       " password TEXT NOT NULL,"
                       " full_name TEXT NOT NULL,"
                       " admin BOOLEAN NOT NULL)"),
        QStringLiteral("CREATE TABLE property_keys ("
                       " key TEXT PRIMARY KEY,"
                       " position BIGINT NOT NULL UNIQUE,"
                       " display_name TEXT NOT NULL,"
                       " internal_name TEXT NOT NULL,"
                       " modifiable BOOLEAN NOT NULL,"
                       " available BOOLEAN NOT NULL,"
                       " type BIGINT NOT NULL,"
                       " text_searchable BOOLEAN NOT NULL,"
                       " has_custom_values BOOLEAN NOT NULL)"),
        QStringLiteral("CREATE TABLE resolutions ("
                       " position BIGINT PRIMARY KEY,"
                       " id TEXT NOT NULL UNIQUE,"
                       " label TEXT NOT NULL,"
                       " type BIGINT NOT NULL)"),
        QStringLiteral("CREATE TABLE application_settings ("
                       " application TEXT NOT NULL,"
                       " position BIGINT NOT NULL,"
                       " key TEXT NOT NULL,"
                       " value TEXT NOT NULL,"
                       " PRIMARY KEY (application, position))"),
        QStringLiteral("CREATE TABLE user_settings ("
                       " user_name TEXT NOT NULL,"
                       " settings_type SMALLINT NOT NULL,"
                       " position BIGINT NOT NULL,"
                       " key TEXT NOT NULL,"
                       " value TEXT NOT NULL,"
                       " PRIMARY KEY (user_name, settings_type, position))"),
        QStringLiteral("CREATE TABLE workgroup_settings ("
                       " position BIGINT PRIMARY KEY,"
                       " key TEXT NOT NULL,"
                       " value TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE documents ("
                       " name TEXT PRIMARY KEY,"
                       " content TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE linked_projects ("
                       " position BIGINT PRIMARY KEY,"
                       " moniker TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE counters ("
                       " name TEXT PRIMARY KEY,"
                       " value BIGINT NOT NULL)"),
        QStringLiteral("INSERT INTO counters (name, value) VALUES ('node_id', 0)"),
    };
}

// A step's from is the version it upgrades; ensureSchema runs the step whose from matches the
// stored version and then writes from + 1. create builds the newest schema directly, so a new
// store runs no step.
SchemaPlan currentSchemaPlan(Connection& connection)
{
    SchemaPlan plan;
    plan.version = SchemaVersion;
    plan.create = connection.dialect().createSchema();
    // Version 2: users keep the order they were stored in (a tree file's
    // order, for exact round trips); those of version 1 keep theirs by name.
    plan.steps.push_back({1, [](Connection& c) {
                              // The DEFAULT is what lets a NOT NULL column be added to a table
                              // that already has rows: existing users get position 0.
                              c.exec(QStringLiteral("ALTER TABLE users ADD COLUMN position BIGINT NOT NULL DEFAULT 0"));
                          }});
    // Steps from older versions are added here as the schema grows.
    return plan;
}

namespace {

const QString VersionKey = QStringLiteral("schema_version");

// The version in zel_meta; throws Damaged when it is missing or not a number.
int readVersion(Connection& connection)
{
    const QVariant value = connection.value(QStringLiteral("SELECT value FROM zel_meta WHERE key = ?"), {VersionKey});
    bool ok = false;
    const int version = value.toString().toInt(&ok);
    // Example: a stored "2" gives 2; "abc" fails toInt, "0" falls below 1, and no row gives a null
    // QVariant, each thrown as Damaged with the value quoted or "none".
    if (value.isNull() || !ok || version < 1) {
        throw StoreError(
            StoreError::Damaged,
            QStringLiteral("%1: the store's table zel_meta holds no valid schema version (%2)")
                .arg(connection.dialect().name(),
                     value.isNull() ? QStringLiteral("none") : QLatin1Char('"') + value.toString() + QLatin1Char('"')));
    }
    return version;
}

// 0 for an empty database, the version of a zel store; throws Incompatible
// for a database of other tables.
int inspect(Connection& connection)
{
    const QStringList tables = connection.dialect().tables(connection);
    // zel_meta is looked for first, so extra tables beside it are accepted; only other tables with
    // no zel_meta are refused, once the empty case is ruled out.
    if (tables.contains(QLatin1String(MetaTable)))
        return readVersion(connection);
    if (tables.isEmpty())
        return 0;
    QStringList sorted = tables;
    sorted.sort();
    throw StoreError(
        StoreError::Incompatible,
        QStringLiteral(
            "%1: the database is not a zel store: it holds other tables (%2) and no zel_meta; nothing was changed")
            .arg(connection.dialect().name(), sorted.join(QStringLiteral(", "))));
}

// Always throws Incompatible, with both versions in the message.
void refuseNewer(Connection& connection, int found, int known)
{
    throw StoreError(
        StoreError::Incompatible,
        QStringLiteral(
            "%1: the store has schema version %2, newer than this build of zel reads (up to %3); nothing was changed")
            .arg(connection.dialect().name())
            .arg(found)
            .arg(known));
}

// Runs body inside a schema-change transaction; rolls back on any failure.
template <typename Body>
void inSchemaTransaction(Connection& connection, Body body)
{
    connection.dialect().beginSchemaChange(connection);
    try {
        body();
    } catch (...) {
        connection.rollback();
        throw;
    }
    // Also reached after an early return from body, when another process had already done the
    // work; the transaction then commits nothing.
    connection.commit();
}

} // namespace

int storedSchemaVersion(Connection& connection)
{
    // Unlike inspect, a database of unrelated tables gives 0 here rather than throwing.
    return connection.dialect().tables(connection).contains(QLatin1String(MetaTable)) ? readVersion(connection) : 0;
}

SchemaOutcome ensureSchema(Connection& connection, const SchemaPlan& plan)
{
    SchemaOutcome outcome;
    // A first look outside any transaction; equal versions return at once, with created false and
    // no transaction taken.
    outcome.foundVersion = inspect(connection);
    outcome.version = outcome.foundVersion;
    if (outcome.foundVersion > plan.version)
        refuseNewer(connection, outcome.foundVersion, plan.version);
    if (outcome.foundVersion == plan.version)
        return outcome;

    // Another process may be creating or migrating at the same moment: look
    // again inside the transaction that holds the others off.
    if (outcome.foundVersion == 0) {
        // Inside the lock inspect runs again: if another process created the schema meanwhile, its
        // version is taken; otherwise the create statements and the version row are committed in
        // one transaction.
        inSchemaTransaction(connection, [&] {
            const int now = inspect(connection);
            if (now != 0) {
                outcome.version = now;
                return;
            }
            for (const QString& statement : plan.create)
                connection.exec(statement);
            connection.exec(QStringLiteral("INSERT INTO zel_meta (key, value) VALUES (?, ?)"),
                            {VersionKey, QString::number(plan.version)});
            outcome.version = plan.version;
            outcome.created = true;
        });
        // The other process may have created a newer schema than this build reads.
        if (outcome.version > plan.version)
            refuseNewer(connection, outcome.version, plan.version);
    }

    // Example: a store at version 1 with a plan of version 2 runs the step whose from is 1, writes
    // 2 and leaves; a store just created already stands at plan.version and skips the loop.
    while (outcome.version < plan.version) {
        const int from = outcome.version;
        const MigrationStep* step = nullptr;
        // The scan does not stop at a match, so of two steps with the same from, the later one in
        // plan.steps wins.
        for (const MigrationStep& candidate : plan.steps) {
            if (candidate.from == from)
                step = &candidate;
        }
        // Steps of earlier rounds stay committed, so the store is left at version from.
        if (!step) {
            throw StoreError(
                StoreError::Incompatible,
                QStringLiteral(
                    "%1: the store has schema version %2, which this build of zel cannot migrate to version %3")
                    .arg(connection.dialect().name())
                    .arg(from)
                    .arg(plan.version));
        }
        try {
            inSchemaTransaction(connection, [&] {
                // readVersion rather than inspect: zel_meta exists by now, and a missing or
                // malformed version under the lock is Damaged.
                const int now = readVersion(connection);
                if (now != from) { // migrated by someone else meanwhile
                    outcome.version = now;
                    return;
                }
                // The version is updated only after the step returns; if the step throws, the
                // UPDATE never runs and the rollback undoes the step's work in this transaction.
                step->apply(connection);
                connection.exec(QStringLiteral("UPDATE zel_meta SET value = ? WHERE key = ?"),
                                {QString::number(from + 1), VersionKey});
                outcome.version = from + 1;
            });
        } catch (const StoreError& error) {
            // The kind and native code are kept, so a Conflict or StoreUnavailable during a step
            // stays retryable; only the message gains which migration failed.
            throw StoreError(
                error.kind(),
                QStringLiteral("%1: migrating the store from schema version %2 to %3 failed; it keeps version %2: %4")
                    .arg(connection.dialect().name())
                    .arg(from)
                    .arg(from + 1)
                    .arg(error.message()),
                error.nativeCode());
        }
        // Another process may have migrated past what this build knows while this one waited.
        if (outcome.version > plan.version)
            refuseNewer(connection, outcome.version, plan.version);
    }
    return outcome;
}

} // namespace ZelSql
