#include "sql_store_p.h"

#include "memory_tree_p.h"
#include "password_p.h"
#include "pg_connection_p.h"
#include "pg_listener_p.h"
#include "sql_connection_p.h"
#include "sql_journal_p.h"
#include "sql_schema_p.h"
#include "sql_url_p.h"
#include "sqlite_connection_p.h"
#include "sqlite_watcher_p.h"

#include "Zel_MemoryPropertyManager.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <map>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <unordered_map>

#include <boost/enable_shared_from_this.hpp>

namespace ZelSql {

using ZelMemory::Change;
using ZelMemory::Dependency;
using ZelMemory::KeyDesc;
using ZelMemory::Marker;
using ZelMemory::Media;
using ZelMemory::Node;
using ZelMemory::Property;
using ZelMemory::Resolution;
using ZelMemory::SettingPairs;
using ZelMemory::User;

namespace {

// created and modified are NOT NULL: a time that is not set is kept as this.
const qint64 NoTime = std::numeric_limits<qint64>::min();

qint64 msOf(const QDateTime& time)
{
    return time.isValid() ? time.toMSecsSinceEpoch() : NoTime;
}
QVariant nullableMs(const QDateTime& time)
{
    return time.isValid() ? QVariant(time.toMSecsSinceEpoch()) : QVariant();
}
QDateTime timeOf(const Rows& rows, int column)
{
    if (rows.isNull(column))
        return QDateTime();
    const qint64 ms = rows.int64(column);
    return ms == NoTime ? QDateTime() : QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}
// A text for a NOT NULL column: Qt binds a null QString as NULL.
QString nn(const QString& text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}
QVariant nullableText(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// --- The JSON arrays a guarded PostgreSQL store's functions take (see
// pg_security.sql for their shapes). ---
QString jsonText(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}
QJsonArray pairsJson(const QList<QPair<QString, QString>>& pairs)
{
    QJsonArray out;
    for (const auto& pair : pairs)
        out.append(QJsonArray{pair.first, pair.second});
    return out;
}
QJsonArray markersJson(const QList<Marker>& markers)
{
    QJsonArray out;
    for (const Marker& marker : markers)
        out.append(QJsonArray{marker.id, pairsJson(marker.properties)});
    return out;
}
// The node's parts: properties, permissions, locators, restrictions,
// dependencies, media; bound as text and cast to jsonb by the statement.
QVariantList partsJson(const Node& node)
{
    QJsonArray properties;
    for (const Property& property : node.properties)
        properties.append(QJsonArray{property.key, property.value, property.customValues});
    QJsonArray permissions;
    for (auto it = node.permissions.cbegin(); it != node.permissions.cend(); ++it)
        permissions.append(QJsonArray{it.key(), static_cast<double>(it.value())});
    QJsonArray dependencies;
    for (const Dependency& dependency : node.dependencies)
        dependencies.append(QJsonArray{dependency.moniker, dependency.usage, dependency.type});
    QJsonArray media;
    for (const Media& item : node.media)
        media.append(QJsonArray{item.path, item.resolution});
    return {jsonText(properties),
            jsonText(permissions),
            jsonText(markersJson(node.locators)),
            jsonText(markersJson(node.restrictions)),
            jsonText(dependencies),
            jsonText(media)};
}
QString settingsJson(const SettingPairs& settings)
{
    QJsonArray out;
    for (const auto& pair : settings)
        out.append(QJsonArray{pair.first, pair.second});
    return jsonText(out);
}

struct TextHash
{
    std::size_t operator()(const QString& text) const { return qHash(text); }
};

// Which of the part tables besides the properties may hold rows for the
// nodes being read; the queries of the others are skipped. For many children,
// whether a table holds a row at all (each query would cost a probe per
// child); for one node, whether it holds one of that node's.
struct PartTablesInUse
{
    bool permissions = true;
    bool markers = true;
    bool dependencies = true;
    bool media = true;
};
// A node record of a transaction's identity map.
struct Record : Node
{
    qint64 nid = 0;
    qint64 parentNid = 0; // 0 for the root
    bool dirty = false;
    // The number of children, read with the record by a read transaction
    // (which sees one state of the store throughout); -1 when not read.
    int childCount = -1;
    // Which part tables held rows of the node when it was last read or
    // written: writing it again empties only those.
    PartTablesInUse stored;
};

// Which part tables hold rows of record, as it is now.
PartTablesInUse partsHeld(const Record& record)
{
    return PartTablesInUse{!record.permissions.isEmpty(), !record.locators.isEmpty() || !record.restrictions.isEmpty(),
                           !record.dependencies.isEmpty(), !record.media.isEmpty()};
}

// Records just read, by number: the rows of later queries find their
// records here. The numbers are dense when few other nodes lie between the
// lowest and the highest (a bin filled at once, as imports and check-ins
// do); those queries then walk the range of numbers along a key instead of
// probing once per record, and pass over the rows of the others.
class RecordsByNid
{
public:
    explicit RecordsByNid(const std::vector<std::unique_ptr<Record>>& records)
    {
        mEntries.reserve(records.size());
        for (const std::unique_ptr<Record>& record : records)
            mEntries.emplace_back(record->nid, record.get());
        std::sort(mEntries.begin(), mEntries.end());
        const qint64 low = mEntries.front().first;
        const qint64 high = mEntries.back().first;
        mDense = quint64(high - low) < 2 * quint64(mEntries.size());
        mRange[0] = QVariant(low);
        mRange[1] = QVariant(high);
    }
    bool dense() const { return mDense; }
    // The lowest and the highest number, as the two values a range binds.
    const QVariant* range() const { return mRange; }
    // The record of nid; nullptr when it is not one of them.
    Record* find(qint64 nid)
    {
        // Rows in key order meet the records one after another: look where
        // the last one was found and just after it before searching.
        for (std::size_t at = mAt; at < mEntries.size() && at <= mAt + 1; ++at) {
            if (mEntries[at].first == nid) {
                mAt = at;
                return mEntries[at].second;
            }
        }
        const auto it = std::lower_bound(mEntries.begin(), mEntries.end(), nid,
                                         [](const Entry& entry, qint64 key) { return entry.first < key; });
        if (it == mEntries.end() || it->first != nid)
            return nullptr;
        mAt = std::size_t(it - mEntries.begin());
        return it->second;
    }

private:
    using Entry = std::pair<qint64, Record*>;
    std::vector<Entry> mEntries;
    std::size_t mAt = 0;
    bool mDense = false;
    QVariant mRange[2];
};

const QString NodeSelect = QStringLiteral(
    "SELECT n.nid, n.id, n.moniker, p.id, n.name, n.mime_type, n.master_moniker, n.mob_id, n.user_placed,"
    " n.created_ms, n.modified_ms, n.reserved_by, n.reserved_since_ms, n.reserved_until_ms, n.parent_nid"
    " FROM nodes n LEFT JOIN nodes p ON p.nid = n.parent_nid WHERE ");

// NodeSelect's fields, then whether the node has permissions, markers,
// dependencies and media: a node read on its own skips the queries of the
// part tables that hold nothing for it (on PostgreSQL each query is a round
// trip to the server).
const QString NodeWithPartsSelect = QStringLiteral(
    "SELECT n.nid, n.id, n.moniker, p.id, n.name, n.mime_type, n.master_moniker, n.mob_id, n.user_placed,"
    " n.created_ms, n.modified_ms, n.reserved_by, n.reserved_since_ms, n.reserved_until_ms, n.parent_nid,"
    " EXISTS (SELECT 1 FROM node_permissions x WHERE x.nid = n.nid),"
    " EXISTS (SELECT 1 FROM node_markers x WHERE x.nid = n.nid),"
    " EXISTS (SELECT 1 FROM node_dependencies x WHERE x.nid = n.nid),"
    " EXISTS (SELECT 1 FROM node_media x WHERE x.nid = n.nid)"
    " FROM nodes n LEFT JOIN nodes p ON p.nid = n.parent_nid WHERE ");
// One node by its number, ID or moniker (bound), made once: they are read
// for every node a request meets.
// sql: constant, NodeWithPartsSelect and a fixed condition.
const QString NodeByNid = NodeWithPartsSelect + QLatin1String("n.nid = ?");
// sql: constant, NodeWithPartsSelect and a fixed condition.
const QString NodeById = NodeWithPartsSelect + QLatin1String("n.id = ?");
// sql: constant, NodeWithPartsSelect and a fixed condition.
const QString NodeByMoniker = NodeWithPartsSelect + QLatin1String("n.moniker = ?");
// The children of a node (bound), in order (write transactions).
// sql: constant, NodeSelect and a fixed condition.
const QString ChildrenSelect = NodeSelect + QLatin1String("n.parent_nid = ? ORDER BY n.position");

// The fields of a child: NodeSelect's, with the parent's ID (the fourth
// column) left to the caller, who has it.
const QString ChildFields = QStringLiteral(
    "SELECT n.nid, n.id, n.moniker, NULL, n.name, n.mime_type, n.master_moniker, n.mob_id, n.user_placed,"
    " n.created_ms, n.modified_ms, n.reserved_by, n.reserved_since_ms, n.reserved_until_ms, n.parent_nid");
const QString ChildrenOfParent = QStringLiteral(" FROM nodes n WHERE n.parent_nid = ? ORDER BY n.position");
// The children of a node (bound), in order, each with its own number of
// children. For PostgreSQL, where every query is a round trip.
// sql: constant, ChildFields, a fixed column and ChildrenOfParent.
const QString ChildrenWithCountsSelect
    = ChildFields + QLatin1String(", (SELECT count(*) FROM nodes c WHERE c.parent_nid = n.nid)") + ChildrenOfParent;
// For SQLite, the same children without their counts, then the counts of
// those that have children in a join of their own: SQLite runs the
// correlated count as a subroutine per child, several times the cost of
// the join's probe of the same index.
// sql: constant, ChildFields and ChildrenOfParent.
const QString ChildrenWithoutParentIdSelect = ChildFields + ChildrenOfParent;
const QString GrandchildCountsSelect
    = QStringLiteral("SELECT c.parent_nid, count(*) FROM nodes n JOIN nodes c ON c.parent_nid = n.nid"
                     " WHERE n.parent_nid = ? GROUP BY c.parent_nid");
// The same for the nodes numbered in a range (bound, low and high).
const QString ChildCountsInRangeSelect
    = QStringLiteral("SELECT parent_nid, count(*) FROM nodes WHERE parent_nid BETWEEN ? AND ? GROUP BY parent_nid");

// The statements that read the part tables (aliased p) of one node, of
// every child of one node (bound), or of the nodes in a range of numbers
// (bound, low and high). The children's parts are read through a join from
// the children's index, ordered by the children's order: a plain walk of the
// index with one probe per child, where "nid IN (children)" made the
// database build the list of children first, for every part table. A range
// is one walk along each table's key, without a probe per node.
struct PartQueries
{
    QString properties;
    QString permissions;
    QString markers;
    QString markerProperties;
    QString dependencies;
    QString media;
};

PartQueries partQueries(const QString& from, const QString& order)
{
    // sql: constant, from and order are one of the two scopes below.
    const auto select = [&](const char* columns, const char* table, const char* orderColumns) {
        // sql: constant, the columns, table and order are literals of this function's callers.
        return QStringLiteral("SELECT %1 FROM %2 p").arg(QLatin1String(columns), QLatin1String(table)) + from
            + (orderColumns ? order + QLatin1String(orderColumns) : QString());
    };
    PartQueries queries;
    queries.properties = select("p.nid, p.key, p.value, p.custom_values", "node_properties", "p.position");
    queries.permissions = select("p.nid, p.principal, p.bits", "node_permissions", nullptr);
    queries.markers = select("p.nid, p.kind, p.marker_id", "node_markers", "p.kind, p.position");
    queries.markerProperties = select("p.nid, p.kind, p.marker_position, p.key, p.value", "marker_properties",
                                      "p.kind, p.marker_position, p.position");
    queries.dependencies = select("p.nid, p.moniker, p.usage, p.type", "node_dependencies", "p.position");
    queries.media = select("p.nid, p.path, p.resolution", "node_media", "p.position");
    return queries;
}

const QString PartTablesInUseSelect
    = QStringLiteral("SELECT EXISTS (SELECT 1 FROM node_permissions), EXISTS (SELECT 1 FROM node_markers),"
                     " EXISTS (SELECT 1 FROM node_dependencies), EXISTS (SELECT 1 FROM node_media)");
// The number of children from which the check pays.
const std::size_t PartTablesCheckFrom = 64;

const PartQueries& partsOfOneNode()
{
    static const PartQueries queries = partQueries(QStringLiteral(" WHERE p.nid = ?"), QStringLiteral(" ORDER BY "));
    return queries;
}

const PartQueries& partsOfChildren()
{
    static const PartQueries queries
        = partQueries(QStringLiteral(" JOIN nodes n ON n.nid = p.nid WHERE n.parent_nid = ?"),
                      QStringLiteral(" ORDER BY n.position, "));
    return queries;
}

const PartQueries& partsInRange()
{
    static const PartQueries queries
        = partQueries(QStringLiteral(" WHERE p.nid BETWEEN ? AND ?"), QStringLiteral(" ORDER BY p.nid, "));
    return queries;
}

JournalEntry::Kind journalKind(Change::Kind kind)
{
    switch (kind) {
    case Change::Added: return JournalEntry::Added;
    case Change::Removed: return JournalEntry::Removed;
    case Change::Updated: break;
    }
    return JournalEntry::Updated;
}

Change::Kind changeKind(int kind)
{
    return kind == JournalEntry::Added  ? Change::Added
        : kind == JournalEntry::Removed ? Change::Removed
                                        : Change::Updated;
}

} // namespace

class SqlStore;

// The connections of one thread to the store, each used by one transaction
// at a time.
struct ThreadConnections
{
    std::vector<std::unique_ptr<Connection>> all;
    std::vector<bool> busy;
    std::vector<std::uint64_t> generation; // the store's link generation when each was opened
};

class SqlStore : public ZelMemory::Store, public boost::enable_shared_from_this<SqlStore>
{
public:
    enum Kind { Sqlite, Postgresql };

