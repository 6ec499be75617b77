/*
 * Provides the stores the backend tests run against and the list of kinds they come in. A memory
 * kind keeps a Zel_MemoryTree parsed from the JSON text. A SQL kind opens a store by URL on a
 * scratch location (a temporary folder for SQLite, a scratch database for PostgreSQL) and imports
 * the JSON into it. Each kind's load function builds a fresh store. reopen builds a second object
 * on the same contents: the memory store by reloading its own exported text, the SQL store by
 * opening its URL again. Which kinds storeKinds returns is fixed at build time by
 * ZEL_TEST_POSTGRESQL_STORE and ZEL_TEST_SQL_STORES.
 */
#include "StoreUnderTest.h"

#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"

#include "memory_tree_p.h"

#ifdef ZEL_TEST_SQL_STORES
#include "Zel_Store.h"
#include "store_p.h"
#include <QTemporaryDir>
#endif
#ifdef ZEL_TEST_POSTGRESQL_STORE
#include "StoreTestSupport.h"
#endif

StoreUnderTest::~StoreUnderTest() = default;

namespace {

// The in-memory store: a Zel_MemoryTree.
class MemoryStore : public StoreUnderTest
{
public:
    explicit MemoryStore(const boost::shared_ptr<Zel_MemoryTree>& tree)
        : mTree(tree)
    {
    }

    boost::shared_ptr<Zel_MemorySession> newSession(Orv_Engine* engine, const QString& applicationName) override
    {
        // Every session made here is handed the same tree, so sessions on one MemoryStore act on
        // one shared set of nodes.
        return boost::shared_ptr<Zel_MemorySession>(new Zel_MemorySession(mTree, engine, applicationName));
    }
    QByteArray toJson() override { return mTree->toJson(); }
    int nodeCount() override { return mTree->nodeCount(); }
    QString monikerAt(const QString& path) override { return mTree->monikerAt(path); }
    ZelMemory::Store& records() override { return mTree->data(); }
    void setClock(std::function<QDateTime()> clock) override { records().setClock(std::move(clock)); }
    // Goes through the exported text so the new tree shares no node with this one; a text that
    // fails to load ends the test program through qFatal instead of returning null.
    std::unique_ptr<StoreUnderTest> reopen() override
    {
        QString error;
        const boost::shared_ptr<Zel_MemoryTree> tree
            = Zel_MemoryTree::fromJson(mTree->toJson(), QStringLiteral("tree.json"), &error);
        if (!tree)
            qFatal("loading the saved tree failed: %s", qPrintable(error));
        return std::unique_ptr<StoreUnderTest>(new MemoryStore(tree));
    }

private:
    boost::shared_ptr<Zel_MemoryTree> mTree;
};

#ifdef ZEL_TEST_SQL_STORES
// A SQL store (a fresh SQLite file or PostgreSQL database) opened by its URL
// as applications open it; what the tests read of it is read through it.
class SqlStore : public StoreUnderTest
{
public:
    boost::shared_ptr<Zel_MemorySession> newSession(Orv_Engine* engine, const QString& applicationName) override
    {
        return boost::shared_ptr<Zel_MemorySession>(new Zel_MemorySession(mStore, engine, applicationName));
    }
    QByteArray toJson() override
    {
        QString error;
        QByteArray json = mStore->exportJson(&error);
        // An empty export counts as failure, with error filled in by exportJson.
        if (json.isEmpty())
            qFatal("exporting the store failed: %s", qPrintable(error));
        return json;
    }
    int nodeCount() override
    {
        Zel_Store::Counts counts;
        QString error;
        if (!mStore->counts(counts, &error))
            qFatal("counting the store failed: %s", qPrintable(error));
        return counts.nodes;
    }
    QString monikerAt(const QString& path) override
    {
        // Walks the path one name at a time from the root inside a read transaction. Empty
        // segments are skipped, so "Footage//Rushes/" walks Footage then Rushes, and an empty path
        // yields the root's moniker. Once a name is not found, node stays null and the result is
        // an empty string.
        const std::unique_ptr<ZelMemory::ReadTxn> txn = records().beginRead();
        const ZelMemory::Node* node = txn->root();
        for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (!node)
                break;
            node = txn->childNamed(*node, part);
        }
        QString moniker = node ? node->moniker : QString();
        // The read transaction is committed even when the path led nowhere.
        txn->commit();
        return moniker;
    }
    ZelMemory::Store& records() override { return *mStore->dataSP(); }
    void setClock(std::function<QDateTime()> clock) override { records().setClock(std::move(clock)); }
    std::unique_ptr<StoreUnderTest> reopen() override
    {
        // The new object gets neither folder nor database, so the scratch location stays owned by
        // this store.
        std::unique_ptr<SqlStore> again(new SqlStore);
        QString error;
        again->mStore = Zel_Store::open(mUrl, &error);
        if (!again->mStore)
            qFatal("opening the store again failed: %s", qPrintable(error));
        again->mUrl = mUrl;
        return std::unique_ptr<StoreUnderTest>(again.release());
    }

