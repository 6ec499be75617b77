/*
 * Turns store failures and broken rules into Zel errors and holds the per-session state that
 * request operations share. SessionState guards login, name rules and tracked requests with
 * mutexes, and guards the fault hook with an atomic pointer plus a flag. SessionObserver receives
 * batches of tree changes from the store and filters each batch under one read transaction to the
 * changes whose parent the user may read. It forwards them to the node listener or the result
 * queue, and keeps batches while the store is unreachable. Work bundles a session, a transaction
 * and a user so that operations can look up nodes, check permissions, reservations and names, and
 * build snapshots. Every check reports by throwing Failure through fail.
 */
#include "session_p.h"

#include "Zel_MemoryNode.h"

#include "Zel_EventCB.h"
#include "Zel_EventChildUpdated.h"
#include "Zel_EventRes.h"
#include "Zel_MimeTypeSpec.h"
#include "Zel_NodeListener.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace ZelMemory {

namespace {

boost::shared_ptr<QString> shared(const QString& text)
{
    // Each call allocates a fresh copy, so every event owns its strings.
    return boost::shared_ptr<QString>(new QString(text));
}

// The session's rule for names, as Zel_Session::isValidName states it: at
// least one word character (a letter, a digit, a mark or the underscore) and
// none of the illegal characters.
bool followsNameRule(const QString& name, const QString& illegalCharacters)
{
    // The first loop stops at the first word character. Example: "__" passes this test, while " -
    // " fails it.
    bool hasWordCharacter = false;
    for (const QChar c : name) {
        if (c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_')) {
            hasWordCharacter = true;
            break;
        }
    }
    if (!hasWordCharacter)
        return false;
    // Each illegal character is searched across the whole name, so an empty set rejects nothing.
    for (const QChar c : illegalCharacters) {
        if (name.contains(c))
            return false;
    }
    return true;
}

} // namespace

void fail(Zel_MemoryErrorCodes::Code code, const QString& message)
{
    // Never returns: every rule check reports by throwing Failure wrapping the error.
    throw Failure{Zel_MemoryError::make(code, message)};
}

void requireStorable(const QString& text, const QString& what)
{
    // Example: a name holding NUL gives "The name contains the character U+0000 (NUL), which text
    // may not hold."
    const QString why = unstorableText(text);
    if (!why.isNull())
        fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("The %1 %2").arg(what, why));
}

boost::shared_ptr<Zel_Error> internalError(const char* what)
{
    // A null or empty what gives just "The server failed."
    QString message = QStringLiteral("The server failed");
    if (what && *what)
        message += QStringLiteral(": ") + QString::fromUtf8(what);
    return Zel_MemoryError::make(Zel_MemoryErrorCodes::Internal, message + QLatin1Char('.'));
}

boost::shared_ptr<Zel_Error> cancelledError()
{
    return Zel_MemoryError::make(Zel_MemoryErrorCodes::Cancelled,
                                 QStringLiteral("The request was cancelled before it ran."));
}

// Maps each store failure kind to the code clients see and appends what in the same shape as
// internalError. Conflict shares NotConnected with Unavailable. Other, and any value not listed,
// fall through to internalError with code Internal.
boost::shared_ptr<Zel_Error> storeFailureError(Store::FailureKind kind, const char* what)
{
    const QString detail = what && *what ? QStringLiteral(": ") + QString::fromUtf8(what) : QString();
    switch (kind) {
    case Store::FailureKind::Unavailable:
    case Store::FailureKind::Conflict: // still losing races after every retry
        return Zel_MemoryError::make(Zel_MemoryErrorCodes::NotConnected,
                                     QStringLiteral("The store cannot be reached or is busy") + detail
                                         + QLatin1Char('.'));
    case Store::FailureKind::OutcomeUnknown:
        return Zel_MemoryError::make(
            Zel_MemoryErrorCodes::NotConnected,
            QStringLiteral("The connection to the store was lost while committing; the change may or may not be stored")
                + detail + QLatin1Char('.'));
    case Store::FailureKind::NameTaken:
        return Zel_MemoryError::make(Zel_MemoryErrorCodes::NameExists,
                                     QStringLiteral("Another asset of the folder has that name") + detail
                                         + QLatin1Char('.'));
    case Store::FailureKind::Refused: // the database's own guard, past the rules' checks
        return Zel_MemoryError::make(Zel_MemoryErrorCodes::PermissionDenied,
                                     QStringLiteral("The store's server refused the change") + detail
                                         + QLatin1Char('.'));
    case Store::FailureKind::Other: break;
    }
    return internalError(what);
}

