/// \file
/// ZelWait.h: submit a request and wait for its answers on the calling thread,
/// for scripts, tools and tests.
///
///     auto login = zel::submitAndWait<Zel_LoginCB>(engine, [&](const boost::shared_ptr<Zel_LoginCB>& cb) {
///         return session->makeLoginReqSP("editor", "editor", nullptr, cb);
///     });
///     if (!login.ok())
///         qWarning() << zel::describe(login);
///     auto children = zel::submitAndWait<Zel_ResultCB>(engine, [&](const boost::shared_ptr<Zel_ResultCB>& cb) {
///         return session->makeGetChildrenReqSP(session->getHomeMonikerSP(), cb);
///     });
///     for (const boost::shared_ptr<Zel_Node>& node : children.answers)
///         qDebug() << node->getName();
///
/// `submitAndWait<CB>`(engine, make, timeout) makes a collecting adapter of the
/// callback class CB (ZelCallback.h), asks make for the request built with it,
/// submits the request to the engine, and then delivers results on the calling
/// thread with the engine's own calls (WaitForResults, DeliverPending) until
/// the request has ended or the timeout has passed. The request has ended when
/// its callback heard finished(), or, for the classes without an end notice
/// (Zel_LoginCB, Zel_LoginBriefCB, Zel_RootNodeCB, Zel_StartupCB), its one
/// answer. The reply holds the success answers in delivery order and the
/// error records of the failures in delivery order.
///
/// Every handler runs on the calling thread, as with any call of
/// DeliverPending: the results of other requests pending on the same engine
/// are delivered too, to their own callbacks. Engine delivery belongs to one
/// thread at a time, so call this from the thread that delivers the engine's
/// results, never from inside a handler. After a timeout the request may still
/// answer later; its answers then go to the collecting adapter, which nobody
/// reads, and the returned reply stays as it was.
///
/// CB may be any callback class with a single success handler: the common
/// shape, the four classes without an end notice, Zel_CheckinCB, and the
/// classes with one handler more (which the collecting adapter ignores:
/// childrenCount, progress, conditionFailed). Zel_ChildrenCB, Zel_DeleteCB and
/// Zel_StatusNotificationCB have answers of several shapes: use their adapters
/// with the engine directly.
#ifndef ZEL_WAIT_H
#define ZEL_WAIT_H

#include "Orv_Engine.h"
#include "Orv_Request.h"
#include "Zel_Error.h"
#include "ZelCallback.h"

#include <QString>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <chrono>
#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

namespace zel {

/// How a wait ended.
enum class WaitStatus {
    Ended,       // the request delivered its last answer
    TimedOut,    // the timeout passed before it did
    NotSubmitted // make gave no request (the backend could not make it)
};

/// The outcome of `submitAndWait<CB>`.
template <class CB>
struct Reply
{
    typedef typename Callback<CB>::Answer Answer;

    WaitStatus status = WaitStatus::NotSubmitted;
    /// The success answers, in delivery order: the one argument of the success
    /// handler (a node, a text, ...), a std::tuple of its arguments when it has
    /// several, an empty std::tuple when it has none.
    std::vector<Answer> answers;
    /// The error records of the failures, in delivery order.
    std::vector<boost::shared_ptr<Zel_Error>> errors;

    /// The request ended and nothing failed.
    bool ok() const { return status == WaitStatus::Ended && errors.empty(); }
    bool timedOut() const { return status == WaitStatus::TimedOut; }
    /// The first failure's error record; empty when nothing failed.
    boost::shared_ptr<Zel_Error> error() const
    {
        return errors.empty() ? boost::shared_ptr<Zel_Error>() : errors.front();
    }
};

/// The longest wait of submitAndWait when no timeout is given.
constexpr std::chrono::milliseconds DefaultWaitTimeout{30000};

namespace detail {

template <class... Args>
boost::shared_ptr<Zel_Error> lastArgument(Args&&... args)
{
    return std::get<sizeof...(Args) - 1>(std::forward_as_tuple(std::forward<Args>(args)...));
}

template <class CB>
struct Collector
{
    Reply<CB> reply;
    bool ended = false;
};

} // namespace detail

/// Submits the request that make builds with a collecting callback and
/// delivers the engine's results on this thread until the request has ended
/// or the timeout has passed. make is called once, with a
/// `boost::shared_ptr<CB>`, and returns the request (any shared pointer that
/// converts to `boost::shared_ptr<Orv_Request>`, such as a factory's answer).
template <class CB, class Make>
Reply<CB> submitAndWait(Orv_Engine& engine, Make&& make, std::chrono::milliseconds timeout = DefaultWaitTimeout)
{
    typedef typename Callback<CB>::Answer Answer;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto collector = boost::make_shared<detail::Collector<CB>>();
    detail::Collector<CB>* state = collector.get();
    /// The adapter owns the collector: it outlives this call if the request
    /// answers after a timeout.
    boost::shared_ptr<CB> callback = Callback<CB>::collecting(
        [collector](auto&&... args) {
            collector->reply.answers.push_back(Answer(std::forward<decltype(args)>(args)...));
        },
        [collector](auto&&... args) {
            collector->reply.errors.push_back(detail::lastArgument(std::forward<decltype(args)>(args)...));
        },
        [collector] { collector->ended = true; });
    collector.reset();

    boost::shared_ptr<Orv_Request> request = std::forward<Make>(make)(callback);
    if (!request)
        return Reply<CB>();
    engine.Submit(request);
    request.reset();

    for (;;) {
        engine.DeliverPending();
        if (state->ended) {
            state->reply.status = WaitStatus::Ended;
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            state->reply.status = WaitStatus::TimedOut;
            break;
        }
        /// Rounded up, so that the last wait does not end just short of the deadline.
        engine.WaitForResults(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
    }
    return state->reply;
}

/// A line that says how the wait ended: "ended: 3 answers",
/// `"ended: 0 answers, 1 failure: <message> (code <code>)"`, "timed out after
/// 1 answer", "not submitted: no request was made".
template <class CB>
QString describe(const Reply<CB>& reply)
{
    const QString answers = QString::number(reply.answers.size())
        + (reply.answers.size() == 1 ? QStringLiteral(" answer") : QStringLiteral(" answers"));
    switch (reply.status) {
    case WaitStatus::NotSubmitted: return QStringLiteral("not submitted: no request was made");
    case WaitStatus::TimedOut: return QStringLiteral("timed out after ") + answers;
    case WaitStatus::Ended: break;
    }
    QString text = QStringLiteral("ended: ") + answers;
    if (!reply.errors.empty()) {
        const boost::shared_ptr<Zel_Error>& first = reply.errors.front();
        text += QStringLiteral(", %1 failure%2: ").arg(reply.errors.size()).arg(reply.errors.size() == 1 ? "" : "s");
        text += first ? QStringLiteral("%1 (code %2)").arg(first->getMsg()).arg(first->getCode())
                      : QStringLiteral("no error record");
    }
    return text;
}

} // namespace zel

#endif
