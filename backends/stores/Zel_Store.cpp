/*
 * Wraps a record store (ZelMemory::Store) in one handle opened from a URL. Memory URLs load the
 * sample, a blank tree or a JSON file into a Zel_MemoryTree whose records the store shares. The
 * SQL kinds go through an opener looked up per kind in a table guarded by gOpenersMutex. Once the
 * store is open, each operation runs in one read or write transaction on d->store and turns a
 * std::exception into a message that starts with the URL. Export and import pass through a scratch
 * in-memory tree and copyRecords, so every kind reads and writes the tree's JSON form.
 */
#include "Zel_Store.h"

#include "Zel_MemoryPropertyManager.h"
#include "Zel_MemoryTree.h"
#include "Zel_PropertyKeyInfoList.h"
#include "memory_tree_p.h"
#include "store_openers_p.h"

#ifdef ZEL_HAVE_STORE_URLS
#include "sql_error_p.h"
#include "sql_url_p.h"
#endif
#ifdef ZEL_HAVE_SQL_STORES
#include "sql_store_p.h"
#endif

#include <QFileInfo>

#include <exception>
#include <functional>
#include <mutex>

namespace {

// One opener slot per Kind value; openerOf indexes the table directly with the enum (Memory 0,
// Sqlite 1, Postgresql 2).
const int KindCount = 3;

// Guards the opener table: registerStoreOpener swaps a slot under it and open copies a slot under
// it, so an opener is never read while it is being replaced.
std::mutex gOpenersMutex;

// The openers by kind; the SQL stores built into this library are there
// from the start, so that their URLs open without a call to register them.
ZelMemory::StoreOpener& openerOf(Zel_Store::Kind kind)
{
#ifdef ZEL_HAVE_SQL_STORES
    // The Memory slot stays empty because open handles memory URLs before it looks up an opener;
    // the one SQL opener serves both Sqlite and Postgresql and is handed the parsed URL.
    static ZelMemory::StoreOpener openers[KindCount]
        = {ZelMemory::StoreOpener(), &ZelSql::openSqlStore, &ZelSql::openSqlStore};
#else
    // Every slot starts empty, so a SQL URL opens only after registerStoreOpener has filled the
    // slot of its kind.
    static ZelMemory::StoreOpener openers[KindCount];
#endif
    // No range check here: kind must be one of the three Kind values.
    return openers[kind];
}

const char* kindNameOf(Zel_Store::Kind kind)
{
    // The text kindName() answers; a value outside the enum falls through to "unknown".
    switch (kind) {
    case Zel_Store::Memory: return "memory";
    case Zel_Store::Sqlite: return "sqlite";
    case Zel_Store::Postgresql: return "postgresql";
    }
    return "unknown";
}

// The store's name in messages ("the SQLite store").
const char* storeTitle(Zel_Store::Kind kind)
{
    // Used in open's messages, as in "URL: the SQLite store is not built into this backend".
    switch (kind) {
    case Zel_Store::Memory: return "the in-memory store";
    case Zel_Store::Sqlite: return "the SQLite store";
    case Zel_Store::Postgresql: return "the PostgreSQL store";
    }
    return "the store";
}

// A memory tree that holds nothing: the sample, emptied.
boost::shared_ptr<Zel_MemoryTree> emptyTree()
{
    // A fresh copy of the sample, emptied by one committed write transaction that removes every
    // record; open uses it as the blank store for CreateMissingFile, and exportJson uses it as the
    // scratch target.
    boost::shared_ptr<Zel_MemoryTree> tree = Zel_MemoryTree::sample();
    const std::unique_ptr<ZelMemory::WriteTxn> txn = tree->data().beginWrite();
    txn->removeEverything();
    txn->commit();
    return tree;
}

// Copies every record of from into to (which holds none): the tables, then
// the nodes depth first, each folder's children in their order.
void copyRecords(ZelMemory::ReadTxn& from, ZelMemory::WriteTxn& to)
{
    // The server tables go over whole and first; a source without a root stops right after them,
    // so the target ends up with tables and no nodes.
    to.setServerTables(from.serverTables());
    const ZelMemory::Node* root = from.root();
    if (!root)
        return;
    // A std::function rather than a plain lambda, so that copy can call itself; the recursion goes
    // as deep as the tree. Each child is inserted under the record the target has just returned,
    // so parent links point into the target, and siblings keep the order forEachChild visits them
    // in.
    std::function<void(const ZelMemory::Node&, const ZelMemory::Node*)> copy
        = [&](const ZelMemory::Node& node, const ZelMemory::Node* parent) {
              const ZelMemory::Node& inserted = to.insertRecord(node, parent);
              from.forEachChild(node, [&](const ZelMemory::Node& child) { copy(child, &inserted); });
          };
    copy(*root, nullptr);
}

// Counts by listing every node of the transaction into a vector, the root included.
int nodeCount(ZelMemory::ReadTxn& txn)
{
    std::vector<const ZelMemory::Node*> nodes;
    txn.allNodes(nodes);
    return static_cast<int>(nodes.size());
}

QString exceptionText(const std::exception& e)
{
#ifdef ZEL_HAVE_STORE_URLS
    // A StoreError already holds a finished message; any other exception falls back to what(),
    // decoded from the local 8-bit encoding.
    if (const auto* storeError = dynamic_cast<const ZelSql::StoreError*>(&e))
        return storeError->message();
#endif
    return QString::fromLocal8Bit(e.what());
}

} // namespace

