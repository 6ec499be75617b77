#include "StoreUnderTest.h"

#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"

#include "memory_tree_p.h"

#ifdef ZEL_TEST_SQL_STORES
#include "sql_store_p.h"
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
        return boost::shared_ptr<Zel_MemorySession>(new Zel_MemorySession(mTree, engine, applicationName));
    }
    QByteArray toJson() override { return mTree->toJson(); }
    int nodeCount() override { return mTree->nodeCount(); }
    QString monikerAt(const QString& path) override { return mTree->monikerAt(path); }
    ZelMemory::Store& records() override { return mTree->data(); }
    void setClock(std::function<QDateTime()> clock) override { records().setClock(std::move(clock)); }

private:
    boost::shared_ptr<Zel_MemoryTree> mTree;
};

#ifdef ZEL_TEST_SQL_STORES
// A SQL store (a fresh SQLite file or PostgreSQL database) holding a copy of
// the tree. What the tests read of the whole store (its JSON form, counts,
// paths) is read from a copy of the store made into an in-memory tree.
class SqlStore : public StoreUnderTest
{
public:
    boost::shared_ptr<Zel_MemorySession> newSession(Orv_Engine* engine, const QString& applicationName) override
    {
        return boost::shared_ptr<Zel_MemorySession>(new Zel_MemorySession(mStore, engine, applicationName));
    }
    QByteArray toJson() override { return copy().toJson(); }
    int nodeCount() override { return copy().nodeCount(); }
    QString monikerAt(const QString& path) override { return copy().monikerAt(path); }
    ZelMemory::Store& records() override { return *mStore; }
    void setClock(std::function<QDateTime()> clock) override { records().setClock(std::move(clock)); }

    // Opens the store with open and copies the tree of json into it.
    template <typename Open>
    bool load(const QByteArray& json, QString* error, Open open)
    {
        mCopy = Zel_MemoryTree::fromJson(json, QStringLiteral("tree.json"), error);
        if (!mCopy)
            return false;
        mStore = open(error);
        return mStore && ZelSql::importTree(*mStore, mCopy->data(), error);
    }

    ~SqlStore() override { mStore.reset(); }

#ifdef ZEL_TEST_POSTGRESQL_STORE
    std::unique_ptr<StoreTest::ScratchDatabase> database; // dropped after the store
#else
    QTemporaryDir folder;
#endif

private:
    Zel_MemoryTree& copy()
    {
        QString error;
        if (!ZelSql::exportTree(*mStore, mCopy->data(), &error))
            qFatal("copying the store failed: %s", qPrintable(error));
        return *mCopy;
    }

    boost::shared_ptr<Zel_MemoryTree> mCopy;
    boost::shared_ptr<ZelMemory::Store> mStore;
};
#endif

} // namespace

std::vector<StoreKind> storeKinds()
{
#ifdef ZEL_TEST_POSTGRESQL_STORE
    return {
        StoreKind{"PostgreSQL",
                  [](const QByteArray& json, QString* error) -> std::unique_ptr<StoreUnderTest> {
                      std::unique_ptr<SqlStore> store(new SqlStore);
                      store->database.reset(new StoreTest::ScratchDatabase);
                      const ZelSql::StoreUrl url = store->database->url();
                      if (!store->load(json, error,
                                       [&](QString* why) { return ZelSql::makePostgresqlStore(url, why); }))
                          return nullptr;
                      return std::unique_ptr<StoreUnderTest>(store.release());
                  },
                  [] {
                      return StoreTest::postgresqlUrl().isEmpty()
                          ? QStringLiteral("no PostgreSQL server: ZEL_TEST_POSTGRESQL_URL is not set (run the tests "
                                           "under scripts/test.sh, which starts one)")
                          : QString();
                  }},
    };
#else
    std::vector<StoreKind> kinds{
        StoreKind{"Memory",
                  [](const QByteArray& json, QString* error) -> std::unique_ptr<StoreUnderTest> {
                      const boost::shared_ptr<Zel_MemoryTree> tree
                          = Zel_MemoryTree::fromJson(json, QStringLiteral("tree.json"), error);
                      if (!tree)
                          return nullptr;
                      return std::unique_ptr<StoreUnderTest>(new MemoryStore(tree));
                  },
                  nullptr},
    };
#ifdef ZEL_TEST_SQL_STORES
    kinds.push_back(StoreKind{"SQLite",
                              [](const QByteArray& json, QString* error) -> std::unique_ptr<StoreUnderTest> {
                                  std::unique_ptr<SqlStore> store(new SqlStore);
                                  const QString path = store->folder.filePath(QStringLiteral("store.zel"));
                                  if (!store->load(json, error,
                                                   [&](QString* why) { return ZelSql::makeSqliteStore(path, why); }))
                                      return nullptr;
                                  return std::unique_ptr<StoreUnderTest>(store.release());
                              },
                              nullptr});
#endif
    return kinds;
#endif
}
