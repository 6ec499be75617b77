// The SQLite store file: the schema made on first open and kept on reopening,
// its rules and indexes, schema versions (newer refused, older migrated),
// a folder in place of the file, damaged files, the busy timeout, a writer
// killed in the middle of its transaction.
#include "StoreTestSupport.h"

#include "sql_schema_p.h"
#include "sqlite_connection_p.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

using namespace ZelSql;
using StoreTest::count;
using StoreTest::planWithColour;
using StoreTest::str;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << str(path);
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << str(path);
    file.write(content);
}

QString queryPlan(Connection& connection, const QString& sql, const QVariantList& values)
{
    // sql: constant, the statements of the store under test, whose plans are asked for.
    QSqlQuery plan = connection.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
    QStringList details;
    while (plan.next())
        details << plan.value(3).toString();
    return details.join(QStringLiteral(" | "));
}

bool hasColumn(Connection& connection, const QString& table, const QString& column)
{
    QSqlQuery columns = connection.exec(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    while (columns.next()) {
        if (columns.value(0).toString() == column)
            return true;
    }
    return false;
}

} // namespace

TEST(SqliteStore, CreatesTheSchemaOnFirstOpenAndKeepsItOnReopening)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.zel"));
    {
        std::unique_ptr<Connection> store = openSqliteStore(path);
        EXPECT_EQ(StoreTest::expectedTables(), StoreTest::sortedTables(*store));
        EXPECT_EQ(SchemaVersion, storedSchemaVersion(*store));
        EXPECT_EQ("wal", str(store->value(QStringLiteral("PRAGMA journal_mode")).toString()));
        EXPECT_EQ(1, store->value(QStringLiteral("PRAGMA foreign_keys")).toInt());
        EXPECT_EQ(SqliteBusyTimeoutMs, store->value(QStringLiteral("PRAGMA busy_timeout")).toInt());
        StoreTest::insertNode(*store, QStringLiteral("R"), 0, QStringLiteral("Root"));
    }
    std::unique_ptr<Connection> again = openSqliteConnection(path);
    const SchemaOutcome outcome = ensureSchema(*again, currentSchemaPlan(*again));
    EXPECT_EQ(SchemaVersion, outcome.foundVersion);
    EXPECT_EQ(SchemaVersion, outcome.version);
    EXPECT_FALSE(outcome.created);
    EXPECT_EQ(1, count(*again, QStringLiteral("SELECT count(*) FROM nodes WHERE name = ?"), {QStringLiteral("Root")}));
    EXPECT_EQ(1, count(*again, QStringLiteral("SELECT count(*) FROM zel_meta")));
    // Each connection is a Qt SQL connection of its own name, removed with it.
    EXPECT_EQ(1, QSqlDatabase::connectionNames().size());
    again.reset();
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(SqliteStore, SchemaKeepsSiblingNamesUniqueAndRemovesWholeSubtrees)
{
    QTemporaryDir dir;
    std::unique_ptr<Connection> store = openSqliteStore(dir.filePath(QStringLiteral("t.zel")));
    StoreTest::expectSchemaRules(*store);
}

TEST(SqliteStore, IndexesServeChildrenInOrderMonikersMediaAndProperties)
{
    QTemporaryDir dir;
    std::unique_ptr<Connection> store = openSqliteStore(dir.filePath(QStringLiteral("t.zel")));
    const QString children
        = queryPlan(*store, QStringLiteral("SELECT nid, name FROM nodes WHERE parent_nid = ? ORDER BY position"), {1});
    EXPECT_NE(-1, children.indexOf(QStringLiteral("nodes_children_in_order"))) << str(children);
    EXPECT_EQ(-1, children.indexOf(QStringLiteral("TEMP B-TREE"))) << str(children);
    const QString moniker
        = queryPlan(*store, QStringLiteral("SELECT nid FROM nodes WHERE moniker = ?"), {QStringLiteral("m")});
    EXPECT_NE(-1, moniker.indexOf(QStringLiteral("INDEX"))) << str(moniker);
    EXPECT_NE(-1, moniker.indexOf(QStringLiteral("(moniker=?)"))) << str(moniker);
    const QString media
        = queryPlan(*store, QStringLiteral("SELECT nid FROM nodes WHERE mob_id = ?"), {QStringLiteral("m")});
    EXPECT_NE(-1, media.indexOf(QStringLiteral("nodes_by_mob_id (mob_id=?)"))) << str(media);
    const QString properties = queryPlan(
        *store, QStringLiteral("SELECT key, value FROM node_properties WHERE nid = ? ORDER BY position"), {1});
    EXPECT_NE(-1, properties.indexOf(QStringLiteral("(nid=?)"))) << str(properties);
    EXPECT_EQ(-1, properties.indexOf(QStringLiteral("TEMP B-TREE"))) << str(properties);
    EXPECT_EQ(-1, properties.indexOf(QStringLiteral("SCAN"))) << str(properties);
}

