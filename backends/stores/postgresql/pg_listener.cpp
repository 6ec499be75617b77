#include "pg_listener_p.h"

#include "pg_connection_p.h"
#include "sql_error_p.h"

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ZelSql {

namespace {

// How long one connection attempt may take before it counts as failed.
const int ConnectTimeoutMs = 10000;

// Parameters that make a dead TCP peer show up as a lost connection within
// seconds rather than hours; a URL that sets them keeps its own.
const char* const KeepaliveDefaults[][2]
    = {{"keepalives", "1"}, {"keepalives_idle", "5"}, {"keepalives_interval", "2"}, {"keepalives_count", "3"}};

// The server's notices (such as the reason it gives when it ends the
// connection) are the owner's business through lost(), not stderr's.
void ignoreNotice(void*, const char*) { }

QString libpqError(PGconn* connection)
{
    return connection ? QString::fromUtf8(PQerrorMessage(connection)).trimmed() : QStringLiteral("out of memory");
}

} // namespace

struct PgListener::Private
{
    LibpqParameters libpqParameters;
    QList<QPair<QString, QString>> parameters;
    QByteArray channel;
    Handlers handlers;
    Backoff backoff;
    PGconn* connection = nullptr;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::thread thread;

    // Set before the wake pipe is written: stop() and reconnect().
    std::atomic<bool> stopping{false};
    std::atomic<bool> reconnectAsked{false};
    std::atomic<bool> running{false}; // between start() and stop(): reconnect() may write the pipe
    bool retired = false;             // stopped from its own thread: the thread owns this now

    ~Private() { closeAll(); }

    void closeAll()
    {
        if (connection)
            drop();
        if (wakeRead >= 0)
            close(wakeRead);
        if (wakeWrite >= 0)
            close(wakeWrite);
        wakeRead = wakeWrite = -1;
    }

    enum Outcome { Connected, Failed, Woken };
    enum Wake { Stopping = -1, ReconnectAsked = -2 };

    void drainWakePipe()
    {
        char bytes[64];
        while (read(wakeRead, bytes, sizeof bytes) > 0) { }
    }

    // Waits until fd is ready for events, at most timeoutMs (-1: no limit).
    // Answers the fd's revents, 0 on timeout, Stopping when stop() was
    // called and, when reconnectWakes, ReconnectAsked after reconnect();
    // otherwise a reconnect() leaves the wait going on.
    int wait(int fd, short events, int timeoutMs, bool reconnectWakes)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int leftMs = -1;
            if (timeoutMs >= 0) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                leftMs = std::max(0, static_cast<int>(left.count()));
            }
            pollfd fds[2] = {{wakeRead, POLLIN, 0}, {fd, events, 0}};
            const int ready = poll(fds, fd >= 0 ? 2 : 1, leftMs);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return 0;
            if (fds[0].revents) {
                drainWakePipe();
                if (stopping.load())
                    return Stopping;
                if (reconnectWakes && reconnectAsked.exchange(false))
                    return ReconnectAsked;
                if (!(fd >= 0 && fds[1].revents))
                    continue;
            }
            return fds[1].revents;
        }
    }

    // Connects and LISTENs; reason holds libpq's message on failure.
    Outcome connect(QString& reason)
    {
        PGconn* attempt = PQconnectStartParams(libpqParameters.keys().data(), libpqParameters.values().data(), 0);
        if (!attempt || PQstatus(attempt) == CONNECTION_BAD) {
            reason = libpqError(attempt);
            PQfinish(attempt);
            return Failed;
        }
        PQsetNoticeProcessor(attempt, ignoreNotice, nullptr);
        PostgresPollingStatusType status = PGRES_POLLING_WRITING;
        while (status != PGRES_POLLING_OK) {
            if (status == PGRES_POLLING_FAILED) {
                reason = libpqError(attempt);
                PQfinish(attempt);
                return Failed;
            }
            const int ready
                = wait(PQsocket(attempt), status == PGRES_POLLING_READING ? POLLIN : POLLOUT, ConnectTimeoutMs, false);
            if (ready < 0) {
                PQfinish(attempt);
                return Woken;
            }
            if (ready == 0) {
                reason = QStringLiteral("timeout expired after %1 ms").arg(ConnectTimeoutMs);
                PQfinish(attempt);
                return Failed;
            }
            status = PQconnectPoll(attempt);
        }
        char* identifier = PQescapeIdentifier(attempt, channel.constData(), size_t(channel.size()));
        if (!identifier) {
            reason = libpqError(attempt);
            PQfinish(attempt);
            return Failed;
        }
        // sql: escaped, LISTEN takes no parameters; the channel went through PQescapeIdentifier.
        const QByteArray listen = QByteArray("LISTEN ") + static_cast<const char*>(identifier);
        PQfreemem(identifier);
        PGresult* result = PQexec(attempt, listen.constData());
        const bool listening = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (!listening) {
            reason = libpqError(attempt);
            PQfinish(attempt);
            return Failed;
        }
        PQsetnonblocking(attempt, 1);
        connection = attempt;
        return Connected;
    }

    // No handler is called once stop() has been asked for: a handler may
    // have destroyed the owner, whose handlers would then reach a dead object.
    void deliverNotifications()
    {
        while (!stopping.load()) {
            PGnotify* notification = PQnotifies(connection);
            if (!notification)
                return;
            const QByteArray payload(notification->extra);
            const int sender = notification->be_pid;
            PQfreemem(notification);
            if (handlers.notified)
                handlers.notified(payload, sender);
        }
    }

    void drop()
    {
        PQfinish(connection);
        connection = nullptr;
    }

    void run()
    {
        int retryMs = backoff.firstRetryMs;
        for (;;) {
            if (connection) {
                const int ready = wait(PQsocket(connection), POLLIN, -1, true);
                if (ready == Stopping)
                    return;
                const bool asked = ready == ReconnectAsked;
                if (asked || !PQconsumeInput(connection) || PQstatus(connection) == CONNECTION_BAD) {
                    const QString reason
                        = asked ? QStringLiteral("the server's link was lost") : libpqError(connection);
                    drop();
                    retryMs = backoff.firstRetryMs;
                    if (handlers.lost && !stopping.load())
                        handlers.lost(reason);
                    continue;
                }
                deliverNotifications();
            } else {
                if (wait(-1, 0, retryMs, false) == Stopping)
                    return;
                // Losses reported while away are answered by this attempt.
                reconnectAsked = false;
                QString reason;
                const Outcome outcome = connect(reason);
                if (outcome == Woken)
                    return;
                if (outcome == Failed) {
                    retryMs = std::min(retryMs * 2, backoff.maxRetryMs);
                    continue;
                }
                retryMs = backoff.firstRetryMs;
                if (handlers.regained && !stopping.load())
                    handlers.regained();
                deliverNotifications();
            }
        }
    }
};