void runFaultHook(const SessionState& session, const char* operationName)
{
    const boost::shared_ptr<const FaultHook> hook = session.faultHook();
    // An absent pointer and an empty function both mean no hook.
    if (!hook || !*hook)
        return;
    // "GetNodeOp" answers the request class Zel_GetNodeReq.
    QString name = QString::fromLatin1(operationName);
    // Two characters are dropped, so operationName must end in a two-letter suffix such as "Op".
    name.chop(2);
    (*hook)(QStringLiteral("Zel_") + name + QStringLiteral("Req"));
}

Cancelable::~Cancelable() = default;

// --- StatusRelay ------------------------------------------------------------

void StatusRelay::setApply(std::function<void(bool connected)> apply)
{
    // mApply and mTarget share mMutex, so relay reads a consistent pair.
    std::lock_guard<std::mutex> lock(mMutex);
    mApply = std::move(apply);
}

void StatusRelay::setTarget(const boost::shared_ptr<Zel_StatusNotificationCB>& target)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mTarget = target;
}

// mApply runs under the lock, so it must not call setApply or setTarget, which would deadlock on
// the same std::mutex. The target is copied and called after unlocking, so its callback may
// replace the target. The copy keeps the old target alive for this call.
void StatusRelay::relay(bool connected)
{
    boost::shared_ptr<Zel_StatusNotificationCB> target;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mApply)
            mApply(connected);
        target = mTarget;
    }
    if (!target)
        return;
    if (connected)
        target->connected();
    else
        target->disconnected();
}

// --- SessionObserver --------------------------------------------------------

SessionObserver::SessionObserver(const boost::shared_ptr<Zel_EventCB>& hub,
                                 const boost::shared_ptr<Orv_ResultQ>& resultQ,
                                 const boost::shared_ptr<SessionState>& session)
    : mHub(hub)
    , mResultQ(resultQ)
    , mSession(session)
    , mNodeListener(new Zel_NodeListener(hub, resultQ))
{
}

SessionObserver::~SessionObserver() = default;

void SessionObserver::setConnectionHandler(std::function<void(bool connected)> handler)
{
    std::lock_guard<std::mutex> lock(mHandlerMutex);
    mConnectionHandler = std::move(handler);
}

bool SessionObserver::isUnreachable(const std::exception& failure) const
{
    // Only Unavailable and OutcomeUnknown count as unreachable. Conflict, NameTaken, Refused and
    // Other do not, so treeChanged rethrows them.
    const Store::FailureKind kind = mSession->store().failureKind(failure);
    return kind == Store::FailureKind::Unavailable || kind == Store::FailureKind::OutcomeUnknown;
}

void SessionObserver::treeChanged(const std::vector<Change>& changes)
{
    // mMutex serialises new batches with the flush on reconnection, so delivery order holds. Kept
    // batches always go out before the new one. If they still fail, the new batch is kept behind
    // them, even though passOn never ran on it.
    std::lock_guard<std::mutex> lock(mMutex);
    try {
        passOnKept();
        passOn(changes);
    } catch (const std::exception& failure) {
        // The store cannot be read now: this batch waits behind those kept
        // until it answers again. Any other failure: the store gives this
        // batch again.
        if (!isUnreachable(failure))
            throw;
        mKept.push_back(changes);
    }
}

// The handler runs under its own mutex rather than mMutex, so it never waits behind a slow batch.
// Reconnection is the other point where kept batches are flushed.
void SessionObserver::connectionChanged(bool connected)
{
    {
        std::lock_guard<std::mutex> handlerLock(mHandlerMutex);
        if (mConnectionHandler)
            mConnectionHandler(connected);
    }
    if (!connected)
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    try {
        passOnKept();
    } catch (const std::exception&) {
        // Still unreachable (lost again at once), or any other failure: what
        // was not passed on stays kept for the next batch or reconnection.
    }
}