    SqlStore(Kind kind, const QString& path, const StoreUrl& url)
        : mKind(kind)
        , mPath(path)
        , mUrl(url)
        , mOrigin(QUuid::createUuid().toString())
    {
    }
    ~SqlStore() override
    {
        if (mWatcher)
            mWatcher->stop();
        if (mListener)
            mListener->stop();
        std::lock_guard<std::mutex> lock(mConnectionsMutex);
        mConnections.clear();
    }

    // Opens the first connection (creating the schema) and starts hearing
    // other processes' changes; throws StoreError.
    void open()
    {
        Connection& connection = acquire();
        try {
            mHeardSeq = lastJournalSeq(connection);
            if (mKind == Postgresql) {
                mRole = postgresqlSessionUser(connection);
                mGuarded = !postgresqlIsStoreOwner(connection) && !postgresqlUserRole(connection).isEmpty();
            }
        } catch (...) {
            release(connection);
            throw;
        }
        release(connection);
        loadNameAndKeys();
        if (mKind == Sqlite) {
            SqliteWatcherHandlers handlers;
            handlers.changed = [this](const std::vector<JournalEntry>& entries) {
                if (const boost::shared_ptr<SqlStore> keep = keepAlive())
                    heard(entries);
            };
            handlers.failed = [](const QString&) {};
            mWatcher.reset(new SqliteJournalWatcher(mPath, handlers));
            mWatcher->start(mHeardSeq);
        } else {
            PgListenerHandlers handlers;
            handlers.notified = [this](const QByteArray&, int) {
                if (const boost::shared_ptr<SqlStore> keep = keepAlive())
                    readJournal();
            };
            handlers.lost = [this](const QString&) {
                const boost::shared_ptr<SqlStore> keep = keepAlive();
                if (!keep)
                    return;
                // Every connection opened before now is suspect: none is
                // handed out again (acquire), and their losses are known.
                ++mGeneration;
                linkChanged(false);
            };
            handlers.regained = [this]() {
                const boost::shared_ptr<SqlStore> keep = keepAlive();
                if (!keep)
                    return;
                linkChanged(true);
                // What other store objects committed while the link was
                // down, and whatever was notified just before it went: the
                // journal holds it all after the last entry heard.
                readJournal();
            };
            mListener.reset(new PgListener(mUrl.parameters, QByteArray(ChangeChannel), handlers));
            mListener->start();
            readJournal(); // what was committed while the listener was starting
        }
    }

    // The server's name and the property manager's keys, as stored now.
    void loadNameAndKeys();

    // Held by the watcher's and listener's handlers while they run: an
    // observer may let go of the last other reference during a delivery (a
    // session destroyed meanwhile), and the store must then outlive the
    // handler, to be destroyed on that thread when it returns. Empty while
    // the store is being destroyed elsewhere (its destructor then waits for
    // the handler).
    boost::shared_ptr<SqlStore> keepAlive() { return weak_from_this().lock(); }

    Kind kind() const { return mKind; }
    const QString& origin() const { return mOrigin; }
    const StoreUrl& url() const { return mUrl; }
    // PostgreSQL: connected as a zel user (not as the store's owner) to a
    // guarded store, whose server checks every change: changes go through
    // its functions, and reads show what the user may read.
    bool guarded() const { return mGuarded; }
    // PostgreSQL: the role the server authenticated.
    const QString& role() const { return mRole; }

    // --- Connections of the calling thread. ---
    // A free connection opened before the link was last lost is closed
    // rather than handed out: the server it talked to may be gone.
    Connection& acquire()
    {
        const std::thread::id self = std::this_thread::get_id();
        std::vector<std::unique_ptr<Connection>> stale;
        {
            std::lock_guard<std::mutex> lock(mConnectionsMutex);
            const std::uint64_t current = mGeneration.load();
            ThreadConnections& mine = mConnections[self];
            for (std::size_t i = 0; i < mine.all.size();) {
                if (mine.busy[i]) {
                    ++i;
                } else if (mine.generation[i] != current) {
                    stale.push_back(std::move(mine.all[i]));
                    eraseAt(mine, i);
                } else {
                    mine.busy[i] = true;
                    return *mine.all[i];
                }
            }
        }
        stale.clear(); // closed on their own thread, outside the lock
        const std::uint64_t generation = mGeneration.load();
        std::unique_ptr<Connection> connection = mKind == Sqlite ? openSqliteStore(mPath) : openPostgresqlStore(mUrl);
        Connection& made = *connection;
        std::lock_guard<std::mutex> lock(mConnectionsMutex);
        ThreadConnections& mine = mConnections[self];
        mine.all.push_back(std::move(connection));
        mine.busy.push_back(true);
        mine.generation.push_back(generation);
        return made;
    }
    // Gives the connection back to its thread's pool; one whose server link
    // is gone is closed instead, so that the next transaction connects anew.
    // A loss not known yet (the connection is of the current generation)
    // is the store's link lost: the listener drops its connection too and
    // reconnects, and the observers hear of it.
    void release(Connection& connection) noexcept
    {
        const bool lost = mKind == Postgresql && postgresqlConnectionLost(connection);
        std::unique_ptr<Connection> closing;
        bool news = false;
        {
            std::lock_guard<std::mutex> lock(mConnectionsMutex);
            ThreadConnections& mine = mConnections[std::this_thread::get_id()];
            for (std::size_t i = 0; i < mine.all.size(); ++i) {
                if (mine.all[i].get() != &connection)
                    continue;
                if (lost) {
                    news = mine.generation[i] == mGeneration.load();
                    closing = std::move(mine.all[i]);
                    eraseAt(mine, i);
                } else {
                    mine.busy[i] = false;
                }
                break;
            }
        }
        if (news && mListener)
            mListener->reconnect();
    }

    // --- The store. ---
    std::unique_ptr<ZelMemory::ReadTxn> beginRead() override;
    std::unique_ptr<ZelMemory::WriteTxn> beginWrite() override;

    void addObserver(const boost::shared_ptr<ZelMemory::Observer>& observer) override
    {
        std::lock_guard<std::mutex> link(mLinkMutex);
        {
            std::lock_guard<std::mutex> lock(mObserverMutex);
            mObservers.push_back(observer);
        }
        if (!mLinkUp)
            observer->connectionChanged(false);
    }
    void removeObserver(const ZelMemory::Observer* observer) override
    {
        std::lock_guard<std::mutex> lock(mObserverMutex);
        for (auto it = mObservers.begin(); it != mObservers.end();) {
            const boost::shared_ptr<ZelMemory::Observer> live = it->lock();
            if (!live || live.get() == observer)
                it = mObservers.erase(it);
            else
                ++it;
        }
    }

