// One SQLite file used from several threads, as by processes: the schema
// made once, writers in turn; the journal watcher (each committed entry once,
// in order, in batches of at most 1000; nothing after stop; bad files).
#include "StoreTestSupport.h"

#include "sql_journal_p.h"
#include "sqlite_connection_p.h"
#include "sqlite_watcher_p.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <atomic>
#include <map>

using namespace ZelSql;
using StoreTest::str;

namespace {

// A watcher's handlers: entries as "seq:kind:child", a failure as
// "failed:REASON"; the size of its largest delivery.
SqliteWatcherHandlers recording(StoreTest::EventRecorder& recorder, std::size_t* largestBatch = nullptr)
{
    SqliteWatcherHandlers handlers;
    handlers.changed = [&recorder, largestBatch](const std::vector<JournalEntry>& entries) {
        if (largestBatch) // one watcher thread calls it
            *largestBatch = std::max(*largestBatch, entries.size());
        for (const JournalEntry& entry : entries)
            recorder.record(std::to_string(entry.seq) + ":" + std::to_string(entry.kind) + ":"
                            + str(entry.childMoniker));
    };
    handlers.failed = [&recorder](const QString& reason) { recorder.record("failed:" + str(reason)); };
    return handlers;
}

void commitChanges(Connection& writer, const QStringList& children, bool keep = true,
                   JournalEntry::Kind kind = JournalEntry::Added, const QString& origin = QStringLiteral("writer"))
{
    std::vector<JournalEntry> entries;
    for (const QString& child : children) {
        entries.emplace_back();
        entries.back().kind = kind;
        entries.back().parentMoniker = QStringLiteral("zel-mem://R");
        entries.back().childMoniker = child;
    }
    beginSqliteWrite(writer);
    appendToJournal(writer, entries, origin, 0);
    keep ? writer.commit() : writer.rollback();
}

} // namespace

TEST(SqliteStoreThreads, ConnectionsOfManyThreadsCreateTheSchemaOnceAndWriteInTurn)
{
    // Qt SQL's plugin loader is a QObject of the first thread that asks for a
    // driver and lives to the end of the process; asked first here, it keeps
    // no worker thread's Qt data alive (LeakSanitizer would see it).
    ASSERT_TRUE(QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.zel"));
    const int threads = 4;
    const int writes = 25;
    std::atomic<int> created{0};
    const QStringList failures = StoreTest::onThreads(threads, [&](int t) {
        SchemaOutcome outcome;
        std::unique_ptr<Connection> store = openSqliteStore(path, SqliteOptions(), nullptr, &outcome);
        created += outcome.created ? 1 : 0;
        for (int i = 0; i < writes; ++i)
            commitChanges(*store, {QStringLiteral("T%1-%2").arg(t).arg(i)}, true, JournalEntry::Added,
                          QString::number(t));
    });
    EXPECT_TRUE(failures.isEmpty()) << str(failures.join(QLatin1Char('\n')));
    EXPECT_EQ(1, created);
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
    // One number per change, none skipped or doubled: writers took turns; and
    // each thread's changes appear in the order it made them.
    std::unique_ptr<Connection> store = openSqliteStore(path);
    EXPECT_EQ(threads * writes, StoreTest::count(*store, QStringLiteral("SELECT max(seq) FROM change_journal")));
    const std::vector<JournalEntry> all = journalAfter(*store, 0, 1000);
    ASSERT_EQ(std::size_t(threads * writes), all.size());
    std::map<QString, int> made;
    for (const JournalEntry& entry : all)
        EXPECT_EQ(str(QStringLiteral("T%1-%2").arg(entry.origin).arg(made[entry.origin]++)), str(entry.childMoniker));
    EXPECT_EQ(std::size_t(threads), made.size());
}

TEST(SqliteJournalWatcherThreads, HearsEachCommittedEntryOnceInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.zel"));
    std::unique_ptr<Connection> writer = openSqliteStore(path);
    commitChanges(*writer, {QStringLiteral("before")});

    StoreTest::EventRecorder recorder;
    std::size_t largestBatch = 0;
    SqliteJournalWatcher watcher(path, recording(recorder, &largestBatch), 5);
    watcher.start(lastJournalSeq(*writer));
    commitChanges(*writer, {QStringLiteral("A")});
    commitChanges(*writer, {QStringLiteral("rolled back")}, false);
    commitChanges(*writer, {QStringLiteral("B"), QStringLiteral("C")}, true, JournalEntry::Removed);
    ASSERT_TRUE(recorder.waitFor("4:2:C"));
    EXPECT_EQ((std::vector<std::string>{"2:1:A", "3:2:B", "4:2:C"}), recorder.events());

    // A burst larger than a batch comes whole and in order, in batches.
    QStringList burst;
    for (int i = 0; i < 2500; ++i)
        burst << QStringLiteral("N%1").arg(i);
    commitChanges(*writer, burst, true, JournalEntry::Updated);
    ASSERT_TRUE(recorder.waitFor("2504:4:N2499"));
    const std::vector<std::string> all = recorder.events();
    ASSERT_EQ(3u + 2500u, all.size());
    for (int i = 0; i < 2500; ++i)
        ASSERT_EQ(std::to_string(5 + i) + ":4:N" + std::to_string(i), all[3 + i]);

    // Stopped, it hears nothing more; a second watcher hears what follows.
    watcher.stop();
    EXPECT_EQ(1000u, largestBatch);
    StoreTest::EventRecorder witnessRecorder;
    SqliteJournalWatcher witness(path, recording(witnessRecorder), 5);
    witness.start(lastJournalSeq(*writer));
    commitChanges(*writer, {QStringLiteral("after stop")});
    ASSERT_TRUE(witnessRecorder.waitFor("2505:1:after stop"));
    EXPECT_EQ((std::vector<std::string>{"2505:1:after stop"}), witnessRecorder.events());
    EXPECT_EQ(3u + 2500u, recorder.events().size());
    witness.stop();
    writer.reset();
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(SqliteJournalWatcherThreads, StartRefusesAFileThatIsNoStore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(200, 'x'));
    }
    StoreTest::EventRecorder recorder;
    SqliteJournalWatcher watcher(path, recording(recorder), 5);
    EXPECT_STORE_ERROR(
        StoreError::Damaged,
        QStringLiteral("SQLite: %1 is not a zel store: not a SQLite database (file is not a database)").arg(path),
        watcher.start(0));
    watcher.stop();
    EXPECT_TRUE(recorder.events().empty());
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}