void SessionObserver::passOnKept()
{
    // A batch is popped only after passOn returns, so a failing batch stays at the front and is
    // retried first next time.
    while (!mKept.empty()) {
        passOn(mKept.front());
        mKept.pop_front();
    }
}

void SessionObserver::passOn(const std::vector<Change>& changes)
{
    // Which changes the user may hear of: decided under one read transaction
    // for the whole batch, which ends before the hub is called (the store is
    // never held while waiting for the hub's lock).
    const QString user = mSession->user();
    // Without a logged-in user the batch is dropped, not kept.
    if (user.isEmpty())
        return;
    std::vector<const Change*> readable;
    readable.reserve(changes.size());
    {
        const std::unique_ptr<ReadTxn> txn = mSession->store().beginRead();
        const User* account = txn->user(user);
        // An account missing from the store also drops the batch.
        if (!account)
            return;
        const bool admin = account->admin;
        const QString* lastParent = nullptr;
        bool lastReadable = false;
        for (const Change& change : changes) {
            // Consecutive changes under the same parent reuse the last decision. Example: 100
            // additions to one folder cost one lookup and one permission walk. lastParent points
            // into changes, which outlives the loop.
            if (!lastParent || *lastParent != change.parentMoniker) {
                const Node* parent = txn->nodeByMoniker(change.parentMoniker);
                // A parent the store no longer holds is visible only to admins.
                lastReadable = parent ? (permissionsOf(*txn, user, *parent) & PermRead) != 0 : admin;
                lastParent = &change.parentMoniker;
            }
            if (lastReadable)
                readable.push_back(&change);
        }
        // Ends the read before any hub call, as the comment above requires.
        txn->commit();
    }
    for (const Change* readableChange : readable) {
        const Change& change = *readableChange;
        const boost::shared_ptr<QString> parent = shared(change.parentMoniker);
        const boost::shared_ptr<QString> child = shared(change.childMoniker);
        switch (change.kind) {
        case Change::Added: mNodeListener->NodeAdded(parent, child); break;
        case Change::Removed: mNodeListener->NodeRemoved(parent, child); break;
        case Change::Updated:
            // The node listener has no report for an updated child; the same
            // rule by hand: an event only when someone listens for the parent.
            if (mHub && mResultQ && mHub->hasRegisteredListener(parent)) {
                boost::shared_ptr<Zel_Event> event(new Zel_EventChildUpdated(parent, child));
                mResultQ->Push(boost::shared_ptr<Orv_Result>(new Zel_EventRes(mHub, event)));
            }
            break;
        }
    }
}

// --- SessionState -------------------------------------------------------------

QString SessionState::user() const
{
    // Returns a copy taken under the lock.
    std::lock_guard<std::mutex> lock(mMutex);
    return mUser;
}

void SessionState::setLogin(const QString& user, const QString& sessionID, const QDateTime& time)
{
    // The three login fields change together under one lock, so a concurrent clearLogin cannot
    // leave them mixed.
    std::lock_guard<std::mutex> lock(mMutex);
    mUser = user;
    mSessionID = sessionID;
    mLoginTime = time;
}

void SessionState::clearLogin()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mUser.clear();
    mSessionID.clear();
    mLoginTime = QDateTime();
}

QString SessionState::sessionID() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSessionID;
}

QDateTime SessionState::loginTime() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLoginTime;
}

void SessionState::setNameRules(const QString& illegalAssetCharacters, const QString& illegalPropertyCharacters)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mIllegalAssetCharacters = illegalAssetCharacters;
    mIllegalPropertyCharacters = illegalPropertyCharacters;
}

void SessionState::requireOpen() const
{
    // closed is atomic and is read without taking mMutex.
    if (closed.load())
        fail(Zel_MemoryErrorCodes::NotConnected, QStringLiteral("The session is closed."));
}

bool SessionState::isValidAssetName(const QString& name) const
{
    requireOpen();
    // Not locking here matters: illegalAssetCharacters takes mMutex itself, and std::mutex is not
    // recursive.
    return followsNameRule(name, illegalAssetCharacters());
}

bool SessionState::isValidPropertyName(const QString& name) const
{
    requireOpen();
    // The characters are copied under the lock and checked after it is released.
    QString illegal;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        illegal = mIllegalPropertyCharacters;
    }
    return followsNameRule(name, illegal);
}