    FailureKind failureKind(const std::exception& failure) const override
    {
        const StoreError* error = dynamic_cast<const StoreError*>(&failure);
        if (!error)
            return FailureKind::Other;
        switch (error->kind()) {
        case StoreError::Conflict: return FailureKind::Conflict;
        case StoreError::StoreUnavailable: return FailureKind::Unavailable;
        case StoreError::OutcomeUnknown: return FailureKind::OutcomeUnknown;
        case StoreError::UniqueViolation: return FailureKind::NameTaken;
        case StoreError::Refused: return FailureKind::Refused;
        default: return FailureKind::Other;
        }
    }
    QString displayName() const override
    {
        std::lock_guard<std::mutex> lock(mNameMutex);
        return mName;
    }
    void stopHearing() override
    {
        if (mWatcher)
            mWatcher->stop();
        if (mListener)
            mListener->stop();
    }

    // --- Publication in commit order. ---
    // Taken while the transaction still holds the store's write lock.
    std::uint64_t takeTicket()
    {
        std::lock_guard<std::mutex> lock(mTicketMutex);
        return mNextTicket++;
    }
    // Hands the batch to the observers once every earlier ticket is through.
    void publish(std::uint64_t ticket, const std::vector<Change>& changes)
    {
        std::unique_lock<std::mutex> lock(mTicketMutex);
        mTicketTurn.wait(lock, [&] { return mServing == ticket; });
        lock.unlock();
        // The turn passes on whatever an observer does: one that throws (it
        // could not read the store to judge a change) must not hold up every
        // later batch.
        try {
            if (!changes.empty())
                deliver(changes);
        } catch (...) {
        }
        lock.lock();
        ++mServing;
        lock.unlock();
        mTicketTurn.notify_all();
    }

    // The journal entries other store objects wrote, in journal order. Each
    // is claimed (mHeardSeq) and given its turn (a ticket) under one lock, so
    // that a local commit that also passes it on (claimBefore) and the
    // watcher never both do.
    void heard(const std::vector<JournalEntry>& entries)
    {
        std::vector<Change> changes;
        std::uint64_t ticket = 0;
        {
            std::lock_guard<std::mutex> lock(mHeardMutex);
            collect(entries, changes);
            if (changes.empty())
                return;
            ticket = takeTicket();
        }
        publish(ticket, changes);
    }

    // Called by a local write transaction just before its COMMIT, holding
    // the store's write lock, with its own entries appended up to ownLastSeq:
    // the changes other store objects committed before it and not yet
    // passed on go out first, in the same turn, so that every observer hears
    // all changes in journal order. Answers the turn; foreignSeq is what was
    // heard before (for giveBack).
    std::uint64_t claimBefore(Connection& connection, qint64 ownLastSeq, std::vector<Change>& foreign,
                              qint64& heardBefore)
    {
        std::lock_guard<std::mutex> lock(mHeardMutex);
        heardBefore = mHeardSeq;
        if (ownLastSeq > 0) {
            const std::vector<JournalEntry> entries
                = journalAfter(connection, mHeardSeq, std::numeric_limits<int>::max());
            collect(entries, foreign); // own entries (this origin) are skipped, and marked heard
        }
        return takeTicket();
    }
    // The commit after claimBefore failed: the entries it claimed that are not
    // committed (its own) are not heard, the others are. Its own entries,
    // numbered firstOwnSeq to lastOwnSeq, may be committed all the same (the
    // link went during COMMIT): if the journal shows them, they are passed
    // on as other store objects' are.
    void giveBack(qint64 lastForeignSeq, qint64 firstOwnSeq, qint64 lastOwnSeq)
    {
        std::lock_guard<std::mutex> lock(mHeardMutex);
        if (mHeardSeq > lastForeignSeq)
            mHeardSeq = lastForeignSeq;
        mUncertain.emplace_back(firstOwnSeq, lastOwnSeq);
    }

    // PostgreSQL: the listener's news of the link, passed to every observer
    // (on the listener's thread, so one at a time and alternating).
    void linkChanged(bool up)
    {
        std::lock_guard<std::mutex> link(mLinkMutex);
        mLinkUp = up;
        for (const boost::shared_ptr<ZelMemory::Observer>& observer : liveObservers())
            observer->connectionChanged(up);
    }

    // PostgreSQL: reads the journal after what was heard (on the listener's thread).
    void readJournal()
    {
        try {
            qint64 after;
            {
                std::lock_guard<std::mutex> lock(mHeardMutex);
                after = mHeardSeq;
            }
            Connection& connection = acquire();
            std::vector<JournalEntry> entries;
            try {
                entries = journalAfter(connection, after, 100000);
            } catch (...) {
                release(connection);
                throw;
            }
            release(connection);
            heard(entries);
        } catch (const std::exception&) {
            // Heard again at the next notification or reconnection.
        }
    }

private:
    // The changes of entries not heard yet that other store objects wrote;
    // every entry becomes heard. mHeardMutex held.
    void collect(const std::vector<JournalEntry>& entries, std::vector<Change>& changes)
    {
        for (const JournalEntry& entry : entries) {
            if (entry.seq <= mHeardSeq)
                continue;
            mHeardSeq = entry.seq;
            if (entry.origin != mOrigin || isUncertain(entry.seq)) {
                changes.push_back(Change{changeKind(entry.kind), entry.parentMoniker, entry.childMoniker});
                mLastForeignSeq = entry.seq;
            }
        }
        if (!mUncertain.empty()) {
            const qint64 heard = mHeardSeq;
            mUncertain.erase(
                std::remove_if(mUncertain.begin(), mUncertain.end(),
                               [heard](const std::pair<qint64, qint64>& range) { return range.second <= heard; }),
                mUncertain.end());
        }
    }
    bool isUncertain(qint64 seq) const
    {
        for (const std::pair<qint64, qint64>& range : mUncertain) {
            if (seq >= range.first && seq <= range.second)
                return true;
        }
        return false;
    }

public:
    // The newest entry of another store object heard, or of this one's whose
    // commit outcome was not known (mHeardMutex).
    qint64 lastForeignSeq()
    {
        std::lock_guard<std::mutex> lock(mHeardMutex);
        return mLastForeignSeq;
    }

private:
    static void eraseAt(ThreadConnections& connections, std::size_t i)
    {
        const auto at = static_cast<std::ptrdiff_t>(i);
        connections.all.erase(connections.all.begin() + at);
        connections.busy.erase(connections.busy.begin() + at);
        connections.generation.erase(connections.generation.begin() + at);
    }

    std::vector<boost::shared_ptr<ZelMemory::Observer>> liveObservers()
    {
        std::vector<boost::shared_ptr<ZelMemory::Observer>> observers;
        std::lock_guard<std::mutex> lock(mObserverMutex);
        observers.reserve(mObservers.size());
        for (const boost::weak_ptr<ZelMemory::Observer>& weak : mObservers) {
            if (boost::shared_ptr<ZelMemory::Observer> observer = weak.lock())
                observers.push_back(observer);
        }
        return observers;
    }

    void deliver(const std::vector<Change>& changes)
    {
        const std::vector<boost::shared_ptr<ZelMemory::Observer>> observers = liveObservers();
        // An observer that throws could not read the store to judge the
        // batch (a session judges which changes its user may hear of before
        // it passes any on): it is given the batch again, for a bounded
        // while (the server may be coming back), so that it misses nothing.
        for (const boost::shared_ptr<ZelMemory::Observer>& observer : observers) {
            for (int attempt = 1;; ++attempt) {
                try {
                    observer->treeChanged(changes);
                    break;
                } catch (...) {
                    if (attempt >= DeliveryAttempts)
                        break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(DeliveryRetryMs));
            }
        }
    }
    static constexpr int DeliveryAttempts = 200;
    static constexpr int DeliveryRetryMs = 50; // 10 seconds in all

    const Kind mKind;
    const QString mPath;
    const StoreUrl mUrl;
    const QString mOrigin;
    bool mGuarded = false; // set by open
    QString mRole;         // set by open
    mutable std::mutex mNameMutex;
    QString mName;

    std::mutex mConnectionsMutex;
    std::map<std::thread::id, ThreadConnections> mConnections;
    // Counts the losses of the link (PostgreSQL): a connection opened in an
    // earlier generation is not used again.
    std::atomic<std::uint64_t> mGeneration{0};

    // Held while the link's state changes and the observers hear of it, and
    // while an observer is added, so that each observer hears every change
    // after the state it started from.
    std::mutex mLinkMutex;
    bool mLinkUp = true;

    std::mutex mObserverMutex;
    std::vector<boost::weak_ptr<ZelMemory::Observer>> mObservers;

    std::mutex mTicketMutex;
    std::condition_variable mTicketTurn;
    std::uint64_t mNextTicket = 0;
    std::uint64_t mServing = 0;

    std::mutex mHeardMutex;
    qint64 mHeardSeq = 0;
    qint64 mLastForeignSeq = 0;
    std::vector<std::pair<qint64, qint64>> mUncertain; // own entries of commits whose outcome is not known

    std::unique_ptr<SqliteJournalWatcher> mWatcher;
    std::unique_ptr<PgListener> mListener;
};

// The work shared by read and write transactions: the connection and the
// identity map.
class RecordMap
{
public:
    RecordMap(SqlStore& store, Connection& connection)
        : mStore(store)
        , mConnection(connection)
    {
    }

    Connection& connection() { return mConnection; }