PgListener::PgListener(const QList<QPair<QString, QString>>& parameters, const QByteArray& channel, Handlers handlers,
                       Backoff backoff)
    : d(std::make_shared<Private>())
{
    d->parameters = parameters;
    d->channel = channel;
    d->handlers = std::move(handlers);
    d->backoff = backoff;
    for (const auto& parameter : parameters)
        d->libpqParameters.add(parameter.first.toUtf8(), parameter.second.toUtf8());
    for (const auto& keepalive : KeepaliveDefaults) {
        if (!d->libpqParameters.has(keepalive[0]))
            d->libpqParameters.add(keepalive[0], keepalive[1]);
    }
}

PgListener::~PgListener()
{
    stop();
}

void PgListener::start()
{
    if (d->thread.joinable())
        return;
    if (d->retired)
        throw StoreError(StoreError::Internal,
                         QStringLiteral("PostgreSQL listener: stopped from its own thread, it cannot start again"));
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw StoreError(StoreError::Internal, QStringLiteral("PostgreSQL listener: cannot make a wake-up pipe"));
    d->wakeRead = pipeEnds[0];
    d->wakeWrite = pipeEnds[1];
    QString reason;
    if (d->connect(reason) != Private::Connected) {
        close(d->wakeRead);
        close(d->wakeWrite);
        d->wakeRead = d->wakeWrite = -1;
        throw postgresqlConnectError(d->parameters, reason);
    }
    d->stopping = false;
    d->running = true;
    // The thread shares the state: stopped from a handler, it outlives this.
    d->thread = std::thread([state = d] { state->run(); });
}

void PgListener::reconnect()
{
    if (!d->running.load())
        return;
    d->reconnectAsked = true;
    const char byte = 0;
    while (write(d->wakeWrite, &byte, 1) < 0 && errno == EINTR) { }
}

void PgListener::stop()
{
    if (!d->thread.joinable())
        return;
    d->running = false;
    d->stopping = true;
    const char byte = 0;
    while (write(d->wakeWrite, &byte, 1) < 0 && errno == EINTR) { }
    if (d->thread.get_id() == std::this_thread::get_id()) {
        // Called from a handler (its owner destroyed there): the thread
        // cannot wait for itself. It calls no handler from here on, ends at
        // its next wait and closes what it holds with the shared state.
        d->retired = true;
        d->thread.detach();
        return;
    }
    d->thread.join();
    d->closeAll();
}

} // namespace ZelSql