TEST(SqliteStore, RefusesANewerSchemaAndChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.zel"));
    {
        std::unique_ptr<Connection> store = openSqliteStore(path);
        store->exec(QStringLiteral("UPDATE zel_meta SET value = ? WHERE key = ?"),
                    {QStringLiteral("7"), QStringLiteral("schema_version")});
    }
    const QByteArray before = contentOf(path);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_STORE_ERROR(StoreError::Incompatible,
                       QStringLiteral("SQLite: the store has schema version 7, newer than this build of zel reads (up "
                                      "to %1); nothing was changed")
                           .arg(SchemaVersion),
                       openSqliteStore(path));
    EXPECT_EQ(before, contentOf(path));

    // A zel_meta without a version is damage, not a version.
    {
        std::unique_ptr<Connection> store = openSqliteConnection(path);
        store->exec(QStringLiteral("UPDATE zel_meta SET value = ? WHERE key = ?"),
                    {QStringLiteral("seven"), QStringLiteral("schema_version")});
    }
    EXPECT_STORE_ERROR(StoreError::Damaged,
                       QStringLiteral("SQLite: the store's table zel_meta holds no valid schema version (\"seven\")"),
                       openSqliteStore(path));
}

TEST(SqliteStore, MigratesAnOlderSchemaOneStepPerTransaction)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.zel"));
    {
        std::unique_ptr<Connection> store = openSqliteStore(path);
        StoreTest::insertNode(*store, QStringLiteral("R"), 0, QStringLiteral("Root"));
    }
    // A step that fails leaves version and tables as they were.
    {
        std::unique_ptr<Connection> store = openSqliteConnection(path);
        const SchemaPlan failing = planWithColour(*store, true);
        EXPECT_STORE_ERROR(
            StoreError::Internal,
            QStringLiteral(
                "SQLite: migrating the store from schema version %1 to %2 failed; it keeps version %1: step broke")
                .arg(SchemaVersion)
                .arg(SchemaVersion + 1),
            ensureSchema(*store, failing));
        EXPECT_EQ(SchemaVersion, storedSchemaVersion(*store));
        EXPECT_FALSE(hasColumn(*store, QStringLiteral("nodes"), QStringLiteral("colour")));
    }
    {
        std::unique_ptr<Connection> store = openSqliteConnection(path);
        const SchemaPlan plan = planWithColour(*store);
        const SchemaOutcome outcome = ensureSchema(*store, plan);
        EXPECT_EQ(SchemaVersion, outcome.foundVersion);
        EXPECT_EQ(SchemaVersion + 1, outcome.version);
        EXPECT_FALSE(outcome.created);
        EXPECT_EQ(SchemaVersion + 1, storedSchemaVersion(*store));
        EXPECT_EQ("red",
                  str(store->value(QStringLiteral("SELECT colour FROM nodes WHERE id = ?"), {QStringLiteral("R")})
                          .toString()));
        // Opening again with the same plan finds nothing to do.
        const SchemaOutcome again = ensureSchema(*store, plan);
        EXPECT_EQ(SchemaVersion + 1, again.foundVersion);
        EXPECT_EQ(SchemaVersion + 1, again.version);
    }
    // This build's own plan now meets a newer store.
    EXPECT_STORE_ERROR(StoreError::Incompatible,
                       QStringLiteral("SQLite: the store has schema version %1, newer than this build of zel reads (up "
                                      "to %2); nothing was changed")
                           .arg(SchemaVersion + 1)
                           .arg(SchemaVersion),
                       openSqliteStore(path));
    // A fresh file with the newer plan is made at the newer version directly.
    std::unique_ptr<Connection> fresh = openSqliteConnection(dir.filePath(QStringLiteral("fresh.zel")));
    const SchemaOutcome created = ensureSchema(*fresh, planWithColour(*fresh));
    EXPECT_TRUE(created.created);
    EXPECT_EQ(0, created.foundVersion);
    EXPECT_EQ(SchemaVersion + 1, created.version);
    EXPECT_TRUE(hasColumn(*fresh, QStringLiteral("nodes"), QStringLiteral("colour")));
    // A version with no step to it cannot be reached.
    SchemaPlan gap = planWithColour(*fresh);
    gap.version = SchemaVersion + 3;
    EXPECT_STORE_ERROR(
        StoreError::Incompatible,
        QStringLiteral("SQLite: the store has schema version %1, which this build of zel cannot migrate to version %2")
            .arg(SchemaVersion + 1)
            .arg(SchemaVersion + 3),
        ensureSchema(*fresh, gap));
}