    Record* byNid(qint64 nid)
    {
        auto it = mRecords.find(nid);
        if (it != mRecords.end())
            return it->second.get();
        return load(NodeByNid, QVariant(nid));
    }
    // The ID and moniker tables hold the records read on their own and the
    // lookups made, not every child of a listing: thousands of names nobody
    // may ask for. Such a child is found again by its row (load answers the
    // loaded record of the row's nid).
    Record* byId(const QString& id)
    {
        auto it = mNidById.find(id);
        if (it != mNidById.end())
            return byNid(it.value());
        Record* record = load(NodeById, QVariant(id));
        if (record)
            mNidById.insert(record->id, record->nid);
        return record;
    }
    Record* byMoniker(const QString& moniker)
    {
        auto it = mNidByMoniker.find(moniker);
        if (it != mNidByMoniker.end())
            return byNid(it.value());
        Record* record = load(NodeByMoniker, QVariant(moniker));
        if (record)
            mNidByMoniker.insert(record->moniker, record->nid);
        return record;
    }
    Record* byQuery(const QString& sql, const QVariantList& values)
    {
        const QVariant nid = mConnection.value(sql, values);
        return nid.isNull() ? nullptr : byNid(nid.toLongLong());
    }
    std::vector<qint64> nids(const QString& sql, const QVariantList& values)
    {
        std::vector<qint64> out;
        QSqlQuery& query = mConnection.execPrepared(sql, values);
        while (query.next())
            out.push_back(query.value(0).toLongLong());
        mConnection.checkRows(query, sql);
        query.finish();
        return out;
    }

    // Reads every record loaded again (after a rollback to a savepoint);
    // those the rollback took away go to the graveyard.
    void reloadAll()
    {
        std::vector<qint64> loaded;
        loaded.reserve(mRecords.size());
        for (const auto& entry : mRecords)
            loaded.push_back(entry.first);
        for (qint64 nid : loaded) {
            Record& record = *mRecords[nid];
            record.dirty = false;
            if (!read(NodeByNid, QVariant(nid), record))
                drop(nid);
        }
    }
    // Takes a record out of the map (its subtree removed); it stays valid.
    void drop(qint64 nid)
    {
        auto it = mRecords.find(nid);
        if (it == mRecords.end())
            return;
        mNidById.remove(it->second->id);
        mNidByMoniker.remove(it->second->moniker);
        mGraveyard.push_back(std::move(it->second));
        mRecords.erase(it);
    }
    // Takes record into the map. A record read on its own is found by its ID
    // and moniker from now on (the rules walk up a node's ancestors by ID);
    // those of a listing only by their row, unless someone asks for them.
    Record& adopt(std::unique_ptr<Record> record, bool byName = true)
    {
        Record& ref = *record;
        if (byName) {
            mNidById.insert(ref.id, ref.nid);
            mNidByMoniker.insert(ref.moniker, ref.nid);
        }
        mRecords[ref.nid] = std::move(record);
        return ref;
    }
    std::unordered_map<qint64, std::unique_ptr<Record>>& records() { return mRecords; }
    // True while record is the loaded record of its node (not dropped).
    bool holds(const Record& record) const
    {
        const auto it = mRecords.find(record.nid);
        return it != mRecords.end() && it->second.get() == &record;
    }

    // Fills record from the row that statement (NodeByNid, NodeById or
    // NodeByMoniker) selects; false when there is none.
    bool read(const QString& statement, const QVariant& value, Record& record)
    {
        PartTablesInUse inUse;
        if (!readRow(statement, value, record, inUse))
            return false;
        readPartsOf(record, inUse);
        return true;
    }
    // The node's own fields, and which of its parts it has.
    bool readRow(const QString& statement, const QVariant& value, Record& record, PartTablesInUse& inUse)
    {
        Rows& rows = mConnection.select(statement, value);
        const Finished finished{rows};
        if (!rows.next())
            return false;
        fill(rows, record);
        inUse = partTablesAt(rows, 15);
        return true;
    }
    void readPartsOf(Record& record, const PartTablesInUse& inUse)
    {
        // A record read again (after a rollback) starts its parts afresh.
        record.properties.clear();
        record.permissions.clear();
        record.locators.clear();
        record.restrictions.clear();
        record.dependencies.clear();
        record.media.clear();
        readParts(partsOfOneNode(), record.nid, inUse, [&record](qint64) { return &record; });
        record.stored = partsHeld(record);
    }

    // The children of the node parentNid, in order. Those not loaded yet are
    // read in a handful of queries however many there are (their rows, then
    // each kind of part for all of them), where reading them one by one
    // would take six queries each.
    // With withCounts (read transactions), each fresh record also gets its
    // number of children, which the answer's snapshots need.
    std::vector<Record*> children(qint64 parentNid, bool withCounts)
    {
        std::vector<Record*> out;
        std::vector<std::unique_ptr<Record>> fresh; // read now, their parts still to come
        const auto parent = mRecords.find(parentNid);
        // The caller's parent is loaded; without it, read the parent's ID with each row.
        withCounts = withCounts && parent != mRecords.end();
        const QString parentId = withCounts ? parent->second->id : QString();
        if (withCounts && parent->second->childCount > 0)
            out.reserve(std::size_t(parent->second->childCount));
        const bool countsInRows = withCounts && mStore.kind() == SqlStore::Postgresql;
        const QString& sql = !withCounts ? ChildrenSelect
            : countsInRows               ? ChildrenWithCountsSelect
                                         : ChildrenWithoutParentIdSelect;
        {
            Rows& rows = mConnection.select(sql, QVariant(parentNid));
            const Finished finished{rows};
            while (rows.next()) {
                const qint64 nid = rows.int64(0);
                const auto loaded = mRecords.find(nid);
                if (loaded != mRecords.end()) {
                    out.push_back(loaded->second.get());
                    continue;
                }
                fresh.emplace_back(new Record);
                fill(rows, *fresh.back());
                if (withCounts) {
                    fresh.back()->parentId = parentId;
                    fresh.back()->childCount = countsInRows ? int(rows.int64(15)) : 0;
                }
                out.push_back(fresh.back().get());
            }
        }
        if (!fresh.empty()) {
            RecordsByNid byNid(fresh);
            if (withCounts && !countsInRows)
                readGrandchildCounts(parentNid, byNid);
            PartTablesInUse inUse;
            if (fresh.size() >= PartTablesCheckFrom) {
                Rows& rows = mConnection.select(PartTablesInUseSelect);
                const Finished finished{rows};
                if (rows.next())
                    inUse = partTablesAt(rows, 0);
            }
            const auto recordOf = [&byNid](qint64 nid) { return byNid.find(nid); };
            if (byNid.dense())
                readParts(partsInRange(), byNid.range(), 2, inUse, recordOf);
            else
                readParts(partsOfChildren(), parentNid, inUse, recordOf);
        }
        mRecords.reserve(mRecords.size() + fresh.size());
        for (std::unique_ptr<Record>& record : fresh) {
            record->stored = partsHeld(*record);
            adopt(std::move(record), false);
        }
        return out;
    }

private:
    // Sets the number of children of the fresh records that have any (the
    // others start at 0); the rows come only for those. Dense records'
    // children are counted along the children's index over their range.
    void readGrandchildCounts(qint64 parentNid, RecordsByNid& fresh)
    {
        Rows& rows = fresh.dense() ? mConnection.select(ChildCountsInRangeSelect, fresh.range(), 2)
                                   : mConnection.select(GrandchildCountsSelect, QVariant(parentNid));
        const Finished finished{rows};
        while (rows.next()) {
            if (Record* record = fresh.find(rows.int64(0)))
                record->childCount = int(rows.int64(1));
        }
    }

    // Finishes rows when it goes, however the reading ends.
    struct Finished
    {
        Rows& rows;
        ~Finished() { rows.finish(); }
    };

    // The node's own fields from a row of NodeSelect.
    void fill(const Rows& rows, Record& record)
    {
        record.nid = rows.int64(0);
        record.id = rows.text(1);
        record.moniker = rows.text(2);
        record.parentId = rows.text(3);
        record.name = rows.text(4);
        record.mimeType = rows.sharedText(5, mTexts);
        record.masterMoniker = rows.text(6);
        record.mobId = rows.text(7);
        record.userPlaced = rows.int64(8) != 0;
        record.created = timeOf(rows, 9);
        record.modified = timeOf(rows, 10);
        record.reservation.user = rows.text(11);
        record.reservation.since = timeOf(rows, 12);
        record.reservation.until = timeOf(rows, 13);
        record.parentNid = rows.isNull(14) ? 0 : rows.int64(14);
    }

    // The part tables in use from four flag columns, the first at first.
    static PartTablesInUse partTablesAt(const Rows& rows, int first)
    {
        return PartTablesInUse{rows.int64(first) != 0, rows.int64(first + 1) != 0, rows.int64(first + 2) != 0,
                               rows.int64(first + 3) != 0};
    }

    // The loaded record of the row that statement selects (its parts are
    // read only when it was not loaded yet); nullptr when there is none.
    Record* load(const QString& statement, const QVariant& value)
    {
        std::unique_ptr<Record> record(new Record);
        PartTablesInUse inUse;
        if (!readRow(statement, value, *record, inUse))
            return nullptr;
        auto it = mRecords.find(record->nid);
        if (it != mRecords.end())
            return it->second.get();
        readPartsOf(*record, inUse);
        return &adopt(std::move(record));
    }

    template <typename Row>
    void rows(const QString& sql, const QVariant* values, int count, Row row)
    {
        Rows& rows = mConnection.select(sql, values, count);
        const Finished finished{rows};
        while (rows.next())
            row(rows);
    }