namespace ZelMemory {

// Puts an opener into one kind's slot and answers the opener that slot held before (empty if
// none), so a caller can restore it later. The slot is read and written while gOpenersMutex is
// held.
StoreOpener registerStoreOpener(Zel_Store::Kind kind, StoreOpener opener)
{
    std::lock_guard<std::mutex> lock(gOpenersMutex);
    StoreOpener previous = std::move(openerOf(kind));
    openerOf(kind) = std::move(opener);
    return previous;
}

} // namespace ZelMemory

struct Zel_Store::Private
{
    Kind kind = Memory;
    QString url;
    QString serverName;
    int schemaVersion = 0;
    // Set only for memory stores, whose store then points into this tree's records.
    boost::shared_ptr<Zel_MemoryTree> tree;
    QString file; // memory:FILE.json: the file
    // Set for every store that open or ofTree returns; every operation goes through it.
    boost::shared_ptr<ZelMemory::Store> store;
};

Zel_Store::Zel_Store(Kind kind)
    : d(new Private)
{
    d->kind = kind;
}

Zel_Store::~Zel_Store()
{
    // A delivery in progress may hold the records for a moment: waited for
    // here, so that the store is closed when the last owner lets go.
    if (d->store)
        d->store->stopHearing();
}

boost::shared_ptr<Zel_Store> Zel_Store::ofTree(const boost::shared_ptr<Zel_MemoryTree>& tree)
{
    // A null tree falls back to a fresh sample. The server name is copied from the tree here once,
    // and importJson refreshes it.
    boost::shared_ptr<Zel_Store> store(new Zel_Store(Memory));
    store->d->url = QStringLiteral("memory:");
    store->d->tree = tree ? tree : Zel_MemoryTree::sample();
    store->d->serverName = store->d->tree->serverName();
    // The records are the tree's, kept alive by the tree.
    store->d->store = boost::shared_ptr<ZelMemory::Store>(store->d->tree, &store->d->tree->data());
    return store;
}

boost::shared_ptr<Zel_Store> Zel_Store::open(const QString& url, QString* error, OpenMode mode)
{
    // Records the message when the caller asked for one and yields an empty store, so each failure
    // path is a single return.
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return boost::shared_ptr<Zel_Store>();
    };
#ifdef ZEL_HAVE_STORE_URLS
    ZelSql::StoreUrl parsed;
    try {
        // A URL that does not parse is reported with the parser's own message before anything is
        // opened.
        parsed = ZelSql::parseStoreUrl(url);
    } catch (const ZelSql::StoreError& e) {
        return fail(e.message());
    }
    // Any parsed type other than Sqlite or Postgresql is handled as a memory URL.
    const Kind kind = parsed.type == ZelSql::StoreUrl::Sqlite ? Sqlite
        : parsed.type == ZelSql::StoreUrl::Postgresql         ? Postgresql
                                                              : Memory;
    const QString display = parsed.display;
    const QString path = parsed.path;
#else
    // Built without Qt SQL and libpq: only the memory forms are understood.
    if (!url.startsWith(QLatin1String("memory:")))
        return fail(QStringLiteral("bad store URL \"%1\": this backend is built without the SQL stores and opens "
                                   "only memory: and memory:FILE.json")
                        .arg(url));
    const Kind kind = Memory;
    const QString display = url;
    // "memory:" is 7 characters long: "memory:tree.json" gives the path "tree.json", and "memory:"
    // alone gives an empty path, which stands for the sample.
    const QString path = url.mid(7);
#endif

    if (kind == Memory) {
        boost::shared_ptr<Zel_MemoryTree> tree;
        // Three memory cases. With no path the sample opens. With CreateMissingFile and no file at
        // the path, a blank tree opens that save() later writes there. Otherwise the file must
        // load, and fromFile's message becomes the error.
        if (path.isEmpty()) {
            tree = Zel_MemoryTree::sample();
        } else if (mode == CreateMissingFile && !QFileInfo::exists(path)) {
            tree = emptyTree();
        } else {
            QString why;
            tree = Zel_MemoryTree::fromFile(path, &why);
            if (!tree)
                return fail(why);
        }
        // ofTree sets the URL to "memory:"; it is replaced by the URL as given, and the path is
        // kept for save().
        boost::shared_ptr<Zel_Store> store = ofTree(tree);
        store->d->url = display;
        store->d->file = path;
        return store;
    }

