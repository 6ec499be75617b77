/// \class Zel_MemorySession
/// Zel_MemorySession: the session of the in-memory backend.
///
/// A complete Zel_Session over a Zel_MemoryTree: every request factory makes a
/// request whose work runs on the engine's worker threads against the tree, and
/// answers through the library's result classes (or this backend's own, for
/// the callbacks the library answers with none). Log in first (makeLoginReqSP);
/// every other request fails with NotLoggedIn until then.
///
///     Orv_Engine engine;
///     boost::shared_ptr<Zel_MemorySession> session(
///         new Zel_MemorySession(Zel_MemoryTree::sample(), &engine, "my-app"));
///     session->submitRequest(session->makeLoginReqSP("editor", "editor", nullptr, loginCB));
///     engine.DeliverAll();
///
/// Failures are data: each reaches the failure handler as a Zel_MemoryError
/// with a stable code (Zel_MemoryErrorCodes.h) and a message naming what
/// failed; a request that fails changes nothing in the tree. Changes to the
/// tree (made by this or any other session on the same tree) reach the folder
/// listeners registered with this session, in the order they were made:
/// created, copied, checked-in, moved-in nodes as child added, deleted and
/// moved-out nodes as child removed, renamed nodes and changes of properties,
/// reservations, locators and media as child updated. A session hears only of
/// changes under parents its logged-in user may read (judged when the change
/// is reported); before login it hears nothing.
///
/// The tree's property manager is registered (Zel_Property::setPropertyManagerSP)
/// for the session's life; while several sessions live, the newest one's is.
///
/// Connection loss: a session on a PostgreSQL store hears when the store's
/// link to the server drops (the server stops or restarts, the network goes:
/// a request finds its connection gone, or the store's listening connection
/// closes). The status callback hears disconnected() once, however many
/// requests fail; getConnectionStatus() reads false; every request is
/// answered with NotConnected until the link is back (a request that was
/// running when it dropped is answered NotConnected too, and says so when
/// its change may or may not be stored). The store reconnects by itself,
/// first after 50 ms, then doubling the wait up to every 2 seconds; once
/// back, connected() is heard once. Then the changes that other sessions and
/// processes committed while the link was down reach the folder listeners
/// as every change does, in commit order (the store reads them from its
/// change journal), and so do changes committed just before the loss that
/// could not be judged for the user while it lasted: none is skipped, and
/// the application need not refresh. Sessions on memory and SQLite stores
/// never lose their link. simulateConnectionLoss() and simulateReconnect()
/// play a dropped connection with the same notices; the connection is up
/// when neither a simulation nor the store's link holds it down.
///
/// Threads: requests may run concurrently on any number of workers; the tree
/// is guarded by one shared mutex, held by each request for its whole work, so
/// every request sees a consistent tree. The session's own operations may be
/// called from any thread. The base class's connection flag is a plain one:
/// the store's news changes it on the thread that delivers results, as its
/// notice is delivered (just before the status callback hears it);
/// simulateConnectionLoss and simulateReconnect change it at once on their
/// caller's thread. Read it on the thread that changes it; a session whose
/// store reports its link (PostgreSQL) is simulated on the thread that
/// delivers results only.
/// Name rules: asset names may not contain / \\ : * ? " < > |
/// and are at most 128 characters long. A derived session may change the
/// illegal characters (illegalAssetNameCharacters, illegalPropertyNameCharacters):
/// every request factory asks for them on its caller's thread, and requests
/// check names against the latest answer. The work never calls into the
/// session, so a session may go while its requests run (those that have not
/// passed their checks yet then fail with NotConnected).
#ifndef ZEL_MEMORYSESSION_H
#define ZEL_MEMORYSESSION_H

#include "zel_memory_export.h"
#include "Zel_Session.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <mutex>

class Orv_Engine;
class Zel_ConnectionListener;
class Zel_MemoryPropertyManager;
class Zel_MemoryTree;
class Zel_Store;

namespace ZelMemory {
class SessionObserver;
class SessionState;
} // namespace ZelMemory