    // Reads the parts of the nodes that queries select (given the values) into
    // the records recordOf finds by nid (rows of other nodes are passed
    // over). The records' parts start empty.
    template <typename RecordOf>
    void readParts(const PartQueries& queries, qint64 value, const PartTablesInUse& inUse, RecordOf recordOf)
    {
        const QVariant bound(value);
        readParts(queries, &bound, 1, inUse, recordOf);
    }
    template <typename RecordOf>
    void readParts(const PartQueries& queries, const QVariant* values, int count, const PartTablesInUse& inUse,
                   RecordOf recordOf)
    {
        rows(queries.properties, values, count, [&](const Rows& q) {
            if (Record* record = recordOf(q.int64(0)))
                record->properties.append(Property{q.sharedText(1, mTexts), q.text(2), q.sharedText(3, mTexts)});
        });
        if (inUse.permissions)
            rows(queries.permissions, values, count, [&](const Rows& q) {
                if (Record* record = recordOf(q.int64(0)))
                    record->permissions.insert(q.text(1), static_cast<std::uint32_t>(q.int64(2)));
            });
        bool markers = false;
        if (inUse.markers)
            rows(queries.markers, values, count, [&](const Rows& q) {
                if (Record* record = recordOf(q.int64(0))) {
                    Marker marker;
                    marker.id = q.text(2);
                    (int(q.int64(1)) == 0 ? record->locators : record->restrictions).append(marker);
                    markers = true;
                }
            });
        if (markers) {
            rows(queries.markerProperties, values, count, [&](const Rows& q) {
                Record* record = recordOf(q.int64(0));
                if (!record)
                    return;
                QList<Marker>& list = int(q.int64(1)) == 0 ? record->locators : record->restrictions;
                const int at = int(q.int64(2));
                if (at >= 0 && at < list.size())
                    list[at].properties.append(qMakePair(q.text(3), q.text(4)));
            });
        }
        if (inUse.dependencies)
            rows(queries.dependencies, values, count, [&](const Rows& q) {
                if (Record* record = recordOf(q.int64(0))) {
                    Dependency dependency;
                    dependency.moniker = q.text(1);
                    dependency.usage = q.text(2);
                    dependency.type = int(q.int64(3));
                    record->dependencies.append(dependency);
                }
            });
        if (inUse.media)
            rows(queries.media, values, count, [&](const Rows& q) {
                if (Record* record = recordOf(q.int64(0)))
                    record->media.append(Media{q.text(1), q.text(2)});
            });
    }

    SqlStore& mStore;
    Connection& mConnection;
    std::unordered_map<qint64, std::unique_ptr<Record>> mRecords;
    QHash<QString, qint64> mNidById;
    QHash<QString, qint64> mNidByMoniker;
    std::vector<std::unique_ptr<Record>> mGraveyard;
    TextCache mTexts; // property keys, custom values and MIME types, shared
};

// The reads of both kinds of transaction.
template <class Base>
class SqlTxn : public Base // NOLINT(cppcoreguidelines-virtual-class-destructor): Base's destructor is virtual
{
public:
    // A read transaction sees one state of the store throughout, so what it
    // read once (a node's number of children) stays true until it ends.
    static constexpr bool ReadOnly = !std::is_base_of<ZelMemory::WriteTxn, Base>::value;

    SqlTxn(SqlStore& store, Connection& connection)
        : Base(store)
        , mStore(store)
        , mMap(store, connection)
    {
    }
    ~SqlTxn() override
    {
        if (!mEnded)
            mMap.connection().rollback();
        mStore.release(mMap.connection());
    }

    Connection& connection() { return mMap.connection(); }

    const Node* root() override
    {
        return mMap.byQuery(QStringLiteral("SELECT nid FROM nodes WHERE parent_nid IS NULL ORDER BY nid LIMIT 1"), {});
    }
    const Node* nodeById(const QString& id) override { return mMap.byId(id); }
    const Node* nodeByMoniker(const QString& moniker) override { return mMap.byMoniker(moniker); }
    const Node* nodeByMobId(const QString& mobId) override
    {
        if (mobId.isEmpty())
            return nullptr;
        beforeLookup();
        return mMap.byQuery(QStringLiteral("SELECT nid FROM nodes WHERE mob_id = ? ORDER BY nid LIMIT 1"), {mobId});
    }
    void forEachChild(const Node& parent, const std::function<void(const Node&)>& visit) override
    {
        for (const Record* child : mMap.children(static_cast<const Record&>(parent).nid, ReadOnly))
            visit(*child);
    }
    int childCount(const Node& node) override
    {
        const Record& record = static_cast<const Record&>(node);
        if (ReadOnly && record.childCount >= 0)
            return record.childCount;
        return mMap.connection()
            .value(QStringLiteral("SELECT count(*) FROM nodes WHERE parent_nid = ?"),
                   {QVariant(static_cast<const Record&>(node).nid)})
            .toInt();
    }
    const Node* childNamed(const Node& parent, const QString& name) override
    {
        return mMap.byQuery(QStringLiteral("SELECT nid FROM nodes WHERE parent_nid = ? AND name = ?"),
                            {QVariant(static_cast<const Record&>(parent).nid), name});
    }
    void allNodes(std::vector<const Node*>& out) override
    {
        const std::vector<qint64> nids = mMap.nids(QStringLiteral("SELECT nid FROM nodes ORDER BY nid"), {});
        out.reserve(out.size() + nids.size());
        for (qint64 nid : nids) {
            if (const Record* record = mMap.byNid(nid))
                out.push_back(record);
        }
    }

    const User* user(const QString& name) override
    {
        auto it = mUsers.find(name);
        if (it != mUsers.end())
            return it->second.get();
        QSqlQuery& query = connection().execPrepared(
            QStringLiteral("SELECT name, password, full_name, admin FROM users WHERE name = ?"), {name});
        std::unique_ptr<User> user;
        if (query.next()) {
            user.reset(new User);
            user->name = query.value(0).toString();
            user->password = query.value(1).toString();
            user->fullName = query.value(2).toString();
            user->admin = query.value(3).toBool();
        }
        query.finish();
        const User* answer = user.get();
        mUsers[name] = std::move(user);
        return answer;
    }
    const KeyDesc* key(const QString& key) override
    {
        auto it = mKeys.find(key);
        if (it != mKeys.end() && it->second)
            return it->second.get();
        QSqlQuery& query = connection().execPrepared(
            QStringLiteral("SELECT key, display_name, internal_name, modifiable, available, type, text_searchable,"
                           " has_custom_values FROM property_keys WHERE key = ?"),
            {key});
        std::unique_ptr<KeyDesc> desc;
        if (query.next()) {
            desc.reset(new KeyDesc);
            desc->key = query.value(0).toString();
            desc->displayName = query.value(1).toString();
            desc->internalName = query.value(2).toString();
            desc->modifiable = query.value(3).toBool();
            desc->available = query.value(4).toBool();
            desc->type = query.value(5).toInt();
            desc->textSearchable = query.value(6).toBool();
            desc->hasCustomValues = query.value(7).toBool();
        }
        query.finish();
        const KeyDesc* answer = desc.get();
        if (desc)
            mKeys[key] = std::move(desc);
        return answer;
    }
    bool serverChecksLogins() override { return mStore.kind() == SqlStore::Postgresql; }
    bool serverAcceptsLogin(const QString& user, const QString& password) override
    {
        // A guarded store's connections are the user's own: no other user
        // logs in on them.
        if (mStore.guarded() && user != mStore.role())
            return false;
        return postgresqlAcceptsLogin(mStore.url(), user, password);
    }
    QList<Resolution> resolutions() override
    {
        QList<Resolution> out;
        QSqlQuery query
            = connection().exec(QStringLiteral("SELECT label, id, type FROM resolutions ORDER BY position"));
        while (query.next())
            out.append(Resolution{query.value(0).toString(), query.value(1).toString(), query.value(2).toInt()});
        return out;
    }
    SettingPairs applicationSettings(const QString& application) override
    {
        return pairs(
            QStringLiteral("SELECT key, value FROM application_settings WHERE application = ? ORDER BY position"),
            {application});
    }
    SettingPairs userSettings(const QString& user, int type) override
    {
        return pairs(QStringLiteral("SELECT key, value FROM user_settings WHERE user_name = ? AND settings_type = ?"
                                    " ORDER BY position"),
                     {user, type});
    }
    SettingPairs workgroupSettings() override
    {
        return pairs(QStringLiteral("SELECT key, value FROM workgroup_settings ORDER BY position"), {});
    }
    bool document(const QString& name, QString& xml) override
    {
        const QVariant content
            = connection().value(QStringLiteral("SELECT content FROM documents WHERE name = ?"), {name});
        if (content.isNull())
            return false;
        xml = content.toString();
        return true;
    }
    QStringList linkedProjects() override
    {
        QStringList out;
        QSqlQuery query = connection().exec(QStringLiteral("SELECT moniker FROM linked_projects ORDER BY position"));
        while (query.next())
            out << query.value(0).toString();
        return out;
    }

    ZelMemory::ServerTables serverTables() override
    {
        ZelMemory::ServerTables tables;
        tables.serverName
            = connection().value(QStringLiteral("SELECT value FROM zel_meta WHERE key = 'server_name'")).toString();
        QSqlQuery users = connection().exec(
            QStringLiteral("SELECT name, password, full_name, admin FROM users ORDER BY position, name"));
        while (users.next()) {
            User user;
            user.name = users.value(0).toString();
            user.password = users.value(1).toString();
            user.fullName = users.value(2).toString();
            user.admin = users.value(3).toBool();
            tables.users.append(user);
        }
        connection().checkRows(users, QStringLiteral("users"));
        QSqlQuery keys = connection().exec(
            QStringLiteral("SELECT key, display_name, internal_name, modifiable, available, type, text_searchable,"
                           " has_custom_values FROM property_keys ORDER BY position"));
        while (keys.next()) {
            KeyDesc key;
            key.key = keys.value(0).toString();
            key.displayName = keys.value(1).toString();
            key.internalName = keys.value(2).toString();
            key.modifiable = keys.value(3).toBool();
            key.available = keys.value(4).toBool();
            key.type = keys.value(5).toInt();
            key.textSearchable = keys.value(6).toBool();
            key.hasCustomValues = keys.value(7).toBool();
            tables.keys.append(key);
        }
        connection().checkRows(keys, QStringLiteral("property_keys"));
        tables.resolutions = resolutions();
        tables.workgroupSettings = workgroupSettings();
        QSqlQuery apps = connection().exec(
            QStringLiteral("SELECT application, key, value FROM application_settings ORDER BY application, position"));
        while (apps.next())
            tables.applicationSettings[apps.value(0).toString()].append(
                qMakePair(apps.value(1).toString(), apps.value(2).toString()));
        connection().checkRows(apps, QStringLiteral("application_settings"));
        QSqlQuery userSettings
            = connection().exec(QStringLiteral("SELECT user_name, settings_type, key, value FROM user_settings"
                                               " ORDER BY user_name, settings_type, position"));
        while (userSettings.next())
            tables.userSettings[userSettings.value(0).toString()][userSettings.value(1).toInt()].append(
                qMakePair(userSettings.value(2).toString(), userSettings.value(3).toString()));
        connection().checkRows(userSettings, QStringLiteral("user_settings"));
        QSqlQuery documents = connection().exec(QStringLiteral("SELECT name, content FROM documents"));
        while (documents.next())
            tables.documents.insert(documents.value(0).toString(), documents.value(1).toString());
        connection().checkRows(documents, QStringLiteral("documents"));
        tables.linkedProjects = linkedProjects();
        return tables;
    }

protected:
    // Before a lookup whose answer depends on fields edit() may change.
    virtual void beforeLookup() { }