#ifdef ZEL_HAVE_STORE_URLS
    // The opener is copied while the lock is held and called after the lock is released. A slow
    // open therefore does not block other opens or registrations, and an opener registered in the
    // meantime does not affect this call.
    ZelMemory::StoreOpener opener;
    {
        std::lock_guard<std::mutex> lock(gOpenersMutex);
        opener = openerOf(kind);
    }
    if (!opener)
        return fail(
            QStringLiteral("%1: %2 is not built into this backend").arg(display, QLatin1String(storeTitle(kind))));
    ZelMemory::OpenedStore opened;
    // A StoreError keeps its own message; any other exception is wrapped with the URL and the
    // store's title, as in "URL: the PostgreSQL store cannot be opened: WHAT".
    try {
        opened = opener(parsed);
    } catch (const ZelSql::StoreError& e) {
        return fail(e.message());
    } catch (const std::exception& e) {
        return fail(QStringLiteral("%1: %2 cannot be opened: %3")
                        .arg(display, QLatin1String(storeTitle(kind)), QString::fromLocal8Bit(e.what())));
    }
    // An opener that returns without a store and without throwing also counts as a failure.
    if (!opened.store)
        return fail(QStringLiteral("%1: %2 answered no store").arg(display, QLatin1String(storeTitle(kind))));
    boost::shared_ptr<Zel_Store> store(new Zel_Store(kind));
    store->d->url = display;
    // A store that reports no server name is named by its URL instead.
    store->d->serverName = opened.serverName.isEmpty() ? display : opened.serverName;
    store->d->schemaVersion = opened.schemaVersion;
    store->d->store = opened.store;
    return store;
#else
    // Without store URLs the kind is always Memory and the branch above returns, so this line is
    // not reached.
    return fail(QString());
#endif
}

Zel_Store::Kind Zel_Store::kind() const
{
    return d->kind;
}

QString Zel_Store::kindName() const
{
    return QLatin1String(kindNameOf(d->kind));
}

QString Zel_Store::url() const
{
    return d->url;
}

QString Zel_Store::serverName() const
{
    return d->serverName;
}

int Zel_Store::schemaVersion() const
{
    return d->schemaVersion;
}

boost::shared_ptr<Zel_MemoryTree> Zel_Store::memoryTree() const
{
    return d->tree;
}

boost::shared_ptr<ZelMemory::Store> Zel_Store::dataSP() const
{
    return d->store;
}

bool Zel_Store::counts(Counts& counts, QString* error) const
{
    try {
        const std::unique_ptr<ZelMemory::ReadTxn> txn = d->store->beginRead();
        const ZelMemory::ServerTables tables = txn->serverTables();
        // The caller's counts are zeroed only after the transaction and the tables have been read,
        // and are then filled field by field.
        counts = Counts();
        counts.nodes = nodeCount(*txn);
        counts.users = tables.users.size();
        counts.keys = tables.keys.size();
        // Settings add up every pair plus every document. For example, 2 workgroup pairs, 1
        // document, one application with 3 pairs and one user with 2 general pairs and 1 project
        // pair give 9.
        counts.settings = tables.workgroupSettings.size() + tables.documents.size();
        for (const ZelMemory::SettingPairs& pairs : tables.applicationSettings)
            counts.settings += pairs.size();
        for (const auto& types : tables.userSettings) {
            for (const ZelMemory::SettingPairs& pairs : types)
                counts.settings += pairs.size();
        }
        // The read transaction is committed only on success; on an exception it is left to the
        // destruction of its unique_ptr.
        txn->commit();
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QStringLiteral("%1: cannot be read: %2").arg(d->url, exceptionText(e));
        return false;
    }
}

QByteArray Zel_Store::exportJson(QString* error) const
{
    try {
        // Exporting copies into a blank scratch tree and serializes that, so a SQL store and a
        // memory store produce the same JSON form.
        const boost::shared_ptr<Zel_MemoryTree> copy = emptyTree();
        {
            const std::unique_ptr<ZelMemory::ReadTxn> from = d->store->beginRead();
            // A store without a root has nothing to export: the result is empty and the error says
            // so.
            if (!from->root()) {
                if (error)
                    *error = QStringLiteral("%1: the store holds no tree to export").arg(d->url);
                return QByteArray();
            }
            const std::unique_ptr<ZelMemory::WriteTxn> to = copy->data().beginWrite();
            copyRecords(*from, *to);
            to->commit();
            from->commit();
        }
        // Serialization runs after the inner block has closed both transactions, so the source
        // store is not held while the JSON is built.
        return copy->toJson();
    } catch (const std::exception& e) {
        if (error)
            *error = QStringLiteral("%1: cannot be exported: %2").arg(d->url, exceptionText(e));
        return QByteArray();
    }
}

