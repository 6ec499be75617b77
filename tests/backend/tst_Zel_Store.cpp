// Opening stores by URL: the memory forms, the openers of the SQL stores,
// sessions on an opened store, and the exact texts of every refusal.
#include <gtest/gtest.h>

#include "BackendRecorders.h"
#include "Zel_PropertyManager.h"
#include "Zel_Store.h"
#include "sql_error_p.h"
#include "sql_url_p.h"
#include "store_openers_p.h"
#include "memory_tree_p.h"
#include "store_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTemporaryDir>

#ifdef ZEL_TEST_SQL_STORES
#include "sql_schema_p.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#endif

#include <functional>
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

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

const char* const Expected = "expected memory:, memory:FILE.json, sqlite:PATH or postgresql://USER@HOST:PORT/DATABASE";

} // namespace

TEST(Zel_StoreTest, MemoryUrlsOpenTheSampleOrTheTreeFileAsGiven)
{
    QString error;
    const boost::shared_ptr<Zel_Store> sample = Zel_Store::open(QStringLiteral("memory:"), &error);
    ASSERT_TRUE(sample) << error.toStdString();
    EXPECT_EQ(Zel_Store::Memory, sample->kind());
    ASSERT_TRUE(sample->memoryTree());
    EXPECT_EQ(Zel_MemoryTree::sample()->toJson(), sample->memoryTree()->toJson());
    EXPECT_EQ(Zel_MemoryTree::sample()->serverName(), sample->serverName());
    // The store's records are the tree's own.
    EXPECT_EQ(static_cast<ZelMemory::Store*>(&sample->memoryTree()->data()), sample->dataSP().get());

    // A tree file: a small tree of another shape than the sample, written
    // by the tree's own saving; opening it leaves the file as it was.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const boost::shared_ptr<Zel_MemoryTree> small
        = Zel_MemoryTree::fromJson("{\"format\":\"zel-memory-tree\",\"version\":1,\"server\":\"Small\",\"users\":[{"
                                   "\"name\":\"pat\",\"password\":\"x\"}],"
                                   "\"root\":{\"id\":\"R\",\"name\":\"Small\",\"mimeType\":\"workspace\",\"children\":"
                                   "[{\"id\":\"P\",\"name\":\"Only\",\"mimeType\":\"project\"}]}}",
                                   QStringLiteral("small"), &error);
    ASSERT_TRUE(small) << error.toStdString();
    const QString path = dir.filePath(QStringLiteral("small.json"));
    ASSERT_TRUE(small->saveFile(path, &error)) << error.toStdString();
    const QByteArray before = readAll(path);

    const boost::shared_ptr<Zel_Store> file = Zel_Store::open(QStringLiteral("memory:") + path, &error);
    ASSERT_TRUE(file) << error.toStdString();
    EXPECT_EQ(QStringLiteral("memory:") + path, file->url());
    EXPECT_EQ(QStringLiteral("Small"), file->serverName());
    ASSERT_TRUE(file->memoryTree());
    EXPECT_EQ(2, file->memoryTree()->nodeCount());
    EXPECT_EQ(before, file->memoryTree()->toJson());
    EXPECT_EQ(before, readAll(path));

    // Each opening is a tree of its own.
    const boost::shared_ptr<Zel_Store> again = Zel_Store::open(QStringLiteral("memory:"));
    ASSERT_TRUE(again);
    EXPECT_NE(sample->dataSP(), again->dataSP());
}