QString SessionState::illegalAssetCharacters() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mIllegalAssetCharacters;
}

boost::shared_ptr<const FaultHook> SessionState::faultHook() const
{
    // Sessions that never had a hook (all but tests') skip the atomic load,
    // which takes a spin lock that every worker would share.
    if (!mHadFaultHook.load(std::memory_order_acquire))
        return boost::shared_ptr<const FaultHook>();
    // The flag only skips the load while no hook was ever set.
    return boost::atomic_load(&mFaultHook);
}

void SessionState::setFaultHook(const boost::shared_ptr<const FaultHook>& hook)
{
    boost::atomic_store(&mFaultHook, hook);
    // The flag is set only after the store and never reset. Clearing the hook later keeps the
    // atomic path in use, and faultHook then returns the empty pointer.
    if (hook)
        mHadFaultHook.store(true, std::memory_order_release);
}

// Requests are held weakly, so tracking never keeps one alive. Expired entries are swept only when
// the size reaches mSweepAt, and the next threshold is twice the survivors but at least
// MinSweepSize. Example: if 40 survive and MinSweepSize is smaller, the next sweep happens at 80.
void SessionState::track(const boost::shared_ptr<Cancelable>& request)
{
    std::lock_guard<std::mutex> lock(mRequestsMutex);
    if (mRequests.size() >= mSweepAt) {
        mRequests.erase(std::remove_if(mRequests.begin(), mRequests.end(),
                                       [](const boost::weak_ptr<Cancelable>& weak) { return weak.expired(); }),
                        mRequests.end());
        // Twice what is left: a sweep costs at most as many steps as there
        // were requests made since the last one.
        mSweepAt = std::max(MinSweepSize, 2 * mRequests.size());
    }
    mRequests.push_back(request);
}

// Live requests are gathered under the lock and cancelled after it is released, so a cancel that
// calls track does not deadlock. The list is cleared, so later requests are unaffected.
void SessionState::cancelAll()
{
    std::vector<boost::shared_ptr<Cancelable>> live;
    {
        std::lock_guard<std::mutex> lock(mRequestsMutex);
        for (const boost::weak_ptr<Cancelable>& weak : mRequests) {
            if (boost::shared_ptr<Cancelable> request = weak.lock())
                live.push_back(request);
        }
        mRequests.clear();
    }
    for (const boost::shared_ptr<Cancelable>& request : live)
        request->cancel();
}

// --- Work -----------------------------------------------------------------------

QString checkSession(const SessionState& session, bool needsLogin)
{
    // The checks run in order: closed, then connection, then login. A closed session therefore
    // reports closed even while disconnected. The returned user is empty when needsLogin is false
    // and nobody is logged in.
    if (session.closed.load())
        fail(Zel_MemoryErrorCodes::NotConnected, QStringLiteral("The session is closed."));
    if (!session.connected.load())
        fail(Zel_MemoryErrorCodes::NotConnected,
             QStringLiteral("The connection to the server is lost; the request was not carried out."));
    QString user = session.user();
    if (needsLogin && user.isEmpty())
        fail(Zel_MemoryErrorCodes::NotLoggedIn, QStringLiteral("Log in first: the request needs a user."));
    return user;
}

Work::Work(SessionState& s, ReadTxn& t, const QString& u)
    : session(s)
    , txn(t)
    , user(u)
{
}

// The same transaction serves as txn for the read checks and as write for changes.
WriteWork::WriteWork(SessionState& s, WriteTxn& t, const QString& u)
    : Work(s, t, u)
    , write(t)
{
}

QString Work::describe(const Node& n) const
{
    // Example: a node named Clips with moniker m42 gives "\"Clips\" (m42)".
    return QStringLiteral("\"%1\" (%2)").arg(n.name, n.moniker);
}

// A null or empty moniker is an argument error. An unstorable moniker becomes UnknownMoniker, as
// does one no node has. A node that exists but cannot be read reports PermissionDenied through
// require.
const Node& Work::node(const boost::shared_ptr<QString>& moniker)
{
    if (!moniker || moniker->isEmpty())
        fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("No moniker was given."));
    // A moniker no store could hold names no node (and is not looked up: a
    // SQL store could not even ask for it).
    const Node* found = unstorableText(*moniker).isNull() ? txn.nodeByMoniker(*moniker) : nullptr;
    if (!found)
        fail(Zel_MemoryErrorCodes::UnknownMoniker, QStringLiteral("No node has the moniker \"%1\".").arg(*moniker));
    require(*found, PermRead, QStringLiteral("read"));
    return *found;
}

