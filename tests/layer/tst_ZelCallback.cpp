// The callback adapters: each handler reaches exactly the callable given for
// it, with its arguments, in the order the engine delivers the answers;
// handlers left out do nothing.
#include "zel/ZelCallback.h"

#include "Orv_Engine.h"
#include "Orv_ResultQ.h"
#include "Zel_CheckinRes.h"
#include "Zel_ChildrenRes.h"
#include "Zel_DeleteRes.h"
#include "Zel_Error.h"
#include "Zel_GetNodeRes.h"
#include "Zel_MobDesc.h"
#include "Zel_MobID.h"
#include "Zel_Node.h"
#include "Zel_StartupRes.h"
#include "Zel_StatusNotificationRes.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// Each handler call appends one line, so the whole log records both what was called and in what
// order.
typedef std::vector<std::string> Log;
using NodeSP = boost::shared_ptr<Zel_Node>;
using ErrorSP = boost::shared_ptr<Zel_Error>;
using TextSP = boost::shared_ptr<QString>;

// An argument as the log shows it; "<none>" for an empty pointer.
template <class T>
std::string show(const T& v)
{
    // The two constexpr branches come first because numbers and QString cannot be tested with !v;
    // every other type reaching this point is a shared pointer. For example, an error with message
    // "denied" and code 1003 shows as "denied/1003".
    if constexpr (std::is_arithmetic<T>::value)
        return std::to_string(v);
    else if constexpr (std::is_same<T, QString>::value)
        return v.toStdString();
    else if (!v)
        return "<none>";
    else if constexpr (std::is_same<T, ErrorSP>::value)
        return show(v->getMsg()) + "/" + std::to_string(v->getCode());
    else if constexpr (std::is_same<T, NodeSP>::value)
        return show(v->getNodeID());
    else if constexpr (std::is_same<T, TextSP>::value)
        return show(*v);
    else if constexpr (std::is_same<T, boost::shared_ptr<Zel_MobID>>::value)
        return show(v->toZelString());
    else
        return show(v->getMobID()); // a Zel_MobDesc
}

// The log in one line, "|" between entries.
std::string lines(const Log& log)
{
    // Joins entries so that one string comparison checks both content and order, e.g. {"started",
    // "connected"} becomes "started|connected".
    std::string joined;
    for (const std::string& line : log)
        joined += (joined.empty() ? "" : "|") + line;
    return joined;
}

// A callable for any handler: logs its name and its arguments.
auto say(Log& log, const char* name)
{
    // Generic and variadic, so the same callable fits any handler signature. It captures the log
    // by reference, so the log must outlive every callback built from it. For example, say(log,
    // "pair") called with nodes b and c logs "pair b c".
    return [&log, name](const auto&... args) {
        std::string line = name;
        ((line += " " + show(args)), ...);
        log.push_back(line);
    };
}

NodeSP node(const char* nodeID)
{
    return boost::make_shared<Zel_Node>(QString::fromLatin1(nodeID));
}
ErrorSP ok()
{
    // A default-constructed error counts as no error: the answers set with it reach the success
    // handlers.
    return boost::make_shared<Zel_Error>();
}
ErrorSP failure(int code, const char* message)
{
    return boost::make_shared<Zel_Error>(code, QString::fromLatin1(message));
}
TextSP text(const char* value)
{
    return boost::make_shared<QString>(QString::fromLatin1(value));
}

// Delivers the results the way the engine does: pushed onto its queue,
// delivered by DeliverPending on this thread, each to its end.
void deliver(const std::vector<boost::shared_ptr<Orv_Result>>& results)
{
    // The engine is local, so each call starts with an empty queue.
    Orv_Engine engine(1);
    // Push order is delivery order, which is why the expected logs follow the order of the vector
    // passed in.
    for (const boost::shared_ptr<Orv_Result>& result : results)
        engine.getResultQ()->Push(result);
    // Delivers synchronously on the test thread, so the log is complete by the time this returns.
    engine.DeliverPending();
}

} // namespace