TEST(SqliteStore, RefusesAFolderAsItsFile)
{
    QTemporaryDir dir;
    EXPECT_STORE_ERROR(StoreError::StoreUnavailable,
                       QStringLiteral("SQLite: cannot open the store file %1: it is a folder").arg(dir.path()),
                       openSqliteStore(dir.path()));
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(SqliteStore, ReportsADamagedPageAsDamage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.zel"));
    int pageSize = 0;
    int nodesPage = 0;
    {
        std::unique_ptr<Connection> store = openSqliteStore(path);
        const qint64 root = StoreTest::insertNode(*store, QStringLiteral("R"), 0, QStringLiteral("Root"));
        store->exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 300; ++i)
            StoreTest::insertNode(*store, QStringLiteral("N%1").arg(i), root,
                                  QStringLiteral("Clip %1 ").arg(i) + QString(60, QLatin1Char('x')));
        store->commit();
        pageSize = store->value(QStringLiteral("PRAGMA page_size")).toInt();
        nodesPage = store
                        ->value(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"),
                                {QStringLiteral("nodes")})
                        .toInt();
        store->value(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    ASSERT_GT(pageSize, 0);
    ASSERT_GT(nodesPage, 1);
    QByteArray content = contentOf(path);
    ASSERT_GE(content.size(), nodesPage * pageSize);
    content.replace((nodesPage - 1) * pageSize, pageSize, QByteArray(pageSize, '\xff'));
    writeFile(path, content);

    std::unique_ptr<Connection> store = openSqliteStore(path);
    const QString damaged
        = QStringLiteral("SQLite: the store %1 is damaged (database disk image is malformed)").arg(path);
    EXPECT_STORE_ERROR(StoreError::Damaged, damaged,
                       store->exec(QStringLiteral("SELECT sum(length(mime_type)) FROM nodes")));
    // The hot reads, which may bypass Qt SQL, say the same.
    const auto readChildren = [&] {
        Rows& rows = store->select(QStringLiteral("SELECT sum(length(mime_type)) FROM nodes WHERE nid > ?"),
                                   QVariant(qint64(0)));
        while (rows.next()) { }
    };
    EXPECT_STORE_ERROR(StoreError::Damaged, damaged, readChildren());
}

// The hot reads give what Qt SQL gives: text beyond the Basic Multilingual
// Plane, NULL apart from an empty text, 64-bit numbers; values bound as text
// or number; a statement that cannot be prepared is an error naming it.
TEST(SqliteStore, SelectReadsWhatQtSqlReads)
{
    QTemporaryDir dir;
    std::unique_ptr<Connection> store = openSqliteStore(dir.filePath(QStringLiteral("t.zel")));
    const QString name = QStringLiteral("Caf\u00e9 \u2713 ") + QString::fromUcs4(U"\U0001D11E");
    const qint64 root = StoreTest::insertNode(*store, QStringLiteral("R"), 0, name);
    store->exec(QStringLiteral("UPDATE nodes SET created_ms = ?, master_moniker = '', mob_id = NULL WHERE nid = ?"),
                {qint64(1) << 40, root});

    const QString sql
        = QStringLiteral("SELECT nid, name, master_moniker, mob_id, created_ms, parent_nid FROM nodes WHERE name = ?");
    QSqlQuery expected = store->exec(sql, {name});
    ASSERT_TRUE(expected.next());
    TextCache texts;
    for (int pass = 0; pass < 2; ++pass) { // the kept statement runs again
        Rows& rows = store->select(sql, name);
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(root, rows.int64(0));
        EXPECT_EQ(str(name), str(rows.text(1)));
        for (int column = 1; column < 6; ++column) {
            EXPECT_EQ(expected.isNull(column), rows.isNull(column)) << "column " << column;
            EXPECT_EQ(expected.value(column).toString().isNull(), rows.text(column).isNull()) << "column " << column;
            EXPECT_EQ(str(expected.value(column).toString()), str(rows.text(column))) << "column " << column;
            const QString shared = rows.sharedText(column, texts);
            EXPECT_EQ(expected.value(column).toString().isNull(), shared.isNull()) << "column " << column;
            EXPECT_EQ(str(expected.value(column).toString()), str(shared)) << "column " << column;
        }
        EXPECT_EQ(qint64(1) << 40, rows.int64(4));
        EXPECT_FALSE(rows.next());
        rows.finish();
    }
    Rows& byNumber = store->select(QStringLiteral("SELECT name FROM nodes WHERE nid = ?"), QVariant(root));
    ASSERT_TRUE(byNumber.next());
    EXPECT_EQ(str(name), str(byNumber.text(0)));
    byNumber.finish();
    Rows& byNull = store->select(QStringLiteral("SELECT count(*) FROM nodes WHERE parent_nid IS ?"), QVariant());
    ASSERT_TRUE(byNull.next());
    EXPECT_EQ(1, byNull.int64(0));
    byNull.finish();

    const StoreError error = StoreTest::storeErrorOf(
        [&] { store->select(QStringLiteral("SELECT nid FROM no_such_table WHERE nid = ?"), QVariant(root)); });
    EXPECT_STREQ(StoreError::kindName(StoreError::Internal), StoreError::kindName(error.kind()));
    EXPECT_TRUE(error.message().contains(QLatin1String("no such table: no_such_table"))) << str(error.message());
}

TEST(SqliteStore, BusyWriterIsAnsweredAfterTheTimeoutAndReadersGoOn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.zel"));
    SqliteOptions quick;
    quick.busyTimeoutMs = 100;
    std::unique_ptr<Connection> holder = openSqliteStore(path, quick);
    std::unique_ptr<Connection> waiter = openSqliteStore(path, quick);

    beginSqliteWrite(*holder);
    StoreTest::insertNode(*holder, QStringLiteral("R"), 0, QStringLiteral("Root"));
    EXPECT_STORE_ERROR(StoreError::StoreUnavailable,
                       QStringLiteral("SQLite: the store %1 is busy: another connection held it for longer than the "
                                      "busy timeout (100 ms) (database is locked)")
                           .arg(path),
                       beginSqliteWrite(*waiter));
    // WAL: a reader is not held up by the writer, and sees the last commit.
    EXPECT_EQ(0, count(*waiter, QStringLiteral("SELECT count(*) FROM nodes")));
    holder->commit();
    EXPECT_EQ(1, count(*waiter, QStringLiteral("SELECT count(*) FROM nodes")));
    // The lock is free again: the waiter's next write goes through.
    beginSqliteWrite(*waiter);
    StoreTest::insertNode(*waiter, QStringLiteral("S"), 0, QStringLiteral("Second"));
    waiter->commit();
    EXPECT_EQ(2, count(*holder, QStringLiteral("SELECT count(*) FROM nodes")));
}

// Shared texts are the texts of their bytes, whatever else shares their slot.
TEST(SqliteStore, TextCacheSharesRepeatedTextsAndNeverMixesThemUp)
{
    TextCache cache;
    const QByteArray key("Comments");
    const QString first = cache.shared(key.constData(), key.size());
    const QString again = cache.shared(key.constData(), key.size());
    EXPECT_EQ("Comments", str(again));
    EXPECT_EQ(first.constData(), again.constData()) << "the same bytes were decoded twice";
    const QString empty = cache.shared("", 0);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());

    // Far more texts than slots, twice over: every answer is its own text.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 300; ++i) {
            const QByteArray bytes = QStringLiteral("K\u00e9y %1").arg(i).toUtf8();
            EXPECT_EQ(str(QString::fromUtf8(bytes)), str(cache.shared(bytes.constData(), bytes.size())))
                << "round " << round << ", text " << i;
        }
    }
}