bool Zel_Store::importJson(const QByteArray& json, const QString& sourceName, bool replace, QString* error)
{
    QString why;
    // The file is read and checked against the server's rules whole before
    // the store is touched.
    const boost::shared_ptr<Zel_MemoryTree> tree = Zel_MemoryTree::fromJson(json, sourceName, &why);
    if (!tree) {
        if (error)
            *error = why;
        return false;
    }
    try {
        const std::unique_ptr<ZelMemory::WriteTxn> to = d->store->beginWrite();
        // Without replace, a store that already holds a tree is refused, and its node count is
        // read in the same transaction. With replace, the clearing and the copy share one write
        // transaction that commits only after copyRecords has returned.
        if (to->root()) {
            if (!replace) {
                if (error)
                    *error = QStringLiteral("%1 holds a tree already (%2 nodes)").arg(d->url).arg(nodeCount(*to));
                return false;
            }
            to->removeEverything();
        }
        const std::unique_ptr<ZelMemory::ReadTxn> from = tree->data().beginRead();
        copyRecords(*from, *to);
        from->commit();
        to->commit();
    } catch (const std::exception& e) {
        if (error)
            *error = QStringLiteral("%1: cannot import %2: %3").arg(d->url, sourceName, exceptionText(e));
        return false;
    }
    if (!d->tree) {
        // The store read its name and keys again on commit.
        d->serverName = d->store->displayName();
    } else {
        // The key descriptions of sessions opened from now on.
        d->serverName = d->tree->serverName();
        // Rebuilt from the key table just imported; addIfKeyNotInList keeps one description per
        // key.
        Zel_PropertyKeyInfoList keys;
        const std::unique_ptr<ZelMemory::ReadTxn> txn = d->store->beginRead();
        for (const ZelMemory::KeyDesc& key : txn->serverTables().keys)
            keys.addIfKeyNotInList(ZelMemory::keyInfo(key));
        txn->commit();
        d->tree->data().propertyManager.reset(new Zel_MemoryPropertyManager(keys));
    }
    return true;
}

bool Zel_Store::setUser(const QString& name, const QString& password, const QString& fullName, bool admin,
                        QString* error)
{
    // A name that is blank after trimming, or that contains a NUL character, is refused before any
    // transaction begins.
    if (name.trimmed().isEmpty() || name.contains(QChar(0))) {
        if (error)
            *error = QStringLiteral("%1: a user needs a name (without NUL characters)").arg(d->url);
        return false;
    }
    try {
        const std::unique_ptr<ZelMemory::WriteTxn> txn = d->store->beginWrite();
        ZelMemory::User user;
        // An existing user is copied and then overwritten field by field. A new user needs a
        // password, except on PostgreSQL.
        if (const ZelMemory::User* existing = txn->user(name))
            user = *existing;
        else if (password.isEmpty() && d->kind != Postgresql) {
            if (error)
                *error = QStringLiteral("%1: the new user \"%2\" needs a password").arg(d->url, name);
            return false;
        }
        user.name = name;
        // An empty password keeps the current one. A null fullName keeps the current full name,
        // while an empty but non-null one clears it. The admin flag is overwritten every time.
        if (!password.isEmpty())
            user.password = password;
        if (!fullName.isNull())
            user.fullName = fullName;
        user.admin = admin;
        txn->putUser(user);
        txn->commit();
    } catch (const std::exception& e) {
        if (error)
            *error = QStringLiteral("%1: cannot set the user \"%2\": %3").arg(d->url, name, exceptionText(e));
        return false;
    }
    return true;
}

bool Zel_Store::removeUser(const QString& name, QString* error)
{
    try {
        const std::unique_ptr<ZelMemory::WriteTxn> txn = d->store->beginWrite();
        // An unknown name returns false without committing anything.
        if (!txn->removeUser(name)) {
            if (error)
                *error = QStringLiteral("%1: has no user \"%2\"").arg(d->url, name);
            return false;
        }
        txn->commit();
    } catch (const std::exception& e) {
        if (error)
            *error = QStringLiteral("%1: cannot remove the user \"%2\": %3").arg(d->url, name, exceptionText(e));
        return false;
    }
    return true;
}

bool Zel_Store::save(QString* error) const
{
    // SQL stores, and memory stores opened without a file, have nothing to write and succeed at
    // once.
    if (d->kind != Memory || d->file.isEmpty())
        return true;
    return d->tree->saveFile(d->file, error);
}