TEST(Zel_StoreTest, RefusalsNameWhatWasWrongAndCreateNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing.json"));
    const QString broken = dir.filePath(QStringLiteral("broken.json"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\n  \"format\": \"zel-memory-tree\",\n  \"version\" 1\n}\n");
    }
    const QString wrongShape = dir.filePath(QStringLiteral("list.json"));
    {
        QFile file(wrongShape);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[1, 2]\n");
    }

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
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("t.zel"));

    QString error;
    EXPECT_FALSE(Zel_Store::open(QStringLiteral("sqlite:") + file, &error));
    EXPECT_EQ(QStringLiteral("sqlite:%1: the SQLite store is not built into this backend").arg(file), error);
    EXPECT_FALSE(QFileInfo::exists(file));

    // The password stays out of the message.
    EXPECT_FALSE(Zel_Store::open(QStringLiteral("postgresql://me:secret@localhost:5432/zel"), &error));
    EXPECT_EQ(
        QStringLiteral("postgresql://me:***@localhost:5432/zel: the PostgreSQL store is not built into this backend"),
        error);

    // Zel_MemorySession::open answers alike.
    Orv_Engine engine(1);
    EXPECT_FALSE(Zel_MemorySession::open(QStringLiteral("sqlite:") + file, &engine, QStringLiteral("app"), &error));
    EXPECT_EQ(QStringLiteral("sqlite:%1: the SQLite store is not built into this backend").arg(file), error);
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
    EXPECT_EQ(Zel_Store::Sqlite, store->kind());
    EXPECT_EQ(QStringLiteral("sqlite"), store->kindName());
    EXPECT_EQ(QStringLiteral("Team store"), store->serverName());
    EXPECT_EQ(3, store->schemaVersion());
    EXPECT_FALSE(store->memoryTree());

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

TEST(Zel_StoreTest, SessionOpenedByAMemoryUrlWorksOnTheStoresTree)
{
    QString error;
    Orv_Engine engine(2);
    boost::shared_ptr<Zel_MemorySession> byUrl
        = Zel_MemorySession::open(QStringLiteral("memory:"), &engine, QStringLiteral("app"), &error);
    ASSERT_TRUE(byUrl) << error.toStdString();
    ASSERT_TRUE(byUrl->getTreeSP());
    EXPECT_EQ(byUrl->getTreeSP(), byUrl->getStoreSP()->memoryTree());
    EXPECT_EQ(byUrl->getTreeSP()->serverName(), byUrl->getServerName());
    EXPECT_FALSE(Zel_MemorySession::open(QStringLiteral("nosuch:x"), &engine, QStringLiteral("app"), &error));
    EXPECT_EQ(
        QStringLiteral("bad store URL \"nosuch:x\": unknown store type \"nosuch\"; %1").arg(QLatin1String(Expected)),
        error);
    byUrl.reset();
    engine.DeliverAll();
}