    void commitData() override
    {
        connection().commit();
        mEnded = true;
    }

    SettingPairs pairs(const QString& sql, const QVariantList& values)
    {
        SettingPairs out;
        QSqlQuery query = connection().exec(sql, values);
        while (query.next())
            out.append(qMakePair(query.value(0).toString(), query.value(1).toString()));
        connection().checkRows(query, sql);
        return out;
    }

    SqlStore& mStore;
    RecordMap mMap;
    bool mEnded = false;
    std::unordered_map<QString, std::unique_ptr<User>, TextHash> mUsers;
    std::unordered_map<QString, std::unique_ptr<KeyDesc>, TextHash> mKeys;
};

class SqlReadTxn : public SqlTxn<ZelMemory::ReadTxn>
{
public:
    using SqlTxn::SqlTxn;
};

// PostgreSQL: the lock every writer of the store holds from before its
// transaction begins to after it ends ("zelWRTR"). Writers then take their
// turns as they do on SQLite: each begins with a snapshot that holds every
// earlier commit, so SERIALIZABLE rarely has a race left to refuse. It is a
// lock of the connection, taken outside the transaction, because a lock
// taken in it would come after the transaction's snapshot.
const qint64 WriterLockKey = 0x7a656c57525452LL;

class SqlWriteTxn : public SqlTxn<ZelMemory::WriteTxn>
{
public:
    SqlWriteTxn(SqlStore& store, Connection& connection, bool writerLock)
        : SqlTxn(store, connection)
        , mWriterLock(writerLock)
    {
    }
    ~SqlWriteTxn() override
    {
        if (!mEnded) {
            connection().rollback();
            mEnded = true;
        }
        unlockWriters();
    }

    Node& edit(const Node& node) override
    {
        Record& record = const_cast<Record&>(static_cast<const Record&>(node));
        if (!record.dirty) {
            record.dirty = true;
            mDirty.push_back(&record);
        }
        return record;
    }

    const Node& insertNode(Node node, const Node& parent) override
    {
        const Record& parentRecord = static_cast<const Record&>(parent);
        node.id = newNodeId();
        node.moniker = ZelMemory::monikerOfId(node.id);
        return writeNew(std::move(node), parentRecord.nid, parentRecord.id);
    }

    // Inserts node with its own ID and moniker (importing a tree). byName: as
    // RecordMap::adopt's (a tree imported is not looked up by name).
    const Record& writeNew(Node node, qint64 parentNid, const QString& parentId, bool byName = true)
    {
        std::unique_ptr<Record> record(new Record);
        static_cast<Node&>(*record) = std::move(node);
        record->parentId = parentId;
        record->parentNid = parentNid;
        if (mStore.guarded()) {
            // The server places it after the parent's last child (some may
            // be hidden from this user) and checks the right to add it.
            QVariantList values{
                record->id,         record->moniker,       QVariant(parentNid),       QVariant(),
                nn(record->name),   nn(record->mimeType),  nn(record->masterMoniker), nullableText(record->mobId),
                record->userPlaced, msOf(record->created), msOf(record->modified)};
            values << partsJson(*record);
            record->nid = connection()
                              .value(QStringLiteral("SELECT zel_insert_node(?, ?, ?, CAST(? AS BIGINT), ?, ?, ?, ?, ?,"
                                                    " ?, ?, CAST(? AS jsonb), CAST(? AS jsonb), CAST(? AS jsonb),"
                                                    " CAST(? AS jsonb), CAST(? AS jsonb), CAST(? AS jsonb))"),
                                     values)
                              .toLongLong();
            record->stored = partsHeld(*record);
            return mMap.adopt(std::move(record), byName);
        }
        const QVariant parentValue = parentNid ? QVariant(parentNid) : QVariant();
        const qint64 position = parentNid ? nextPosition(parentNid) : 0;
        connection()
            .execPrepared(
                QStringLiteral(
                    "INSERT INTO nodes (id, moniker, parent_nid, position, name, mime_type, master_moniker, mob_id,"
                    " user_placed, created_ms, modified_ms, reserved_by, reserved_since_ms, reserved_until_ms)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {record->id, record->moniker, parentValue, position, nn(record->name), nn(record->mimeType),
                 nn(record->masterMoniker), nullableText(record->mobId), record->userPlaced, msOf(record->created),
                 msOf(record->modified), nullableText(record->reservation.user), nullableMs(record->reservation.since),
                 nullableMs(record->reservation.until)})
            .finish();
        record->nid
            = connection().value(QStringLiteral("SELECT nid FROM nodes WHERE id = ?"), {record->id}).toLongLong();
        writeParts(*record, false);
        return mMap.adopt(std::move(record), byName);
    }

    void renameNode(const Node& node, const QString& name) override
    {
        Record& record = const_cast<Record&>(static_cast<const Record&>(node));
        if (mStore.guarded()) {
            record.name = name;
            updateRow(record, QVariant());
            return;
        }
        connection()
            .execPrepared(QStringLiteral("UPDATE nodes SET name = ? WHERE nid = ?"), {nn(name), record.nid})
            .finish();
        record.name = name;
    }

    void moveNode(const Node& node, const Node& parent) override
    {
        Record& record = const_cast<Record&>(static_cast<const Record&>(node));
        const Record& parentRecord = static_cast<const Record&>(parent);
        if (mStore.guarded()) {
            updateRow(record, QVariant(parentRecord.nid));
            record.parentNid = parentRecord.nid;
            record.parentId = parentRecord.id;
            return;
        }
        const qint64 position = nextPosition(parentRecord.nid);
        connection()
            .execPrepared(QStringLiteral("UPDATE nodes SET parent_nid = ?, position = ? WHERE nid = ?"),
                          {parentRecord.nid, position, record.nid})
            .finish();
        record.parentNid = parentRecord.nid;
        record.parentId = parentRecord.id;
    }

    int removeSubtree(const Node& node) override
    {
        const qint64 top = static_cast<const Record&>(node).nid;
        const std::vector<qint64> gone = mMap.nids(
            QStringLiteral("WITH RECURSIVE sub(nid) AS (SELECT CAST(? AS BIGINT) UNION ALL"
                           " SELECT n.nid FROM nodes n JOIN sub ON n.parent_nid = sub.nid) SELECT nid FROM sub"),
            {QVariant(top)});
        int removed = static_cast<int>(gone.size());
        if (mStore.guarded()) // the server counts the nodes hidden from this user too
            removed = connection().value(QStringLiteral("SELECT zel_remove_subtree(?)"), {QVariant(top)}).toInt();
        else
            connection().execPrepared(QStringLiteral("DELETE FROM nodes WHERE nid = ?"), {QVariant(top)}).finish();
        for (qint64 nid : gone)
            mMap.drop(nid);
        return removed;
    }

