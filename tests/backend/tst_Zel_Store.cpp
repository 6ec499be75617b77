// Opening stores by URL: the memory forms, the openers of the SQL stores,
// sessions on an opened store, and the exact texts of every refusal.
#include <gtest/gtest.h>

#include "BackendRecorders.h"
#include "Zel_Store.h"
#include "sql_error_p.h"
#include "sql_url_p.h"
#include "store_openers_p.h"
#include "memory_tree_p.h"
#include "store_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef ZEL_TEST_SQL_STORES
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#endif

#include <stdexcept>

#include <sys/stat.h>

namespace {

// Sets kind's opener for the test's life and puts the previous one back.
class ScopedOpener
{
public:
    ScopedOpener(Zel_Store::Kind kind, ZelMemory::StoreOpener opener)
        : mKind(kind)
        , mPrevious(ZelMemory::registerStoreOpener(kind, std::move(opener)))
    {
    }
    ~ScopedOpener() { ZelMemory::registerStoreOpener(mKind, std::move(mPrevious)); }

private:
    Zel_Store::Kind mKind;
    ZelMemory::StoreOpener mPrevious;
};

// The records of a fresh sample tree, as a SQL store's opener hands them out.
ZelMemory::OpenedStore sampleRecords(const QString& serverName, int schemaVersion)
{
    const boost::shared_ptr<Zel_MemoryTree> tree = Zel_MemoryTree::sample();
    ZelMemory::OpenedStore opened;
    opened.store = boost::shared_ptr<ZelMemory::Store>(tree, &tree->data());
    opened.serverName = serverName;
    opened.schemaVersion = schemaVersion;
    return opened;
}

std::string str(const QString& text)
{
    return text.toStdString();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << str(path);
    file.write(bytes);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QByteArray exported(const boost::shared_ptr<Zel_Store>& store)
{
    QString error;
    QByteArray json = store->exportJson(&error);
    EXPECT_FALSE(json.isEmpty()) << error.toStdString();
    return json;
}

const char* const Expected = "expected memory:, memory:FILE.json, sqlite:PATH or postgresql://USER@HOST:PORT/DATABASE";

} // namespace

TEST(Zel_StoreTest, RefusalsNameWhatWasWrongAndCreateNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing.json"));
    const QString broken = dir.filePath(QStringLiteral("broken.json"));
    writeFile(broken, "{\n  \"format\": \"zel-memory-tree\",\n  \"version\" 1\n}\n");
    const QString wrongShape = dir.filePath(QStringLiteral("list.json"));
    writeFile(wrongShape, "[1, 2]\n");

    struct Case
    {
        QString url;
        QString error;
    };
    const Case cases[] = {
        {QStringLiteral("nosuch:x"),
         QStringLiteral("bad store URL \"nosuch:x\": unknown store type \"nosuch\"; %1").arg(QLatin1String(Expected))},
        {QStringLiteral("/tmp/tree.json"),
         QStringLiteral("bad store URL \"/tmp/tree.json\": no store type before a colon; %1")
             .arg(QLatin1String(Expected))},
        {QStringLiteral("sqlite:"),
         QStringLiteral("bad store URL \"sqlite:\": the SQLite store needs a file path (sqlite:PATH)")},
        {QStringLiteral("memory:") + missing, missing + QStringLiteral(": cannot be read: No such file or directory")},
        {QStringLiteral("memory:") + broken, broken + QStringLiteral(":3:14: missing name separator")},
        {QStringLiteral("memory:") + wrongShape,
         wrongShape + QStringLiteral(": the tree file must hold one JSON object")},
    };
    for (const Case& c : cases) {
        QString error = QStringLiteral("untouched");
        EXPECT_FALSE(Zel_Store::open(c.url, &error)) << c.url.toStdString();
        EXPECT_EQ(c.error.toStdString(), error.toStdString());
        // Without a place for the text, the answer is the same.
        EXPECT_FALSE(Zel_Store::open(c.url)) << c.url.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(QStringList({QStringLiteral("broken.json"), QStringLiteral("list.json")}),
              QDir(dir.path()).entryList(QDir::Files, QDir::Name));
}

TEST(Zel_StoreTest, SqlUrlsWithoutAnOpenerSayTheStoreIsNotBuiltIn)
{
    ScopedOpener noSqlite(Zel_Store::Sqlite, ZelMemory::StoreOpener());
    ScopedOpener noPostgresql(Zel_Store::Postgresql, ZelMemory::StoreOpener());
    QString error;
    EXPECT_FALSE(Zel_Store::open(QStringLiteral("sqlite:/tmp/t.zel"), &error));
    EXPECT_EQ(QStringLiteral("sqlite:/tmp/t.zel: the SQLite store is not built into this backend"), error);
    // The password stays out of the message.
    EXPECT_FALSE(Zel_Store::open(QStringLiteral("postgresql://me:secret@localhost:5432/zel"), &error));
    EXPECT_EQ(
        QStringLiteral("postgresql://me:***@localhost:5432/zel: the PostgreSQL store is not built into this backend"),
        error);
}

TEST(Zel_StoreTest, OpenersGetTheParsedUrlAndTheirFailuresPassThrough)
{
    QStringList calls;
    ScopedOpener sqlite(Zel_Store::Sqlite, [&calls](const ZelSql::StoreUrl& url) {
        calls << QStringLiteral("sqlite ") + url.path;
        if (url.path.endsWith(QLatin1String("locked.zel")))
            throw ZelSql::StoreError(ZelSql::StoreError::StoreUnavailable,
                                     QStringLiteral("%1: the database stayed locked for 5 seconds").arg(url.path));
        if (url.path.endsWith(QLatin1String("odd.zel")))
            throw std::runtime_error("disk on fire");
        if (url.path.endsWith(QLatin1String("none.zel")))
            return ZelMemory::OpenedStore();
        return sampleRecords(QStringLiteral("Team store"), 3);
    });
    ScopedOpener postgresql(Zel_Store::Postgresql, [&calls](const ZelSql::StoreUrl& url) -> ZelMemory::OpenedStore {
        calls << QStringLiteral("postgresql %1 %2")
                     .arg(url.parameter(QStringLiteral("user")), url.parameter(QStringLiteral("dbname")));
        throw std::runtime_error("connection refused");
    });

    QString error;
    const boost::shared_ptr<Zel_Store> store = Zel_Store::open(QStringLiteral("sqlite:/tmp/team.zel"), &error);
    ASSERT_TRUE(store) << error.toStdString();
    EXPECT_EQ(QStringLiteral("sqlite"), store->kindName());
    EXPECT_EQ(QStringLiteral("Team store"), store->serverName());
    EXPECT_EQ(3, store->schemaVersion());

    EXPECT_FALSE(Zel_Store::open(QStringLiteral("sqlite:/tmp/locked.zel"), &error));
    EXPECT_EQ(QStringLiteral("/tmp/locked.zel: the database stayed locked for 5 seconds"), error);
    EXPECT_FALSE(Zel_Store::open(QStringLiteral("sqlite:/tmp/odd.zel"), &error));
    EXPECT_EQ(QStringLiteral("sqlite:/tmp/odd.zel: the SQLite store cannot be opened: disk on fire"), error);
    EXPECT_FALSE(Zel_Store::open(QStringLiteral("sqlite:/tmp/none.zel"), &error));
    EXPECT_EQ(QStringLiteral("sqlite:/tmp/none.zel: the SQLite store answered no store"), error);
    EXPECT_FALSE(Zel_Store::open(QStringLiteral("postgresql://me:secret@db.example:5433/assets"), &error));
    EXPECT_EQ(QStringLiteral("postgresql://me:***@db.example:5433/assets: the PostgreSQL store cannot be opened: "
                             "connection refused"),
              error);
    // A bad URL never reaches an opener.
    EXPECT_FALSE(Zel_Store::open(QStringLiteral("sqlite:"), &error));

    EXPECT_EQ((QStringList{QStringLiteral("sqlite /tmp/team.zel"), QStringLiteral("sqlite /tmp/locked.zel"),
                           QStringLiteral("sqlite /tmp/odd.zel"), QStringLiteral("sqlite /tmp/none.zel"),
                           QStringLiteral("postgresql me assets")}),
              calls);
}

// memory: is the sample; a tree file opens as it is and is left alone; a
// store made for a missing file is empty until a tree is imported, and saves
// it byte for byte. A held tree or a file that breaks the server's rules is
// refused before the store is touched.
TEST(Zel_StoreTest, MemoryUrlsOpenImportExportAndSaveTreesExactly)
{
    QString error;
    const boost::shared_ptr<Zel_Store> sample = Zel_Store::open(QStringLiteral("memory:"), &error);
    ASSERT_TRUE(sample && sample->memoryTree()) << error.toStdString();
    const QByteArray sampleJson = Zel_MemoryTree::sample()->toJson();
    EXPECT_EQ(sampleJson, exported(sample));
    // The store's records are the tree's own.
    EXPECT_EQ(static_cast<ZelMemory::Store*>(&sample->memoryTree()->data()), sample->dataSP().get());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("copy.json"));
    const QString url = QStringLiteral("memory:") + path;
    const boost::shared_ptr<Zel_Store> store = Zel_Store::open(url, &error, Zel_Store::CreateMissingFile);
    ASSERT_TRUE(store) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(store->exportJson(&error).isEmpty());
    EXPECT_EQ(url + QStringLiteral(": the store holds no tree to export"), error);

    // A small tree of another shape than the sample.
    ASSERT_TRUE(store->importJson("{\"format\":\"zel-memory-tree\",\"version\":1,\"server\":\"Small\",\"users\":[{"
                                  "\"name\":\"pat\",\"password\":\"x\"}],\"root\":{\"id\":\"R\",\"name\":\"Small\","
                                  "\"mimeType\":\"workspace\",\"children\":[{\"id\":\"P\",\"name\":\"Only\","
                                  "\"mimeType\":\"project\"}]}}",
                                  QStringLiteral("small.json"), false, &error))
        << error.toStdString();
    const QByteArray small = exported(store);
    ASSERT_TRUE(store->save(&error)) << error.toStdString();
    EXPECT_EQ(small, readAll(path));
    // Opened by its URL, the file is read as it is and left alone.
    const boost::shared_ptr<Zel_Store> file = Zel_Store::open(url, &error);
    ASSERT_TRUE(file) << error.toStdString();
    EXPECT_EQ(QStringLiteral("Small"), file->serverName());
    EXPECT_EQ(small, exported(file));
    EXPECT_EQ(small, readAll(path));

    EXPECT_FALSE(store->importJson(sampleJson, QStringLiteral("sample.json"), false, &error));
    EXPECT_EQ(url + QStringLiteral(" holds a tree already (2 nodes)"), error);
    QByteArray slash = sampleJson;
    slash.replace("\"Footage\"", "\"Foot/age\"");
    ASSERT_NE(sampleJson, slash);
    EXPECT_FALSE(store->importJson(slash, QStringLiteral("slash.json"), true, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("slash.json: root.children["))) << error.toStdString();
    EXPECT_EQ(small, exported(store));

    // Replacing takes the whole new tree and nothing of the old one.
    ASSERT_TRUE(store->importJson(sampleJson, QStringLiteral("sample.json"), true, &error)) << error.toStdString();
    EXPECT_EQ(sampleJson, exported(store));
}

#ifdef ZEL_TEST_SQL_STORES
// --- The SQLite store, built into the backend: its URLs open as they are. ---

namespace {

// Runs statements on the SQLite file at path with a connection of the test's
// own (not the store's).
void execOnFile(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("zel-test-direct");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// Every kind of record round trips through SQLite on the conformance suite's
// operations (StoreUnderTest reopens the file); here the store opened by URL.
TEST(Zel_StoreTest, SqliteUrlRoundTripsTheTreeAndNewNodesFollowTheImportedOnes)
{
    const boost::shared_ptr<Zel_MemoryTree> tree = Zel_MemoryTree::sample();
    const QByteArray json = tree->toJson();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString url = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("t.zel"));
    QString error;
    {
        // Nothing registered: the SQLite store is part of the backend.
        const boost::shared_ptr<Zel_Store> store = Zel_Store::open(url, &error);
        ASSERT_TRUE(store) << error.toStdString();
        EXPECT_EQ(QStringLiteral("zel-sqlite"), store->serverName());
        ASSERT_TRUE(store->importJson(json, QStringLiteral("sample.json"), false, &error)) << error.toStdString();
    }
    // Another store object on the file (as another process) reads the same
    // bytes and names the imported server.
    const boost::shared_ptr<Zel_Store> again = Zel_Store::open(url, &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(json, exported(again));
    EXPECT_EQ(tree->serverName(), again->serverName());

    // New nodes get IDs after the imported ones, with the same monikers a
    // memory store would make.
    Orv_Engine engine(1);
    {
        boost::shared_ptr<Zel_MemorySession> session
            = Zel_MemorySession::open(url, &engine, QStringLiteral("app"), &error);
        ASSERT_TRUE(session) << error.toStdString();
        EXPECT_EQ(QStringList{QStringLiteral("ok editor")}, logIn(engine, session, QStringLiteral("editor")));
        auto created = rec<CreateFolderRec>();
        session->submitRequest(
            session->makeCreateFolderReqSP(mk(Sample::m(Sample::News)), QStringLiteral("Late"), created));
        engine.DeliverAll();
        ASSERT_EQ(1, created->nodes.size()) << created->log.join(QLatin1Char(',')).toStdString();
        const std::unique_ptr<ZelMemory::WriteTxn> txn = tree->data().beginWrite();
        ZelMemory::Node folder;
        folder.name = QStringLiteral("Late");
        folder.mimeType = QStringLiteral("bin");
        EXPECT_EQ(txn->insertNode(folder, *txn->nodeByMoniker(Sample::m(Sample::News))).moniker,
                  created->nodes[0]->getMoniker());
    }
    engine.DeliverAll();
}

namespace {

// The permission bits of the file at path; -1 when there is none.
int fileMode(const QString& path)
{
    struct stat info
    { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return static_cast<int>(info.st_mode & 07777);
}

} // namespace

TEST(Zel_StoreTest, SqliteFilesAreTheOwnersOnlyAndHoldPasswordHashesOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("users.zel"));
    QString error;
    // A usual umask, which lets everyone read new files.
    const mode_t umaskBefore = ::umask(022);
    boost::shared_ptr<Zel_Store> store = Zel_Store::open(QStringLiteral("sqlite:") + path, &error);
    ASSERT_TRUE(store) << error.toStdString();
    const QByteArray json = sampleWithMarkedPasswords();
    ASSERT_TRUE(store->importJson(json, QStringLiteral("marked.json"), false, &error)) << error.toStdString();
    ::umask(umaskBefore);

    // The store file, its write-ahead log (holding the import) and its shared
    // memory file: the owner's only, and no clear-text password in them.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        SCOPED_TRACE(suffix.toStdString());
        EXPECT_EQ(0600, fileMode(path + suffix));
        EXPECT_EQ("", markedPasswordsIn(readAll(path + suffix)));
    }
    EXPECT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    // The users table holds the hashes the tree file would hold: the export is
    // the memory tree's save, byte for byte.
    const boost::shared_ptr<Zel_MemoryTree> tree = Zel_MemoryTree::fromJson(json, QStringLiteral("marked.json"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->toJson(), exported(store));

    for (const QString& user : sampleUsers())
        EXPECT_EQ(QStringList{QStringLiteral("ok ") + user}, loginOutcome(store, user, markedPassword(user)));
    EXPECT_EQ(loginRefused(), loginOutcome(store, QStringLiteral("editor"), QStringLiteral("editor")));
    EXPECT_EQ(loginRefused(), loginOutcome(store, QStringLiteral("nobody"), markedPassword(QStringLiteral("editor"))));

    // Closed (the log checkpointed into the file): still no clear text.
    store.reset();
    EXPECT_EQ(0600, fileMode(path));
    EXPECT_EQ("", markedPasswordsIn(readAll(path)));

    // A file that exists keeps its mode.
    const QString existing = dir.filePath(QStringLiteral("existing.zel"));
    writeFile(existing, QByteArray());
    ASSERT_EQ(0, ::chmod(QFile::encodeName(existing).constData(), 0644));
    ASSERT_TRUE(Zel_Store::open(QStringLiteral("sqlite:") + existing, &error)) << error.toStdString();
    EXPECT_EQ(0644, fileMode(existing));
}

TEST(Zel_StoreTest, SqliteRefusalsNameWhatWasWrongAndCreateOrChangeNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Orv_Engine engine(1);
    QString error;
    auto refused = [&](const QString& url, const QString& expected) {
        EXPECT_FALSE(Zel_Store::open(url, &error)) << url.toStdString();
        EXPECT_EQ(expected.toStdString(), error.toStdString());
        // A session opened on the URL is refused alike.
        EXPECT_FALSE(Zel_MemorySession::open(url, &engine, QStringLiteral("app"), &error)) << url.toStdString();
        EXPECT_EQ(expected.toStdString(), error.toStdString());
    };

    // A folder that does not exist.
    const QString nowhere = dir.filePath(QStringLiteral("missing/t.zel"));
    refused(QStringLiteral("sqlite:") + nowhere,
            QStringLiteral("SQLite: cannot open the store file %1: its folder %2 does not exist")
                .arg(nowhere, dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));

    // The wrong file: text, and another application's database.
    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    const QByteArray text(
        "These are notes, not a database. They are long enough to fill SQLite's header of a hundred bytes.\n");
    writeFile(notes, text);
    refused(QStringLiteral("sqlite:") + notes,
            QStringLiteral("SQLite: %1 is not a zel store: not a SQLite database (file is not a database)").arg(notes));
    EXPECT_EQ(text, readAll(notes));

    const QString photos = dir.filePath(QStringLiteral("photos.db"));
    execOnFile(photos,
               {QStringLiteral("CREATE TABLE photos (id INTEGER PRIMARY KEY, file TEXT)"),
                QStringLiteral("CREATE TABLE albums (id INTEGER PRIMARY KEY)")});
    const QByteArray photoBytes = readAll(photos);
    refused(
        QStringLiteral("sqlite:") + photos,
        QStringLiteral("sqlite:%1: SQLite: the database is not a zel store: it holds other tables (albums, photos) and "
                       "no zel_meta; nothing was changed")
            .arg(photos));
    EXPECT_EQ(photoBytes, readAll(photos));
    EXPECT_FALSE(QFileInfo::exists(photos + QStringLiteral("-wal")));

    engine.DeliverAll();
}

TEST(Zel_StoreTest, PostgresqlServerThatCannotBeReachedIsNamedWithItsSocket)
{
    const QString url = QStringLiteral("postgresql://zel_owner@/zel?host=/nonexistent-zel-socket&port=5499");
    QString error;
    EXPECT_FALSE(Zel_Store::open(url, &error));
    EXPECT_EQ(str(url
                  + QStringLiteral(": cannot reach the PostgreSQL server at socket /nonexistent-zel-socket (port "
                                   "5499) (connection to server on socket \"/nonexistent-zel-socket/.s.PGSQL.5499\" "
                                   "failed: No such file or directory)")),
              str(error));
}
#endif