namespace {

// The sample with a generated part that holds every kind of record: folders
// three deep, clips with media, properties with custom values, reservations
// with and without an end, per-user permissions, frame locators and
// restrictions, dependencies, nodes the server placed, plus keys, settings
// of every type and a settings document.
boost::shared_ptr<Zel_MemoryTree> generatedTree()
{
    boost::shared_ptr<Zel_MemoryTree> tree = Zel_MemoryTree::sample();
    const std::unique_ptr<ZelMemory::WriteTxn> txn = tree->data().beginWrite();
    const QDateTime when = QDateTime(QDate(2026, 4, 1), QTime(9, 30), Qt::UTC);
    const ZelMemory::Node* root = txn->root();
    int serial = 0;
    std::function<void(const ZelMemory::Node&, int)> fill = [&](const ZelMemory::Node& parent, int depth) {
        for (int i = 0; i < 3; ++i) {
            ZelMemory::Node folder;
            folder.name = QStringLiteral("Generated %1.%2").arg(depth).arg(i);
            folder.mimeType = QStringLiteral("bin");
            const ZelMemory::Node& inserted = txn->insertNode(folder, parent);
            if (depth < 3)
                fill(inserted, depth + 1);
            ZelMemory::Node clip;
            clip.name = QStringLiteral("Clip %1").arg(++serial);
            clip.mimeType = QStringLiteral("masterclip");
            clip.mobId = QStringLiteral("060a2b340101010101010f00.13000000.9%1").arg(serial, 3, 10, QLatin1Char('0'));
            clip.properties
                = {ZelMemory::Property{QStringLiteral("Tape"), QStringLiteral("T%1").arg(serial), QString()},
                   ZelMemory::Property{QStringLiteral("Comments"), QStringLiteral("a \"quoted\" note\nover two lines"),
                                       QStringLiteral("<custom n=\"%1\"/>").arg(serial)}};
            clip.media = {ZelMemory::Media{QStringLiteral("/media/clip%1.mxf").arg(serial), QStringLiteral("1")}};
            clip.created = when.addSecs(serial);
            clip.modified = when.addSecs(2 * qint64(serial));
            clip.userPlaced = serial % 2 == 0;
            clip.permissions.insert(QStringLiteral("assistant"), ZelMemory::PermRead);
            clip.permissions.insert(QStringLiteral("*"), ZelMemory::PermRead | ZelMemory::PermCopy);
            clip.locators = {ZelMemory::Marker{QStringLiteral("L%1").arg(serial),
                                               {{QStringLiteral("Frame"), QString::number(serial * 10)},
                                                {QStringLiteral("Comment"), QStringLiteral("look")}}}};
            clip.restrictions = {
                ZelMemory::Marker{QStringLiteral("R%1").arg(serial), {{QStringLiteral("Frame"), QStringLiteral("5")}}}};
            if (serial % 3 == 0) {
                clip.reservation.user = QStringLiteral("producer");
                clip.reservation.since = when;
                if (serial % 2 == 0)
                    clip.reservation.until = when.addDays(serial);
            }
            const ZelMemory::Node& stored = txn->insertNode(clip, inserted);
            ZelMemory::Node& edited = txn->edit(stored);
            edited.dependencies = {ZelMemory::Dependency{parent.moniker, QStringLiteral("source"), serial % 4}};
        }
    };
    fill(*root, 1);
    ZelMemory::KeyDesc key;
    key.key = QStringLiteral("Mood");
    key.displayName = QStringLiteral("Mood");
    key.internalName = QStringLiteral("mood");
    key.hasCustomValues = true;
    key.textSearchable = false;
    key.modifiable = false;
    txn->insertKey(key, *root);
    for (int type = 0; type < 3; ++type)
        txn->setUserSettings(QStringLiteral("editor"), type,
                             {{QStringLiteral("Type.%1").arg(type), QStringLiteral("value %1").arg(type)}});
    txn->setApplicationSettings(QStringLiteral("generator"),
                                {{QStringLiteral("Size"), QStringLiteral("3")}, {QStringLiteral("Empty"), QString()}});
    txn->setDocument(QStringLiteral("layout"), QStringLiteral("<layout><pane name=\"bins\"/></layout>"));
    txn->commit();
    return tree;
}

QByteArray exported(const boost::shared_ptr<Zel_Store>& store)
{
    QString error;
    QByteArray json = store->exportJson(&error);
    EXPECT_FALSE(json.isEmpty()) << error.toStdString();
    return json;
}

} // namespace

TEST(Zel_StoreTest, ExportImportExportGivesTheSameBytesForEveryKindOfRecord)
{
    const boost::shared_ptr<Zel_MemoryTree> tree = generatedTree();
    const boost::shared_ptr<Zel_Store> source = Zel_Store::ofTree(tree);
    const QByteArray json = exported(source);
    // The export is the tree file form itself.
    EXPECT_EQ(tree->toJson(), json);
    ASSERT_TRUE(json.contains("\"until\"") && json.contains("\"userPlaced\"") && json.contains("\"site\"")
                && json.contains("\"restrictions\"") && json.contains("\"layout\""));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("copy.json"));
    QString error;
    const boost::shared_ptr<Zel_Store> target
        = Zel_Store::open(QStringLiteral("memory:") + path, &error, Zel_Store::CreateMissingFile);
    ASSERT_TRUE(target) << error.toStdString();
    Zel_Store::Counts counts;
    ASSERT_TRUE(target->counts(counts, &error)) << error.toStdString();
    EXPECT_EQ(0, counts.nodes);
    EXPECT_EQ(0, counts.users);
    EXPECT_FALSE(QFileInfo::exists(path));
    // An empty store has nothing to export.
    EXPECT_TRUE(target->exportJson(&error).isEmpty());
    EXPECT_EQ(QStringLiteral("memory:%1: the store holds no tree to export").arg(path), error);

    ASSERT_TRUE(target->importJson(json, QStringLiteral("generated.json"), false, &error)) << error.toStdString();
    EXPECT_EQ(json, exported(target));
    ASSERT_TRUE(target->save(&error)) << error.toStdString();
    EXPECT_EQ(json, readAll(path));

    ASSERT_TRUE(target->counts(counts, &error)) << error.toStdString();
    EXPECT_EQ(tree->nodeCount(), counts.nodes);
    EXPECT_EQ(4, counts.users);
    EXPECT_EQ(tree->nodeCount() - Zel_MemoryTree::sample()->nodeCount(), 2 * (3 + 9 + 27));

    // The copy is a working tree: a session on it finds a generated clip by
    // its path and reads it as the source's session does.
    EXPECT_EQ(tree->monikerAt(QStringLiteral("/Generated 1.0/Generated 2.0/Generated 3.0/Clip 1")),
              target->memoryTree()->monikerAt(QStringLiteral("/Generated 1.0/Generated 2.0/Generated 3.0/Clip 1")));
    EXPECT_FALSE(
        target->memoryTree()->monikerAt(QStringLiteral("/Generated 1.0/Generated 2.0/Generated 3.0/Clip 1")).isEmpty());
    // Sessions on the copy know its keys, the generated one included.
    Orv_Engine engine(1);
    {
        boost::shared_ptr<Zel_MemorySession> session(new Zel_MemorySession(target, &engine, QStringLiteral("app")));
        const boost::shared_ptr<Zel_PropertyManager> keys = Zel_Property::getPropertyManagerSP();
        ASSERT_TRUE(keys);
        EXPECT_TRUE(keys->getKeys().contains(QStringLiteral("Mood")));
        EXPECT_TRUE(keys->getHasCustomValues(QStringLiteral("Mood")));
    }
    engine.DeliverAll();
}