TEST(ZelCallback, DeliversAnswersInEngineOrderThenFinishes)
{
    Log log;
    // The three callables are passed as success, failure and end handlers, in that order.
    auto callback = zel::callback<Zel_ResultCB>(say(log, "succeeded"), say(log, "failed"), say(log, "finished"));
    // A request answering with two results: the first not final, the second final.
    auto first = boost::make_shared<Zel_GetNodeRes>(callback, false);
    first->setResult(node("n1"), ok());
    first->setResult(NodeSP(), failure(1001, "No node has the moniker \"x\"."));
    auto last = boost::make_shared<Zel_GetNodeRes>(callback, true);
    last->setResult(node("n2"), ok());
    last->setResult(node("n3"), ok());
    // Only finished given: the answers before it reach nothing, the end notice its callable.
    auto onlyEnd = zel::callback<Zel_ResultCB>(nullptr, nullptr, say(log, "only finished"));
    auto other = boost::make_shared<Zel_GetNodeRes>(onlyEnd, true);
    other->setResult(node("n4"), ok());
    other->setResult(node("n5"), failure(1, "x"));

    deliver({first, last, other});

    EXPECT_EQ(lines(log),
              "succeeded n1|failed No node has the moniker \"x\"./1001|succeeded n2|succeeded n3|finished|"
              "only finished");
}

TEST(ZelCallback, HandWrittenAdaptersReachTheirOwnCallablesInStoredOrder)
{
    Log log;
    // Children callbacks have two success forms, node plus flag and node pair, and each reaches
    // its own callable.
    auto children
        = zel::callback<Zel_ChildrenCB>(say(log, "flag"), say(log, "pair"), say(log, "failed"), say(log, "finished"));
    auto listed = boost::make_shared<Zel_ChildrenRes>(children, true);
    // Only one flag reaches the handler, logged as "1" because show() prints a bool through
    // std::to_string.
    listed->setResult(node("a"), false, true, ok());
    listed->setResult(node("b"), node("c"), ok());
    listed->setResult(node("d"), node("e"), failure(1003, "denied"));

    // The third callable, "done", is the end notice; each success line shows the mob ID, the node
    // and the text.
    auto checkin = zel::callback<Zel_CheckinCB>(say(log, "checked in"), say(log, "not checked in"), say(log, "done"));
    auto checked = boost::make_shared<Zel_CheckinRes>(checkin, true);
    const auto desc
        = [](const char* v) { return boost::make_shared<Zel_MobDesc>(QString::fromLatin1(v), QString(), QString()); };
    checked->addItem(desc("M1"), node("n1"), text("in"), ok());
    checked->addItem(desc("M2"), node("n2"), TextSP(), failure(1010, "no media"));

    // Ten callables, one for each handler. The results below are set in a different order from the
    // callables, and the expected log follows the order they were set in.
    auto deletion = zel::callback<Zel_DeleteCB>(
        say(log, "remoteAssetTotal"), say(log, "remoteMetadataTotal"), say(log, "remoteMetadataError"),
        say(log, "remoteMediaSuccess"), say(log, "remoteMediaError"), say(log, "localMediaSuccess"),
        say(log, "localMediaError"), say(log, "localMobNotFound"), say(log, "errorResult"), say(log, "deleted"));
    const auto m = [](const char* v) { return boost::make_shared<Zel_MobID>(QString::fromLatin1(v)); };
    auto deleted = boost::make_shared<Zel_DeleteRes>(deletion, true);
    deleted->setLocalDeleteMobNotFoundErrorPartialResult(m("M8"), failure(8, "gone"));
    deleted->setErrorResult(failure(9, "whole"));
    deleted->setLocalDeleteMediaErrorPartialResult(text("1"), text("2"), text("3"), text("4"), failure(7, "local"));
    deleted->setLocalDeleteMediaSuccessPartialResult(m("M6"), ok());
    deleted->setRemoteMediaDeleteErrorPartialResult(text("a"), text("b"), text("c"), text("d"), text("e"),
                                                    failure(5, "remote"));
    deleted->setRemoteMediaDeleteSuccessPartialResult(m("M4"), ok());
    deleted->setRemoteMetadataDeleteErrorPartialResult(m("M3"), failure(3, "meta"));
    // Total counts are logged as numbers ("remoteMetadataTotal 22"); the ok() error passed with a
    // success is not shown.
    deleted->setRemoteMetadataDeleteSuccessTotalResult(22, ok());
    deleted->setRemoteAssetDeleteSuccessTotalResult(11, ok());

    // Classes without an end notice, and connection news.
    auto startup = zel::callback<Zel_StartupCB>(say(log, "started"), say(log, "not started"));
    auto status = zel::callback<Zel_StatusNotificationCB>(say(log, "connected"), say(log, "disconnected"));
    auto started = boost::make_shared<Zel_StartupRes>(startup, false);
    started->setError(ok());
    auto notStarted = boost::make_shared<Zel_StartupRes>(startup, true);
    notStarted->setError(failure(4, "late"));

    // Status notifications are interleaved with startup results to show each callback keeps its
    // place in the engine's order.
    deliver({listed, checked, deleted, started,
             boost::make_shared<Zel_StatusNotificationRes>(status, Zel_StatusNotificationRes::Disconnected), notStarted,
             boost::make_shared<Zel_StatusNotificationRes>(status, Zel_StatusNotificationRes::Connected)});

    EXPECT_EQ(lines(log),
              "flag a 1|pair b c|failed d denied/1003|finished|checked in M1 n1 in|"
              "not checked in M2 no media/1010|done|localMobNotFound M8 gone/8|errorResult whole/9|"
              "localMediaError 1 2 3 4 local/7|localMediaSuccess M6|remoteMediaError a b c d e remote/5|"
              "remoteMediaSuccess M4|remoteMetadataError M3 meta/3|remoteMetadataTotal 22|"
              "remoteAssetTotal 11|deleted|started|disconnected|not started late/4|connected");
}