const Node& Work::nodeAtPath(const QStringList& names, bool rooted)
{
    // An empty list yields the root. Error messages show the path as "/A/B".
    Q_UNUSED(rooted); // paths are always taken from the root
    const Node* found = ZelMemory::nodeAtPath(txn, names);
    if (!found)
        fail(Zel_MemoryErrorCodes::UnknownMoniker,
             QStringLiteral("No node is at the path \"%1\".").arg(QLatin1Char('/') + names.join(QLatin1Char('/'))));
    require(*found, PermRead, QStringLiteral("read"));
    return *found;
}

const Node& Work::nodeOfMob(const QString& mobID)
{
    if (mobID.isEmpty())
        fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("No media object ID was given."));
    // As in node, an unstorable ID is reported as not found without a lookup.
    const Node* found = unstorableText(mobID).isNull() ? txn.nodeByMobId(mobID) : nullptr;
    if (!found)
        fail(Zel_MemoryErrorCodes::NotFound, QStringLiteral("No media object has the ID \"%1\".").arg(mobID));
    require(*found, PermRead, QStringLiteral("read"));
    return *found;
}

std::uint32_t Work::permissions(const Node& n)
{
    return permissionsOf(txn, user, n);
}

void Work::require(const Node& n, std::uint32_t permission, const QString& action)
{
    // Every bit asked for must be present. The message lists all requested bits, not only the
    // missing ones, and says "All" for AllPermissions.
    if ((permissions(n) & permission) == permission)
        return;
    QStringList names = permissionNames(permission);
    fail(Zel_MemoryErrorCodes::PermissionDenied,
         QStringLiteral("User \"%1\" may not %2 %3 (missing permission: %4).")
             .arg(user, action, describe(n), names.join(QStringLiteral(", "))));
}

void Work::requireNotReservedByOther(const Node& n, const QString& action, bool below)
{
    const Node* reserved = reservedByOther(txn, n, user, below);
    if (!reserved)
        return;
    // The message differs for the node itself and for a descendant found with below set.
    if (reserved->id == n.id)
        fail(Zel_MemoryErrorCodes::ReservedByOtherUser,
             QStringLiteral("Cannot %1 %2: it is reserved by \"%3\".")
                 .arg(action, describe(n), reserved->reservation.user));
    fail(Zel_MemoryErrorCodes::ReservedByOtherUser,
         QStringLiteral("Cannot %1 %2: %3 below it is reserved by \"%4\".")
             .arg(action, describe(n), describe(*reserved), reserved->reservation.user));
}

void Work::requireFolder(const Node& n)
{
    if (!Zel_MimeTypeSpec(Zel_MimeTypes_Containers).isType(n.mimeType))
        fail(Zel_MemoryErrorCodes::NotAFolder,
             QStringLiteral("%1 is a %2, not a folder.").arg(describe(n), n.mimeType));
}

void Work::requireMedia(const Node& n)
{
    if (!Zel_MimeTypeSpec(Zel_MimeTypes_Media).isType(n.mimeType))
        fail(Zel_MemoryErrorCodes::NotMedia,
             QStringLiteral("%1 is a %2, not a media asset.").arg(describe(n), n.mimeType));
}

void Work::requireAssetName(const QString& name)
{
    // Order matters: storability first, then length in UTF-16 units, then the session's rule. The
    // length message quotes only the first 20 characters.
    requireStorable(name, QStringLiteral("name"));
    if (name.size() > MaxNameLength)
        fail(Zel_MemoryErrorCodes::InvalidName,
             QStringLiteral("The name \"%1...\" is longer than %2 characters.").arg(name.left(20)).arg(MaxNameLength));
    if (!session.isValidAssetName(name))
        fail(Zel_MemoryErrorCodes::InvalidName,
             QStringLiteral("The session rejects the name \"%1\": it needs a letter, digit or underscore and none of "
                            "the characters %2.")
                 .arg(name, session.illegalAssetCharacters()));
}