class ZEL_MEMORY_EXPORT Zel_MemorySession : public Zel_Session
{
public:
    /// A session on the tree (the bundled sample when tree is empty) whose
    /// requests run on the engine. The session may outlive the engine: once
    /// the engine's destruction has begun, submitRequest() answers false (the
    /// request is not run and its callback hears nothing). Without an engine
    /// submitRequest() answers false and no events are sent.
    /// applicationName names the application's settings on the server.
    Zel_MemorySession(const boost::shared_ptr<Zel_MemoryTree>& tree, Orv_Engine* engine,
                      const QString& applicationName = QStringLiteral("zel"));
    /// A session on an opened store (Zel_Store::open; the bundled sample when
    /// store is empty), otherwise as above.
    Zel_MemorySession(const boost::shared_ptr<Zel_Store>& store, Orv_Engine* engine,
                      const QString& applicationName = QStringLiteral("zel"));
    /// A session on the store the URL names (Zel_Store.h lists the forms:
    /// memory:, memory:FILE.json, sqlite:PATH, postgresql://...); empty on
    /// failure, with *error (when given) naming what was wrong.
    static boost::shared_ptr<Zel_MemorySession> open(const QString& url, Orv_Engine* engine,
                                                     const QString& applicationName = QStringLiteral("zel"),
                                                     QString* error = nullptr);
    ~Zel_MemorySession() override;

    /// --- The connection and the session's state ---------------------------
    QString getServerName() const override;
    QString getServerVersion() const override;
    QString getWorkgroupName() const override;
    QString getUserName() const override;
    QString getApplicationName() const override;
    QString getSessionID() const override;
    bool isLoggedIn() const override;
    QDateTime getLoginTime() const override;
    void logout() override;
    MonikerSP getRootMonikerSP() const override;
    MonikerSP getHomeMonikerSP() const override;
    QString getPathSeparator() const override;
    bool isValidMoniker(const QString& moniker) const override;
    boost::shared_ptr<Orv_ResultQ> getResultQSP() const override;
    bool submitRequest(boost::shared_ptr<Orv_Request> request) override;
    void cancelAllRequests() override;
    bool supportsRequest(const QString& requestName) const override;
    QDateTime getServerTime() const override;
    bool isReadOnly() const override;
    int getMaxNameLength() const override;
    void setStatusNotificationCB(boost::shared_ptr<Zel_StatusNotificationCB> callback) override;
    boost::shared_ptr<Zel_StatusNotificationCB> getStatusNotificationCBSP() const override;

    // --- Request factories --------------------------------------------------
    // One factory per line of zel_requests.def.
#define ZEL_REQUEST(Stem, Base, Name, Params, ArgNames) \
    virtual boost::shared_ptr<Zel_##Stem##Req> make##Stem##ReqSP Params override;
#include "zel_requests.def"
#undef ZEL_REQUEST

    /// Asset names may not contain / \\\\ : * ? " < > |
    const QString illegalAssetNameCharacters() const override;

    void close() override;

    // --- The in-memory backend's own -----------------------------------------

    /// The tree this session works on; empty when its store is not kept in
    /// memory.
    boost::shared_ptr<Zel_MemoryTree> getTreeSP() const;
    /// The store this session works on.
    boost::shared_ptr<Zel_Store> getStoreSP() const;
    /// The connection drops: requests fail with NotConnected and the status
    /// callback hears disconnected(). Nothing happens when it is already down.
    void simulateConnectionLoss();
    /// The connection is back: requests run again and the status callback
    /// hears connected(). Nothing happens when it is up, nor, but for ending
    /// the simulation, while the store's link is down.
    void simulateReconnect();

    /// For testing how an application copes with a failing server: hook is
    /// called on the worker before the work of every request this session
    /// makes, with the request's class name ("Zel_GetNodeReq"), after the
    /// connection and login checks. An exception it throws is answered as any
    /// unforeseen exception of the server is: the callback hears failed()
    /// with Zel_MemoryErrorCodes::Internal (the message names the exception's
    /// text) and then finished(). An empty hook removes it. Thread-safe.
    void setFaultHook(std::function<void(const QString& requestName)> hook);

private:
    Zel_MemorySession(const Zel_MemorySession&) = delete;
    Zel_MemorySession& operator=(const Zel_MemorySession&) = delete;

    void init(const boost::shared_ptr<Zel_Store>& store, Orv_Engine* engine, const QString& applicationName);
    // The connection is down (down) or up again for a reason: simulated, or
    // the store's link. Reports a change of the two together once.
    void updateConnection(bool simulated, bool down);

    template <class Req, class Op>
    boost::shared_ptr<Req> make(const boost::shared_ptr<typename Op::Callback>& callback, typename Op::Args args);

    boost::shared_ptr<ZelMemory::SessionState> mState;
    boost::shared_ptr<ZelMemory::SessionObserver> mObserver;
    boost::shared_ptr<Zel_MemoryPropertyManager> mPropertyManager;
    mutable std::mutex mStatusMutex;
    boost::shared_ptr<Zel_StatusNotificationCB> mStatusCB;
    boost::shared_ptr<Zel_ConnectionListener> mConnectionListener;
};

#endif
