// The SQLite store file: schema made and kept, its rules, schema versions,
// a folder in place of the file, damage, the busy timeout, the journal, a
// writer killed in the middle of its transaction.
#include "StoreTestSupport.h"

#include "sql_journal_p.h"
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
using StoreTest::insertNode;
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

} // namespace

TEST(SqliteStore, CreatesTheSchemaOnFirstOpenKeepsItOnReopeningAndEnforcesItsRules)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.zel"));
    {
        std::unique_ptr<Connection> store = openSqliteStore(path);
        EXPECT_EQ(StoreTest::expectedTables(), StoreTest::sortedTables(*store));
        EXPECT_EQ(SqliteBusyTimeoutMs, store->value(QStringLiteral("PRAGMA busy_timeout")).toInt());
        insertNode(*store, QStringLiteral("R"), 0, QStringLiteral("Root"));
    }
    std::unique_ptr<Connection> again = openSqliteConnection(path);
    const SchemaOutcome outcome = ensureSchema(*again, currentSchemaPlan(*again));
    EXPECT_EQ(SchemaVersion, outcome.foundVersion);
    EXPECT_FALSE(outcome.created);
    EXPECT_EQ(1, count(*again, QStringLiteral("SELECT count(*) FROM nodes WHERE name = ?"), {QStringLiteral("Root")}));
    // Each connection is a Qt SQL connection of its own name, removed with it.
    EXPECT_EQ(1, QSqlDatabase::connectionNames().size());
    again.reset();
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());

    StoreTest::expectSchemaRules(*openSqliteStore(dir.filePath(QStringLiteral("rules.zel"))));
}