void Work::requireFreeName(const Node& parent, const QString& name, const Node* except)
{
    // except lets a rename keep its own name: a match carrying except's id is not a clash.
    const Node* existing = txn.childNamed(parent, name);
    if (existing && (!except || existing->id != except->id))
        fail(Zel_MemoryErrorCodes::NameExists,
             QStringLiteral("%1 already holds a node named \"%2\".").arg(describe(parent), name));
}

boost::shared_ptr<Zel_Node> Work::snapshot(const Node& n)
{
    return snapshotOf(txn, n, user, session.storeRef);
}

boost::shared_ptr<Zel_Node> Work::snapshot(const Node& n, const SnapshotContext& context)
{
    return snapshotOf(txn, n, context, session.storeRef);
}

// Computes once what every child snapshot needs from the parent: its path with room spare slots,
// whether it or any ancestor is a synced project, and the parent's resolved permissions. A null
// parent, the root's case, leaves the path empty and permissions at their default.
SnapshotContext childContext(ReadTxn& txn, const Node* parent, const QString& user, int room)
{
    SnapshotContext context;
    context.parent = parent;
    context.account = txn.user(user);
    if (!parent)
        return context;
    context.path = pathOf(txn, *parent, room);
    // The walk stops at the first synced project found.
    for (const Node* p = parent; p && !context.syncedProject; p = parentOf(txn, *p))
        context.syncedProject = isSyncedProject(*p);
    context.permissions = permissionsOf(txn, user, *parent);
    return context;
}

namespace {

// The snapshot of n in its parent's context; path is the parent's path,
// which becomes the node's own. A list that holds the only reference and has
// room takes the node's name without being copied.
boost::shared_ptr<Zel_Node> makeSnapshot(ReadTxn& txn, const Node& n, const SnapshotContext& context, QStringList path,
                                         const boost::shared_ptr<Store>& owner)
{
    Zel_MemoryNode::Snapshot s;
    s.moniker = n.moniker;
    s.masterMoniker = n.masterMoniker;
    s.nodeID = n.id;
    // Only non-root nodes get a parent id and a path. The root's path stays empty.
    if (context.parent) {
        s.parentNodeID = context.parent->id;
        s.path = std::move(path); // the root's own path is empty
        s.path.append(n.name);
    }
    s.childrenCount = static_cast<unsigned long>(txn.childCount(n));
    s.name = n.name;
    s.mimeType = n.mimeType;
    s.mobID = n.mobId;
    if (isReserved(txn, n.reservation)) { // an expired reservation holds nothing
        s.reservedBy = n.reservation.user;
        s.reservedSince = n.reservation.since;
        s.reservedUntil = n.reservation.until;
    }
    s.syncedProject = context.syncedProject || isSyncedProject(n);
    s.userPlaced = n.userPlaced;
    // A container is a drop target when the user may add files or folders to it. permissionsBelow
    // takes one step from the parent's permissions, so no walk to the root is needed.
    s.dropTarget = Zel_MimeTypeSpec(Zel_MimeTypes_Containers).isType(n.mimeType)
        && (permissionsBelow(context.account, n, context.permissions) & (PermAddFiles | PermAddFolders)) != 0;
    s.storedProperties = n.properties; // shared, not copied
    return boost::make_shared<Zel_MemoryNode>(std::move(s), owner);
}

} // namespace

boost::shared_ptr<Zel_Node> snapshotOf(ReadTxn& txn, const Node& n, const QString& user,
                                       const boost::shared_ptr<Store>& owner)
{
    // room 1 leaves space for the node's own name. The path is moved out so that makeSnapshot
    // receives the only reference and can append without copying.
    SnapshotContext context = childContext(txn, parentOf(txn, n), user, 1);
    QStringList path = std::move(context.path);
    return makeSnapshot(txn, n, context, std::move(path), owner);
}

boost::shared_ptr<Zel_Node> snapshotOf(ReadTxn& txn, const Node& n, const SnapshotContext& context,
                                       const boost::shared_ptr<Store>& owner)
{
    // Passing context.path by value leaves the shared context intact for the siblings that reuse
    // it.
    return makeSnapshot(txn, n, context, context.path, owner);
}

} // namespace ZelMemory
