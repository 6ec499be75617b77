// The stores the backend's end-to-end tests run against: one conformance
// suite, each test run once per kind of store (value-parameterised over
// storeKinds()) on a store loaded from a tree file's JSON text, passing
// unchanged on every kind.
#ifndef STOREUNDERTEST_H
#define STOREUNDERTEST_H

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class Orv_Engine;
class Zel_MemorySession;

namespace ZelMemory {
class Store;
}

// One store holding a tree, as the tests see it.
class StoreUnderTest
{
public:
    virtual ~StoreUnderTest();
    virtual boost::shared_ptr<Zel_MemorySession> newSession(Orv_Engine* engine, const QString& applicationName) = 0;
    // The whole store in the tree file's form (the same text for the same tree).
    virtual QByteArray toJson() = 0;
    // The number of nodes, the root included.
    virtual int nodeCount() = 0;
    // The moniker of the node at a path of names below the root; empty if none.
    virtual QString monikerAt(const QString& path) = 0;
    // The store through the storage interface of the server rules.
    virtual ZelMemory::Store& records() = 0;
    // The clock of the store's transactions from now on.
    virtual void setClock(std::function<QDateTime()> clock) = 0;
    // A new store object on what this one has stored, sharing no cache with
    // it (a SQL store opened again, the memory tree loaded again from its
    // text). It must not outlive this one.
    virtual std::unique_ptr<StoreUnderTest> reopen() = 0;
};

// A kind of store.
struct StoreKind
{
    std::string name; // a GoogleTest parameter name: letters and digits
    // A fresh store holding the tree of the JSON text; null, with *error,
    // when the text is refused.
    std::function<std::unique_ptr<StoreUnderTest>(const QByteArray& json, QString* error)> load;
    // Why the kind cannot run here (no database server), or empty: its tests
    // are then skipped with this message, never passed.
    std::function<QString()> unavailable;
};

#define SKIP_UNAVAILABLE_STORE(kind)                                                \
    do {                                                                            \
        const QString why_ = (kind).unavailable ? (kind).unavailable() : QString(); \
        if (!why_.isEmpty())                                                        \
            GTEST_SKIP() << why_.toStdString();                                     \
    } while (false)

// Memory and SQLite, or (in the programs built with
// ZEL_TEST_POSTGRESQL_STORE, labelled postgresql) PostgreSQL.
std::vector<StoreKind> storeKinds();

// The parameter's name in test names.
struct StoreKindName
{
    template <class ParamInfo>
    std::string operator()(const ParamInfo& info) const
    {
        return info.param.name;
    }
};

inline std::ostream& operator<<(std::ostream& out, const StoreKind& kind)
{
    return out << kind.name;
}

#endif