    void insertKey(const KeyDesc& key, const Node& at) override
    {
        if (!mStore.guarded()) {
            writeKey(key);
            return;
        }
        const qint64 position = connection()
                                    .value(QStringLiteral("SELECT COALESCE(MAX(position), -1) + 1 FROM property_keys"))
                                    .toLongLong();
        connection().value(QStringLiteral("SELECT zel_insert_key(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {static_cast<const Record&>(at).nid, nn(key.key), position, nn(key.displayName),
                            nn(key.internalName), key.modifiable, key.available, key.type, key.textSearchable,
                            key.hasCustomValues});
        mKeys.erase(key.key);
    }
    void writeKey(const KeyDesc& key)
    {
        const qint64 position = connection()
                                    .value(QStringLiteral("SELECT COALESCE(MAX(position), -1) + 1 FROM property_keys"))
                                    .toLongLong();
        connection().exec(QStringLiteral("INSERT INTO property_keys (key, position, display_name, internal_name,"
                                         " modifiable, available, type, text_searchable, has_custom_values)"
                                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {nn(key.key), position, nn(key.displayName), nn(key.internalName), key.modifiable,
                           key.available, key.type, key.textSearchable, key.hasCustomValues});
        mKeys.erase(key.key);
    }
    void setApplicationSettings(const QString& application, const SettingPairs& settings) override
    {
        if (mStore.guarded()) {
            connection().value(QStringLiteral("SELECT zel_set_application_settings(?, CAST(? AS jsonb))"),
                               {nn(application), settingsJson(settings)});
            return;
        }
        connection().exec(QStringLiteral("DELETE FROM application_settings WHERE application = ?"), {application});
        qint64 position = 0;
        for (const auto& pair : settings) {
            connection()
                .execPrepared(
                    QStringLiteral(
                        "INSERT INTO application_settings (application, position, key, value) VALUES (?, ?, ?, ?)"),
                    {nn(application), position++, nn(pair.first), nn(pair.second)})
                .finish();
        }
    }
    void setUserSettings(const QString& user, int type, const SettingPairs& settings) override
    {
        if (mStore.guarded()) {
            connection().value(QStringLiteral("SELECT zel_set_user_settings(?, CAST(? AS SMALLINT), CAST(? AS jsonb))"),
                               {nn(user), type, settingsJson(settings)});
            return;
        }
        connection().exec(QStringLiteral("DELETE FROM user_settings WHERE user_name = ? AND settings_type = ?"),
                          {user, type});
        qint64 position = 0;
        for (const auto& pair : settings) {
            connection()
                .execPrepared(QStringLiteral("INSERT INTO user_settings (user_name, settings_type, position,"
                                             " key, value) VALUES (?, ?, ?, ?, ?)"),
                              {nn(user), type, position++, nn(pair.first), nn(pair.second)})
                .finish();
        }
    }
    void setDocument(const QString& name, const QString& xml) override
    {
        if (mStore.guarded()) {
            connection().value(QStringLiteral("SELECT zel_set_document(?, ?)"), {nn(name), nn(xml)});
            return;
        }
        connection().exec(QStringLiteral("DELETE FROM documents WHERE name = ?"), {name});
        connection().exec(QStringLiteral("INSERT INTO documents (name, content) VALUES (?, ?)"), {nn(name), nn(xml)});
    }

    // --- Users. ---
    void putUser(const User& user) override
    {
        const bool roles = mStore.kind() == SqlStore::Postgresql;
        // PostgreSQL: the server keeps the password of the user's login role.
        const QString password
            = roles ? QString(QLatin1String("")) : ZelMemory::storedPasswordHash(user.name, user.password);
        if (connection().value(QStringLiteral("SELECT 1 FROM users WHERE name = ?"), {nn(user.name)}).isNull()) {
            run(QStringLiteral("INSERT INTO users (name, position, password, full_name, admin)"
                               " SELECT ?, COALESCE(MAX(position), -1) + 1, ?, ?, ? FROM users"),
                {nn(user.name), password, nn(user.fullName), user.admin});
        } else {
            run(QStringLiteral("UPDATE users SET password = ?, full_name = ?, admin = ? WHERE name = ?"),
                {password, nn(user.fullName), user.admin, nn(user.name)});
        }
        if (roles)
            admitPostgresqlUser(connection(), user.name,
                                ZelMemory::isPasswordHash(user.password) ? QString() : user.password);
        mUsers.erase(user.name);
    }
    bool removeUser(const QString& name) override
    {
        if (connection().value(QStringLiteral("SELECT 1 FROM users WHERE name = ?"), {nn(name)}).isNull())
            return false;
        run(QStringLiteral("DELETE FROM user_settings WHERE user_name = ?"), {nn(name)});
        run(QStringLiteral("DELETE FROM users WHERE name = ?"), {nn(name)});
        if (mStore.kind() == SqlStore::Postgresql)
            dismissPostgresqlUser(connection(), name);
        mUsers.erase(name);
        return true;
    }

    // --- Importing. ---
    void setWorkgroupSettings(const SettingPairs& settings)
    {
        connection().exec(QStringLiteral("DELETE FROM workgroup_settings"));
        qint64 position = 0;
        for (const auto& pair : settings)
            connection().exec(QStringLiteral("INSERT INTO workgroup_settings (position, key, value) VALUES (?, ?, ?)"),
                              {position++, nn(pair.first), nn(pair.second)});
    }

    // --- Copying a whole store. ---
    void setServerTables(const ZelMemory::ServerTables& tables) override
    {
        emptyTables();
        if (!tables.serverName.isEmpty())
            connection().exec(QStringLiteral("INSERT INTO zel_meta (key, value) VALUES ('server_name', ?)"),
                              {tables.serverName});
        qint64 position = 0;
        const bool roles = mStore.kind() == SqlStore::Postgresql;
        for (const User& user : tables.users) {
            // PostgreSQL: the server keeps the password of the user's login role.
            run(QStringLiteral("INSERT INTO users (name, position, password, full_name, admin) VALUES (?, ?, ?, ?, ?)"),
                {nn(user.name), position++,
                 roles ? QString(QLatin1String("")) : ZelMemory::storedPasswordHash(user.name, user.password),
                 nn(user.fullName), user.admin});
            if (roles) // a role is made from a clear-text password only
                admitPostgresqlUser(connection(), user.name,
                                    ZelMemory::isPasswordHash(user.password) ? QString() : user.password);
        }
        for (const KeyDesc& key : tables.keys)
            writeKey(key);
        position = 0;
        for (const Resolution& resolution : tables.resolutions)
            run(QStringLiteral("INSERT INTO resolutions (position, id, label, type) VALUES (?, ?, ?, ?)"),
                {position++, nn(resolution.id), nn(resolution.label), resolution.type});
        setWorkgroupSettings(tables.workgroupSettings);
        for (auto it = tables.applicationSettings.cbegin(); it != tables.applicationSettings.cend(); ++it)
            setApplicationSettings(it.key(), it.value());
        for (auto it = tables.userSettings.cbegin(); it != tables.userSettings.cend(); ++it) {
            for (auto type = it.value().cbegin(); type != it.value().cend(); ++type)
                setUserSettings(it.key(), type.key(), type.value());
        }
        for (auto it = tables.documents.cbegin(); it != tables.documents.cend(); ++it)
            setDocument(it.key(), it.value());
        position = 0;
        for (const QString& moniker : tables.linkedProjects)
            run(QStringLiteral("INSERT INTO linked_projects (position, moniker) VALUES (?, ?)"),
                {position++, nn(moniker)});
        tablesReplaced();
    }

    const Node& insertRecord(const Node& node, const Node* parent) override
    {
        flushDirty();
        qint64 parentNid = 0;
        QString parentId;
        if (parent) {
            parentNid = static_cast<const Record*>(parent)->nid;
            parentId = parent->id;
        } else if (root()) {
            throw std::logic_error("insertRecord: the store already holds a root");
        }
        const Record& record = writeNew(node, parentNid, parentId, false);
        // New IDs are minted after the highest one copied in ("N" and its
        // serial number), so that minting never has to skip a long run.
        if (record.id.size() > 1 && record.id.at(0) == QLatin1Char('N')) {
            bool ok = false;
            const qint64 serial = record.id.mid(1).toLongLong(&ok);
            if (ok && serial > 0)
                run(QStringLiteral("UPDATE counters SET value = ? WHERE name = 'node_id' AND value < ?"),
                    {serial, serial});
        }
        return record;
    }

    void removeEverything() override
    {
        std::vector<qint64> loaded;
        loaded.reserve(mMap.records().size());
        for (const auto& entry : mMap.records())
            loaded.push_back(entry.first);
        for (qint64 nid : loaded)
            mMap.drop(nid);
        // The parts first, then the nodes (children before their parents is
        // not needed: the whole table goes in one statement).
        for (const char* table : {"marker_properties", "node_markers", "node_properties", "node_permissions",
                                  "node_dependencies", "node_media", "nodes"})
            // sql: constant, a table of the fixed list above.
            connection().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        connection().exec(QStringLiteral("UPDATE counters SET value = 0 WHERE name = 'node_id'"));
        emptyTables();
        tablesReplaced();
    }

protected:
    void beforeLookup() override { flushDirty(); }

    int setSavepoint() override
    {
        flushDirty();
        const int mark = ++mSavepoints;
        // sql: constant, the savepoint number this transaction counts.
        connection().exec(QStringLiteral("SAVEPOINT zel_%1").arg(mark));
        return mark;
    }
    void rollbackToSavepoint(int mark) override
    {
        // sql: constant, the savepoint number this transaction counts.
        connection().exec(QStringLiteral("ROLLBACK TO SAVEPOINT zel_%1").arg(mark));
        mMap.reloadAll();
    }

    void commitData() override
    {
        flushDirty();
        qint64 lastSeq = 0;
        if (!mChanges.empty()) {
            std::vector<JournalEntry> entries;
            entries.reserve(mChanges.size());
            for (const Change& change : mChanges) {
                JournalEntry entry;
                entry.kind = journalKind(change.kind);
                entry.parentMoniker = change.parentMoniker;
                entry.childMoniker = change.childMoniker;
                entries.push_back(entry);
            }
            if (mStore.guarded()) {
                QJsonArray journal;
                for (const JournalEntry& entry : entries)
                    journal.append(QJsonArray{entry.kind, entry.parentMoniker, entry.childMoniker});
                lastSeq = connection()
                              .value(QStringLiteral("SELECT zel_append_journal(CAST(? AS jsonb), ?, ?, ?)"),
                                     {jsonText(journal), mStore.origin(), QDateTime::currentMSecsSinceEpoch(),
                                      QString::fromLatin1(ChangeChannel)})
                              .toLongLong();
            } else {
                lastSeq = appendToJournal(connection(), entries, mStore.origin(), QDateTime::currentMSecsSinceEpoch());
                if (mStore.kind() == SqlStore::Postgresql)
                    publishPostgresqlChanges(connection(), QByteArray(ChangeChannel), lastSeq);
            }
        }
        // The turn is taken while the write lock is held, so turns follow
        // commit order; it is passed on even when the commit fails.
        qint64 heardBefore = 0;
        mForeign.clear();
        mTicket = mStore.claimBefore(connection(), lastSeq, mForeign, heardBefore);
        mHasTicket = true;
        try {
            connection().commit();
        } catch (...) {
            mHasTicket = false;
            if (lastSeq > 0)
                mStore.giveBack(std::max(heardBefore, mStore.lastForeignSeq()),
                                lastSeq - static_cast<qint64>(mChanges.size()) + 1, lastSeq);
            mStore.publish(mTicket, mForeign);
            throw;
        }
        mEnded = true;
        unlockWriters();
    }

    void publishCommitted() override
    {
        if (mHasTicket) {
            mHasTicket = false;
            if (mForeign.empty()) {
                mStore.publish(mTicket, mChanges);
            } else {
                mForeign.insert(mForeign.end(), mChanges.begin(), mChanges.end());
                mStore.publish(mTicket, mForeign);
            }
        }
    }

private:
    QString newNodeId()
    {
        for (;;) {
            qint64 serial = 0;
            if (mStore.guarded()) {
                serial = connection().value(QStringLiteral("SELECT zel_next_node_serial()")).toLongLong();
            } else {
                connection().exec(QStringLiteral("UPDATE counters SET value = value + 1 WHERE name = 'node_id'"));
                serial = connection()
                             .value(QStringLiteral("SELECT value FROM counters WHERE name = 'node_id'"))
                             .toLongLong();
            }
            // The memory store's form: "N" and at least six digits.
            QString id = QStringLiteral("N%1").arg(serial, 6, 10, QLatin1Char('0'));
            if (connection()
                    .value(QStringLiteral("SELECT nid FROM nodes WHERE id = ? OR moniker = ?"),
                           {id, ZelMemory::monikerOfId(id)})
                    .isNull())
                return id;
        }
    }

    qint64 nextPosition(qint64 parentNid)
    {
        return connection()
            .value(QStringLiteral("SELECT COALESCE(MAX(position), -1) + 1 FROM nodes WHERE parent_nid = ?"),
                   {QVariant(parentNid)})
            .toLongLong();
    }

    // Writes the records edited since the last flush, in the order of their
    // first edit; one dropped or reloaded since has nothing to write. Runs
    // before every lookup, so it costs only what was edited. When a write
    // fails, the records not yet written stay listed (and dirty).
    void flushDirty()
    {
        for (std::size_t i = 0; i < mDirty.size(); ++i) {
            Record& record = *mDirty[i];
            if (!record.dirty || !mMap.holds(record))
                continue;
            record.dirty = false;
            if (mStore.guarded()) {
                updateRow(record, QVariant());
                QVariantList values{record.nid};
                values << partsJson(record);
                connection().value(QStringLiteral("SELECT zel_write_parts(?, CAST(? AS jsonb), CAST(? AS jsonb),"
                                                  " CAST(? AS jsonb), CAST(? AS jsonb), CAST(? AS jsonb),"
                                                  " CAST(? AS jsonb))"),
                                   values);
                record.stored = partsHeld(record);
                continue;
            }
            connection()
                .execPrepared(
                    QStringLiteral("UPDATE nodes SET mime_type = ?, master_moniker = ?, mob_id = ?, user_placed = ?,"
                                   " created_ms = ?, modified_ms = ?, reserved_by = ?, reserved_since_ms = ?,"
                                   " reserved_until_ms = ? WHERE nid = ?"),
                    {nn(record.mimeType), nn(record.masterMoniker), nullableText(record.mobId), record.userPlaced,
                     msOf(record.created), msOf(record.modified), nullableText(record.reservation.user),
                     nullableMs(record.reservation.since), nullableMs(record.reservation.until), record.nid})
                .finish();
            writeParts(record, true);
        }
        mDirty.clear();
    }

    void run(const QString& sql, const QVariantList& values) { connection().execPrepared(sql, values).finish(); }

    // A guarded store: writes the record's row through the server's check,
    // moving it under parent (after its last child) when that is given.
    void updateRow(const Record& record, const QVariant& parent)
    {
        connection().value(
            QStringLiteral("SELECT zel_update_node(?, CAST(? AS BIGINT), CAST(? AS BIGINT), ?, ?, ?, ?, ?,"
                           " ?, ?, ?, ?)"),
            {record.nid, parent, QVariant(), nn(record.name), nn(record.mimeType), nn(record.masterMoniker),
             nullableText(record.mobId), record.userPlaced, msOf(record.modified),
             nullableText(record.reservation.user), nullableMs(record.reservation.since),
             nullableMs(record.reservation.until)});
    }

    // Writes the record's parts; with replace, after emptying the part
    // tables that held the node's rows when it was last read or written.
    void writeParts(Record& record, bool replace)
    {
        const QVariant nid(record.nid);
        if (replace) {
            run(QStringLiteral("DELETE FROM node_properties WHERE nid = ?"), {nid});
            if (record.stored.permissions)
                run(QStringLiteral("DELETE FROM node_permissions WHERE nid = ?"), {nid});
            if (record.stored.markers)
                run(QStringLiteral("DELETE FROM node_markers WHERE nid = ?"), {nid});
            if (record.stored.dependencies)
                run(QStringLiteral("DELETE FROM node_dependencies WHERE nid = ?"), {nid});
            if (record.stored.media)
                run(QStringLiteral("DELETE FROM node_media WHERE nid = ?"), {nid});
        }
        record.stored = partsHeld(record);
        qint64 position = 0;
        for (const Property& property : record.properties)
            run(QStringLiteral(
                    "INSERT INTO node_properties (nid, position, key, value, custom_values) VALUES (?, ?, ?, ?, ?)"),
                {nid, position++, nn(property.key), nn(property.value), nn(property.customValues)});
        for (auto it = record.permissions.cbegin(); it != record.permissions.cend(); ++it)
            run(QStringLiteral("INSERT INTO node_permissions (nid, principal, bits) VALUES (?, ?, ?)"),
                {nid, nn(it.key()), static_cast<qint64>(it.value())});
        writeMarkers(nid, 0, record.locators);
        writeMarkers(nid, 1, record.restrictions);
        position = 0;
        for (const Dependency& dependency : record.dependencies)
            run(QStringLiteral(
                    "INSERT INTO node_dependencies (nid, position, moniker, usage, type) VALUES (?, ?, ?, ?, ?)"),
                {nid, position++, nn(dependency.moniker), nn(dependency.usage), dependency.type});
        position = 0;
        for (const Media& media : record.media)
            run(QStringLiteral("INSERT INTO node_media (nid, position, path, resolution) VALUES (?, ?, ?, ?)"),
                {nid, position++, nn(media.path), nn(media.resolution)});
    }

    void writeMarkers(const QVariant& nid, int kind, const QList<Marker>& markers)
    {
        qint64 position = 0;
        for (const Marker& marker : markers) {
            run(QStringLiteral("INSERT INTO node_markers (nid, kind, position, marker_id) VALUES (?, ?, ?, ?)"),
                {nid, kind, position, nn(marker.id)});
            qint64 at = 0;
            for (const auto& property : marker.properties)
                run(QStringLiteral("INSERT INTO marker_properties (nid, kind, marker_position, position, key, value)"
                                   " VALUES (?, ?, ?, ?, ?, ?)"),
                    {nid, kind, position, at++, nn(property.first), nn(property.second)});
            ++position;
        }
    }

    // Empties every table besides the nodes and the journal.
    void emptyTables()
    {
        for (const char* table : {"users", "property_keys", "resolutions", "workgroup_settings", "application_settings",
                                  "user_settings", "documents", "linked_projects"})
            // sql: constant, a table of the fixed list above.
            connection().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        connection().exec(QStringLiteral("DELETE FROM zel_meta WHERE key = 'server_name'"));
        mUsers.clear();
        mKeys.clear();
    }
    // The server's name and the keys' descriptions changed: the store reads
    // them again once they are committed (for the sessions opened after).
    void tablesReplaced()
    {
        if (mReloadAfterCommit)
            return;
        mReloadAfterCommit = true;
        SqlStore& store = mStore;
        this->onCommit([&store] { store.loadNameAndKeys(); });
    }

    void unlockWriters() noexcept
    {
        if (!mWriterLock)
            return;
        mWriterLock = false;
        try {
            connection().value(QStringLiteral("SELECT pg_advisory_unlock(?)"), {QVariant(WriterLockKey)});
        } catch (...) {
            // A lost connection has released its locks.
        }
    }

    bool mWriterLock;
    bool mReloadAfterCommit = false;
    std::vector<Change> mForeign; // other store objects' changes that go out before this one's
    int mSavepoints = 0;
    std::vector<Record*> mDirty; // records edited since the last flush, each once
    std::uint64_t mTicket = 0;
    bool mHasTicket = false;
};

void SqlStore::loadNameAndKeys()
{
    std::unique_ptr<ZelMemory::ReadTxn> base = beginRead();
    SqlReadTxn& txn = static_cast<SqlReadTxn&>(*base);
    Connection& connection = txn.connection();
    QString name = connection.value(QStringLiteral("SELECT value FROM zel_meta WHERE key = 'server_name'")).toString();
    if (name.isEmpty())
        name = mKind == Sqlite ? QStringLiteral("zel-sqlite") : QStringLiteral("zel-postgresql");
    QSqlQuery query = connection.exec(QStringLiteral("SELECT key FROM property_keys ORDER BY position"));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    connection.checkRows(query, QStringLiteral("property_keys"));
    Zel_PropertyKeyInfoList keys;
    for (const QString& keyName : names) {
        if (const KeyDesc* k = txn.key(keyName)) {
            keys.addIfKeyNotInList(Zel_PropertyKeyInfo(k->key, k->displayName, k->modifiable, k->available,
                                                       k->internalName, static_cast<Zel_PropertyKeyType>(k->type),
                                                       k->textSearchable, k->hasCustomValues));
        }
    }
    txn.commit();
    {
        std::lock_guard<std::mutex> lock(mNameMutex);
        mName = name;
    }
    propertyManager.reset(new Zel_MemoryPropertyManager(keys));
}

std::unique_ptr<ZelMemory::ReadTxn> SqlStore::beginRead()
{
    Connection& connection = acquire();
    try {
        connection.exec(mKind == Sqlite ? QStringLiteral("BEGIN")
                                        : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    } catch (...) {
        release(connection);
        throw;
    }
    return std::unique_ptr<ZelMemory::ReadTxn>(new SqlReadTxn(*this, connection));
}

std::unique_ptr<ZelMemory::WriteTxn> SqlStore::beginWrite()
{
    Connection& connection = acquire();
    bool locked = false;
    try {
        if (mKind == Sqlite) {
            beginSqliteWrite(connection);
        } else {
            connection.value(QStringLiteral("SELECT pg_advisory_lock(?)"), {QVariant(WriterLockKey)});
            locked = true;
            beginPostgresqlWrite(connection);
        }
    } catch (...) {
        if (locked) {
            try {
                connection.value(QStringLiteral("SELECT pg_advisory_unlock(?)"), {QVariant(WriterLockKey)});
            } catch (...) {
            }
        }
        release(connection);
        throw;
    }
    return std::unique_ptr<ZelMemory::WriteTxn>(new SqlWriteTxn(*this, connection, locked));
}

ZelMemory::OpenedStore openSqlStore(const StoreUrl& url)
{
    boost::shared_ptr<SqlStore> store;
    switch (url.type) {
    case StoreUrl::Sqlite: store.reset(new SqlStore(SqlStore::Sqlite, url.path, url)); break;
    case StoreUrl::Postgresql: store.reset(new SqlStore(SqlStore::Postgresql, QString(), url)); break;
    default: throw StoreError(StoreError::BadUrl, QStringLiteral("%1: not a SQL store's URL").arg(url.display));
    }
    try {
        store->open();
    } catch (const StoreError& e) {
        // Every refusal names the store: messages that do not name the file
        // or the URL themselves get the URL in front.
        const QString& named = url.type == StoreUrl::Sqlite ? url.path : url.display;
        if (e.message().contains(named))
            throw;
        throw StoreError(e.kind(), QStringLiteral("%1: %2").arg(url.display, e.message()), e.nativeCode());
    }
    ZelMemory::OpenedStore opened;
    opened.store = store;
    opened.serverName = store->displayName();
    opened.schemaVersion = SchemaVersion;
    return opened;
}

} // namespace ZelSql