TEST(ZelCallback, ExtraHandlerReachesItsCallableThroughTheBaseClass)
{
    // The classes with an extra handler share one adapter pattern: one stands for all.
    Log log;
    // The fourth callable serves the extra progress handler; the failure handler is left null.
    boost::shared_ptr<Zel_CopyNodeCB> copy
        = zel::callback<Zel_CopyNodeCB>(say(log, "copied"), nullptr, say(log, "finished"), say(log, "progress"));
    // Handlers are called directly through the base class pointer, without a result or engine, so
    // the log order is simply the call order.
    copy->progress(1, 3);
    copy->succeeded(node("s"), node("c"));
    copy->finished();
    EXPECT_EQ(lines(log), "progress 1 3|copied s c|finished");
}

// Each adapter with no callables (one for the macro-made ones, which share
// their handlers): each handler does nothing (in particular it does not call
// an empty std::function, which would throw).
template <class CB, class Call>
void expectSilent(Call call)
{
    // Called with no callables at all, so every handler of this adapter is empty.
    boost::shared_ptr<CB> callback = zel::callback<CB>();
    EXPECT_NO_THROW(call(*callback));
}

TEST(ZelCallback, HandlersLeftOutDoNothing)
{
    const ErrorSP e = failure(1, "x");
    const NodeSP n = node("n");
    // Each handler is called once with throwaway arguments; {} gives empty pointers, which the
    // empty handlers never read.
    expectSilent<Zel_ChildrenCB>([&](Zel_ChildrenCB& cb) {
        cb.succeeded(n, true);
        cb.succeeded(n, n);
        cb.failed(n, e);
        cb.finished();
    });
    expectSilent<Zel_CheckinCB>([&](Zel_CheckinCB& cb) {
        cb.succeeded({}, n, {});
        cb.failed({}, e);
        cb.finished();
    });
    expectSilent<Zel_CopyNodeCB>([&](Zel_CopyNodeCB& cb) {
        cb.succeeded(n, n);
        cb.progress(1, 2);
        cb.finished();
    });
    expectSilent<Zel_StatusNotificationCB>([&](Zel_StatusNotificationCB& cb) {
        cb.connected();
        cb.disconnected();
    });
    // Every one of the ten delete handlers is covered, including errorResult and finished.
    expectSilent<Zel_DeleteCB>([&](Zel_DeleteCB& cb) {
        cb.remoteAssetDeleteSuccessTotalResult(1);
        cb.remoteMetadataDeleteSuccessTotalResult(1);
        cb.remoteMetadataDeleteErrorPartialResult({}, e);
        cb.remoteMediaDeleteSuccessPartialResult({});
        cb.remoteMediaDeleteErrorPartialResult({}, {}, {}, {}, {}, e);
        cb.localDeleteMediaSuccessPartialResult({});
        cb.localDeleteMediaErrorPartialResult({}, {}, {}, {}, e);
        cb.localDeleteMobNotFoundErrorPartialResult({}, e);
        cb.errorResult(e);
        cb.finished();
    });
}