// Then a newer store is refused and left as it is; a version that cannot be
// read, or reached, is refused too.
TEST(SqliteStore, MigratesOneStepPerTransactionAndRefusesNewerSchemas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.zel"));
    insertNode(*openSqliteStore(path), QStringLiteral("R"), 0, QStringLiteral("Root"));
    std::unique_ptr<Connection> store = openSqliteConnection(path);
    // A step that fails leaves version and tables as they were.
    EXPECT_STORE_ERROR(
        StoreError::Internal,
        QStringLiteral(
            "SQLite: migrating the store from schema version %1 to %2 failed; it keeps version %1: step broke")
            .arg(SchemaVersion)
            .arg(SchemaVersion + 1),
        ensureSchema(*store, planWithColour(*store, true)));
    EXPECT_EQ(SchemaVersion, storedSchemaVersion(*store));
    EXPECT_EQ(0,
              count(*store, QStringLiteral("SELECT count(*) FROM pragma_table_info('nodes') WHERE name = 'colour'")));

    const SchemaOutcome outcome = ensureSchema(*store, planWithColour(*store));
    EXPECT_EQ(SchemaVersion, outcome.foundVersion);
    EXPECT_EQ(SchemaVersion + 1, outcome.version);
    EXPECT_FALSE(outcome.created);
    EXPECT_EQ(SchemaVersion + 1, storedSchemaVersion(*store));
    EXPECT_EQ(
        "red",
        str(store->value(QStringLiteral("SELECT colour FROM nodes WHERE id = ?"), {QStringLiteral("R")}).toString()));
    // A version with no step to it cannot be reached.
    SchemaPlan gap = planWithColour(*store);
    gap.version = SchemaVersion + 3;
    EXPECT_STORE_ERROR(
        StoreError::Incompatible,
        QStringLiteral("SQLite: the store has schema version %1, which this build of zel cannot migrate to version %2")
            .arg(SchemaVersion + 1)
            .arg(SchemaVersion + 3),
        ensureSchema(*store, gap));
    store.reset();

    // This build's own plan now meets a newer store.
    const QByteArray before = contentOf(path);
    EXPECT_STORE_ERROR(StoreError::Incompatible,
                       QStringLiteral("SQLite: the store has schema version %1, newer than this build of zel reads (up "
                                      "to %2); nothing was changed")
                           .arg(SchemaVersion + 1)
                           .arg(SchemaVersion),
                       openSqliteStore(path));
    EXPECT_EQ(before, contentOf(path));
    // A zel_meta without a version is damage, not a version.
    openSqliteConnection(path)->exec(
        QStringLiteral("UPDATE zel_meta SET value = 'seven' WHERE key = 'schema_version'"));
    EXPECT_STORE_ERROR(StoreError::Damaged,
                       QStringLiteral("SQLite: the store's table zel_meta holds no valid schema version (\"seven\")"),
                       openSqliteStore(path));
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
        insertNode(*store, QStringLiteral("R"), 0, QStringLiteral("Root"));
        pageSize = store->value(QStringLiteral("PRAGMA page_size")).toInt();
        nodesPage = store->value(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'nodes'")).toInt();
        store->value(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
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
// Plane, NULL apart from an empty text, 64-bit numbers; values bound as text,
// number or NULL; a statement that cannot be prepared is an error naming it.
TEST(SqliteStore, SelectReadsWhatQtSqlReads)
{
    QTemporaryDir dir;
    std::unique_ptr<Connection> store = openSqliteStore(dir.filePath(QStringLiteral("t.zel")));
    const QString name = QStringLiteral("Caf\u00e9 \u2713 ") + QString::fromUcs4(U"\U0001D11E");
    const qint64 root = insertNode(*store, QStringLiteral("R"), 0, name);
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
        EXPECT_EQ(qint64(1) << 40, rows.int64(4));
        for (int column = 1; column < 6; ++column) {
            SCOPED_TRACE(column);
            const QString want = expected.value(column).toString();
            EXPECT_EQ(expected.isNull(column), rows.isNull(column));
            for (const QString& got : {rows.text(column), rows.sharedText(column, texts)}) {
                EXPECT_EQ(want.isNull(), got.isNull());
                EXPECT_EQ(str(want), str(got));
            }
        }
        EXPECT_FALSE(rows.next());
        rows.finish();
    }
    const auto firstText = [&](const QString& query, const QVariant& value) {
        Rows& rows = store->select(query, value);
        EXPECT_TRUE(rows.next());
        const QString text = rows.text(0);
        rows.finish();
        return str(text);
    };
    EXPECT_EQ(str(name), firstText(QStringLiteral("SELECT name FROM nodes WHERE nid = ?"), QVariant(root)));
    EXPECT_EQ("1", firstText(QStringLiteral("SELECT count(*) FROM nodes WHERE parent_nid IS ?"), QVariant()));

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
    insertNode(*holder, QStringLiteral("R"), 0, QStringLiteral("Root"));
    EXPECT_STORE_ERROR(StoreError::StoreUnavailable,
                       QStringLiteral("SQLite: the store %1 is busy: another connection held it for longer than the "
                                      "busy timeout (100 ms) (database is locked)")
                           .arg(path),
                       beginSqliteWrite(*waiter));
    // WAL: a reader is not held up by the writer, and sees the last commit.
    EXPECT_EQ(0, count(*waiter, QStringLiteral("SELECT count(*) FROM nodes")));
    holder->commit();
    EXPECT_EQ(1, count(*waiter, QStringLiteral("SELECT count(*) FROM nodes")));
    beginSqliteWrite(*waiter);
    insertNode(*waiter, QStringLiteral("S"), 0, QStringLiteral("Second"));
    waiter->commit();
    EXPECT_EQ(2, count(*holder, QStringLiteral("SELECT count(*) FROM nodes")));
}

// Shared texts are the texts of their bytes, whatever else shares their slot.
TEST(SqliteStore, TextCacheSharesRepeatedTextsAndNeverMixesThemUp)
{
    TextCache cache;
    const QString first = cache.shared("Comments", 8);
    EXPECT_EQ(first.constData(), cache.shared("Comments", 8).constData()) << "the same bytes were decoded twice";
    EXPECT_FALSE(cache.shared("", 0).isNull());
    // Far more texts than slots, twice over: every answer is its own text.
    for (int i = 0; i < 600; ++i) {
        const QByteArray bytes = QStringLiteral("K\u00e9y %1").arg(i % 300).toUtf8();
        ASSERT_EQ(str(QString::fromUtf8(bytes)), str(cache.shared(bytes.constData(), bytes.size()))) << i;
    }
    EXPECT_EQ("Comments", str(first));
}

// Entries come back after a given number, at most as many as asked for, in
// order, with their origin and time (the SQLite threads tests: rollbacks).
TEST(SqliteStore, JournalGivesEntriesAfterANumberWithTheirOriginAndTime)
{
    QTemporaryDir dir;
    std::unique_ptr<Connection> store = openSqliteStore(dir.filePath(QStringLiteral("t.zel")));
    JournalEntry added;
    added.parentMoniker = QStringLiteral("zel-mem://R");
    added.childMoniker = QStringLiteral("A");
    JournalEntry updated = added;
    updated.kind = JournalEntry::Updated;
    updated.childMoniker = QStringLiteral("B");
    beginSqliteWrite(*store);
    EXPECT_EQ(0, appendToJournal(*store, {}, QStringLiteral("nobody"), 500));
    EXPECT_EQ(2, appendToJournal(*store, {added, updated}, QStringLiteral("session 1"), 1000));
    store->commit();
    beginSqliteWrite(*store);
    appendToJournal(*store, {added}, QStringLiteral("session 2"), 3000);
    store->commit();
    EXPECT_EQ(3, lastJournalSeq(*store));

    const auto describe = [&](qint64 after, int limit) {
        std::string text;
        for (const JournalEntry& e : journalAfter(*store, after, limit))
            text += std::to_string(e.seq) + ":" + std::to_string(e.kind) + " " + str(e.parentMoniker) + ">"
                + str(e.childMoniker) + " by " + str(e.origin) + " at " + std::to_string(e.committedMs) + "\n";
        return text;
    };
    EXPECT_EQ("1:1 zel-mem://R>A by session 1 at 1000\n"
              "2:4 zel-mem://R>B by session 1 at 1000\n"
              "3:1 zel-mem://R>A by session 2 at 3000\n",
              describe(0, 100));
    EXPECT_EQ("2:4 zel-mem://R>B by session 1 at 1000\n", describe(1, 1));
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