TEST(Zel_StoreTest, ImportRefusesAHeldTreeOrABadFileAndChangesNothing)
{
    QString error;
    const boost::shared_ptr<Zel_Store> store = Zel_Store::open(QStringLiteral("memory:"), &error);
    ASSERT_TRUE(store) << error.toStdString();
    const QByteArray before = exported(store);
    const QByteArray generated = generatedTree()->toJson();

    EXPECT_FALSE(store->importJson(generated, QStringLiteral("generated.json"), false, &error));
    EXPECT_EQ(QStringLiteral("memory: holds a tree already (%1 nodes)").arg(Zel_MemoryTree::sample()->nodeCount()),
              error);
    EXPECT_EQ(before, exported(store));

    // A file that breaks the server's rules is refused before the store is
    // touched, also when it would replace the tree.
    QByteArray slash = generated;
    slash.replace("\"Generated 1.0\"", "\"Generated/1.0\"");
    ASSERT_NE(generated, slash);
    EXPECT_FALSE(store->importJson(slash, QStringLiteral("slash.json"), true, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("slash.json: root.children["))) << error.toStdString();
    EXPECT_EQ(before, exported(store));
    EXPECT_FALSE(store->importJson("{ \"format\": ", QStringLiteral("cut.json"), true, &error));
    QJsonParseError parseError{};
    QJsonDocument::fromJson("{ \"format\": ", &parseError);
    EXPECT_EQ(QStringLiteral("cut.json:1:%1: %2").arg(parseError.offset + 1).arg(parseError.errorString()), error);
    EXPECT_EQ(before, exported(store));

    // Replacing takes the whole new tree and nothing of the old one.
    ASSERT_TRUE(store->importJson(generated, QStringLiteral("generated.json"), true, &error)) << error.toStdString();
    EXPECT_EQ(generated, exported(store));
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

TEST(Zel_StoreTest, SqliteRoundTripsEveryKindOfRecordByteForByteAndKeepsIt)
{
    const boost::shared_ptr<Zel_MemoryTree> tree = generatedTree();
    const QByteArray json = tree->toJson();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("t.zel"));
    const QString url = QStringLiteral("sqlite:") + path;
    QString error;
    {
        // Nothing registered: the SQLite store is part of the backend.
        const boost::shared_ptr<Zel_Store> store = Zel_Store::open(url, &error);
        ASSERT_TRUE(store) << error.toStdString();
        EXPECT_EQ(Zel_Store::Sqlite, store->kind());
        EXPECT_EQ(url, store->url());
        EXPECT_EQ(ZelSql::SchemaVersion, store->schemaVersion());
        EXPECT_EQ(QStringLiteral("zel-sqlite"), store->serverName());
        EXPECT_FALSE(store->memoryTree());
        Zel_Store::Counts counts;
        ASSERT_TRUE(store->counts(counts, &error)) << error.toStdString();
        EXPECT_EQ(0, counts.nodes);
        EXPECT_EQ(0, counts.users);
        EXPECT_TRUE(store->exportJson(&error).isEmpty());
        EXPECT_EQ(url + QStringLiteral(": the store holds no tree to export"), error);

        ASSERT_TRUE(store->importJson(json, QStringLiteral("generated.json"), false, &error)) << error.toStdString();
        EXPECT_EQ(json, exported(store));
        EXPECT_EQ(tree->serverName(), store->serverName());
        ASSERT_TRUE(store->counts(counts, &error)) << error.toStdString();
        Zel_Store::Counts memoryCounts;
        ASSERT_TRUE(Zel_Store::ofTree(tree)->counts(memoryCounts, &error)) << error.toStdString();
        EXPECT_EQ(tree->nodeCount(), counts.nodes);
        EXPECT_EQ(memoryCounts.users, counts.users);
        EXPECT_EQ(memoryCounts.keys, counts.keys);
        EXPECT_EQ(memoryCounts.settings, counts.settings);

        // A held tree is kept unless replaced.
        EXPECT_FALSE(
            store->importJson(Zel_MemoryTree::sample()->toJson(), QStringLiteral("sample.json"), false, &error));
        EXPECT_EQ(QStringLiteral("%1 holds a tree already (%2 nodes)").arg(url).arg(tree->nodeCount()), error);
        EXPECT_EQ(json, exported(store));
    }

    // Another store object on the file (as another process) reads the same
    // bytes, names the imported server and knows the imported keys.
    const boost::shared_ptr<Zel_Store> again = Zel_Store::open(url, &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(json, exported(again));
    EXPECT_EQ(tree->serverName(), again->serverName());
    Orv_Engine engine(1);
    {
        boost::shared_ptr<Zel_MemorySession> session
            = Zel_MemorySession::open(url, &engine, QStringLiteral("app"), &error);
        ASSERT_TRUE(session) << error.toStdString();
        EXPECT_EQ(tree->serverName(), session->getServerName());
        const boost::shared_ptr<Zel_PropertyManager> keys = Zel_Property::getPropertyManagerSP();
        ASSERT_TRUE(keys);
        EXPECT_TRUE(keys->getHasCustomValues(QStringLiteral("Mood")));

        // New nodes get IDs after the imported ones, with the same monikers
        // a memory store would make.
        EXPECT_EQ(QStringList{QStringLiteral("ok editor")}, logIn(engine, session, QStringLiteral("editor")));
        auto created = rec<CreateFolderRec>();
        ASSERT_TRUE(session->submitRequest(
            session->makeCreateFolderReqSP(mk(Sample::m(Sample::News)), QStringLiteral("Late"), created)));
        engine.DeliverAll();
        ASSERT_EQ(1, created->nodes.size()) << created->log.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(QString(), tree->monikerAt(QStringLiteral("/News/Late")));
        const QString madeByMemory = [&] {
            const boost::shared_ptr<Zel_MemoryTree> copy = generatedTree();
            const std::unique_ptr<ZelMemory::WriteTxn> txn = copy->data().beginWrite();
            ZelMemory::Node folder;
            folder.name = QStringLiteral("Late");
            folder.mimeType = QStringLiteral("bin");
            QString moniker = txn->insertNode(folder, *txn->nodeByMoniker(Sample::m(Sample::News))).moniker;
            txn->commit();
            return moniker;
        }();
        EXPECT_EQ(madeByMemory, created->nodes[0]->getMoniker());
    }
    engine.DeliverAll();

    // Replacing takes the whole new tree and nothing of the old one.
    const QByteArray sample = Zel_MemoryTree::sample()->toJson();
    ASSERT_TRUE(again->importJson(sample, QStringLiteral("sample.json"), true, &error)) << error.toStdString();
    EXPECT_EQ(sample, exported(again));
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
    store = Zel_Store::open(QStringLiteral("sqlite:") + path, &error);
    ASSERT_TRUE(store) << error.toStdString();
    EXPECT_EQ(QStringList{QStringLiteral("ok admin")},
              loginOutcome(store, QStringLiteral("admin"), markedPassword(QStringLiteral("admin"))));
    EXPECT_EQ(loginRefused(), loginOutcome(store, QStringLiteral("admin"), QStringLiteral("admin")));
    store.reset();

    // A file that exists keeps its mode.
    const QString existing = dir.filePath(QStringLiteral("existing.zel"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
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
        error.clear();
        EXPECT_FALSE(Zel_Store::open(url, &error)) << url.toStdString();
        EXPECT_EQ(expected.toStdString(), error.toStdString());
        // A session opened on the URL is refused alike.
        error.clear();
        EXPECT_FALSE(Zel_MemorySession::open(url, &engine, QStringLiteral("app"), &error)) << url.toStdString();
        EXPECT_EQ(expected.toStdString(), error.toStdString());
    };

    // A bad URL.
    refused(QStringLiteral("sqlite:"),
            QStringLiteral("bad store URL \"sqlite:\": the SQLite store needs a file path (sqlite:PATH)"));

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
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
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

TEST(Zel_StoreTest, SqliteDamagedPageIsNamedAsDamage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("t.zel"));
    const QString url = QStringLiteral("sqlite:") + path;
    QString error;
    {
        const boost::shared_ptr<Zel_Store> store = Zel_Store::open(url, &error);
        ASSERT_TRUE(store) << error.toStdString();
        ASSERT_TRUE(store->importJson(generatedTree()->toJson(), QStringLiteral("generated.json"), false, &error))
            << error.toStdString();
    }
    int pageSize = 0;
    int nodesPage = 0;
    {
        const QString name = QStringLiteral("zel-test-pages");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
            ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA page_size")) && query.next());
            pageSize = query.value(0).toInt();
            ASSERT_TRUE(query.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'nodes'"))
                        && query.next());
            nodesPage = query.value(0).toInt();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    ASSERT_GT(pageSize, 0);
    ASSERT_GT(nodesPage, 1);
    QByteArray content = readAll(path);
    ASSERT_GE(content.size(), nodesPage * pageSize);
    content.replace((nodesPage - 1) * pageSize, pageSize, QByteArray(pageSize, '\xff'));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Opening reads only the store's own tables (no whole-file check, which
    // would cost as much as the file is large); the damage is named where it
    // is read, and nothing is answered from the damaged page.
    const boost::shared_ptr<Zel_Store> store = Zel_Store::open(url, &error);
    ASSERT_TRUE(store) << error.toStdString();
    const QString damaged
        = QStringLiteral("SQLite: the store %1 is damaged (database disk image is malformed)").arg(path);
    EXPECT_TRUE(store->exportJson(&error).isEmpty());
    EXPECT_EQ(QStringLiteral("%1: cannot be exported: %2").arg(url, damaged).toStdString(), error.toStdString());
    Zel_Store::Counts counts;
    EXPECT_FALSE(store->counts(counts, &error));
    EXPECT_EQ(QStringLiteral("%1: cannot be read: %2").arg(url, damaged).toStdString(), error.toStdString());
}
TEST(Zel_StoreTest, PostgresqlServerThatCannotBeReachedIsNamedWithTheMaskedUrl)
{
    Orv_Engine engine(1);
    const struct
    {
        QString url;
        QString error;
    } cases[] = {
        {QStringLiteral("postgresql://zel_owner@/zel?host=/nonexistent-zel-socket&port=5499"),
         QStringLiteral(
             "postgresql://zel_owner@/zel?host=/nonexistent-zel-socket&port=5499: cannot reach the PostgreSQL "
             "server at socket /nonexistent-zel-socket (port 5499) (connection to server on socket "
             "\"/nonexistent-zel-socket/.s.PGSQL.5499\" failed: No such file or directory)")},
        {QStringLiteral("postgresql://zel_owner:secret@127.0.0.1:1/zel?connect_timeout=5"),
         QStringLiteral(
             "postgresql://zel_owner:***@127.0.0.1:1/zel?connect_timeout=5: cannot reach the PostgreSQL server "
             "at 127.0.0.1:1 (connection to server at \"127.0.0.1\", port 1 failed: Connection refused)")},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(Zel_Store::open(c.url, &error));
        EXPECT_EQ(c.error.toStdString(), error.toStdString());
        EXPECT_FALSE(Zel_MemorySession::open(c.url, &engine, QStringLiteral("app"), &error));
        EXPECT_EQ(c.error.toStdString(), error.toStdString());
    }
    engine.DeliverAll();
}
#endif