#ifdef ZEL_STORE_TOOL
// A process killed in the middle of a request (importing a large tree, one
// transaction) leaves the file as the last commit left it: intact, holding
// the tree it held, and free for the next writer.
TEST(SqliteStore, AWriterKilledInItsTransactionLeavesTheLastCommittedTree)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.zel"));
    const auto writeTree = [&](const QString& name, int clips) {
        QByteArray json = R"({ "format": "zel-memory-tree", "version": 1, "server": "S",
            "users": [ { "name": "admin", "password": "admin", "admin": true } ],
            "root": { "id": "ROOT", "name": "Root", "mimeType": "workspace", "children": [
                { "id": "B-BIG", "name": "Big", "mimeType": "bin", "children": [ )";
        for (int i = 0; i < clips; ++i)
            json += QByteArray(i ? "," : "") + R"({ "id": "C-)" + QByteArray::number(i) + R"(", "name": "Clip )"
                + QByteArray::number(i) + R"(", "mimeType": "masterclip", "properties": { "Tape": "T" } })";
        json += " ] } ] } }";
        writeFile(dir.filePath(name), json);
        return dir.filePath(name);
    };
    const QString tool = QStringLiteral(ZEL_STORE_TOOL);
    QProcess first;
    first.start(
        tool, {QStringLiteral("import"), writeTree(QStringLiteral("small.json"), 3), QStringLiteral("sqlite:") + path});
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_EQ(0, first.exitCode()) << first.readAllStandardError().toStdString();

    QProcess killed;
    killed.start(tool,
                 {QStringLiteral("import"), QStringLiteral("--replace"), writeTree(QStringLiteral("big.json"), 400000),
                  QStringLiteral("sqlite:") + path});
    ASSERT_TRUE(killed.waitForStarted());
    // Killed once its transaction has written pages into the log.
    const QString log = path + QStringLiteral("-wal");
    const qint64 written = qint64(8) * 1024 * 1024;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (QFileInfo(log).size() < written && killed.state() == QProcess::Running
           && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(QProcess::Running, killed.state()) << "the import ended before it could be killed";
    ASSERT_GE(QFileInfo(log).size(), written) << "the import wrote nothing in two minutes";
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(10000));

    std::unique_ptr<Connection> store = openSqliteStore(path);
    EXPECT_EQ("ok", str(store->value(QStringLiteral("PRAGMA integrity_check")).toString()));
    EXPECT_EQ(5, count(*store, QStringLiteral("SELECT count(*) FROM nodes"))); // the root, the bin, three clips
    EXPECT_EQ(3, count(*store, QStringLiteral("SELECT count(*) FROM node_properties")));
    beginSqliteWrite(*store);
    StoreTest::insertNode(*store, QStringLiteral("N1"), 1, QStringLiteral("After"));
    store->commit();
    EXPECT_EQ(6, count(*store, QStringLiteral("SELECT count(*) FROM nodes")));
}
#endif