    // Opens the store of url and imports the tree of json into it.
    bool load(const QString& url, const QByteArray& json, QString* error)
    {
        mUrl = url;
        mStore = Zel_Store::open(url, error);
        // False if either open or importJson fails, with *error set by that step; mUrl is kept
        // either way.
        return mStore && mStore->importJson(json, QStringLiteral("tree.json"), false, error);
    }

    // Where the store that loaded the tree lives (none for one opened again).
#ifdef ZEL_TEST_POSTGRESQL_STORE
    std::unique_ptr<StoreTest::ScratchDatabase> database; // dropped after the store
#else
    // Declared before mStore, so it is destroyed after it: the store is closed before
    // QTemporaryDir removes the folder holding its file.
    std::unique_ptr<QTemporaryDir> folder;
#endif

private:
    boost::shared_ptr<Zel_Store> mStore;
    QString mUrl;
};
#endif

} // namespace

std::vector<StoreKind> storeKinds()
{
#ifdef ZEL_TEST_POSTGRESQL_STORE
    const auto load = [](const QByteArray& json, QString* error) -> std::unique_ptr<StoreUnderTest> {
        std::unique_ptr<SqlStore> store(new SqlStore);
        // The scratch database must exist before load, since its URL is what gets opened. If load
        // fails, store and database are both destroyed when the lambda returns null.
        store->database.reset(new StoreTest::ScratchDatabase);
        if (!store->load(store->database->urlText(), json, error))
            return nullptr;
        return store;
    };
    return {StoreKind{"PostgreSQL", load, [] {
                          return StoreTest::postgresqlUrl().isEmpty()
                              ? QStringLiteral("no PostgreSQL server: ZEL_TEST_POSTGRESQL_URL is not set (run the "
                                               "tests under scripts/test.sh, which starts one)")
                              : QString();
                      }}};
#else
    // Memory has a null unavailable function, so SKIP_UNAVAILABLE_STORE never skips it.
    std::vector<StoreKind> kinds{
        StoreKind{"Memory",
                  [](const QByteArray& json, QString* error) -> std::unique_ptr<StoreUnderTest> {
                      const boost::shared_ptr<Zel_MemoryTree> tree
                          = Zel_MemoryTree::fromJson(json, QStringLiteral("tree.json"), error);
                      if (!tree)
                          return nullptr;
                      return std::unique_ptr<StoreUnderTest>(new MemoryStore(tree));
                  },
                  nullptr}};
#ifdef ZEL_TEST_SQL_STORES
    const auto load = [](const QByteArray& json, QString* error) -> std::unique_ptr<StoreUnderTest> {
        std::unique_ptr<SqlStore> store(new SqlStore);
        store->folder.reset(new QTemporaryDir);
        // The URL is "sqlite:" followed by the path of store.zel inside the new temporary folder.
        if (!store->load(QStringLiteral("sqlite:") + store->folder->filePath(QStringLiteral("store.zel")), json, error))
            return nullptr;
        return store;
    };
    kinds.push_back(StoreKind{"SQLite", load, nullptr});
#endif
    return kinds;
#endif
}
