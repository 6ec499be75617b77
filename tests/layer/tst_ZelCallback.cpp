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
#include <vector>

namespace {

typedef std::vector<std::string> Log;
using NodeSP = boost::shared_ptr<Zel_Node>;
using ErrorSP = boost::shared_ptr<Zel_Error>;
using TextSP = boost::shared_ptr<QString>;
using MobSP = boost::shared_ptr<Zel_MobID>;
using DescSP = boost::shared_ptr<Zel_MobDesc>;

std::string text(const QString& s)
{
    return s.toStdString();
}
std::string id(const NodeSP& node)
{
    return node ? text(node->getNodeID()) : std::string("<none>");
}
std::string err(const ErrorSP& error)
{
    return error ? text(error->getMsg()) + "/" + std::to_string(error->getCode()) : std::string("<none>");
}
NodeSP node(const char* nodeID)
{
    return boost::make_shared<Zel_Node>(QString::fromLatin1(nodeID));
}
ErrorSP ok()
{
    return boost::make_shared<Zel_Error>();
}
ErrorSP failure(int code, const char* message)
{
    return boost::make_shared<Zel_Error>(code, QString::fromLatin1(message));
}

// Delivers the results the way the engine does: pushed onto its queue,
// delivered by DeliverPending on this thread, each to its end.
void deliver(const std::vector<boost::shared_ptr<Orv_Result>>& results)
{
    Orv_Engine engine(1);
    for (const boost::shared_ptr<Orv_Result>& result : results)
        engine.getResultQ()->Push(result);
    engine.DeliverPending();
}

boost::shared_ptr<Zel_ResultCB> loggingNodes(Log& log)
{
    return zel::callback<Zel_ResultCB>([&log](NodeSP n) { log.push_back("succeeded " + id(n)); },
                                       [&log](ErrorSP e) { log.push_back("failed " + err(e)); },
                                       [&log] { log.push_back("finished"); });
}

} // namespace

TEST(ZelCallback, DeliversAnswersInEngineOrderThenFinishes)
{
    Log log;
    boost::shared_ptr<Zel_ResultCB> callback = loggingNodes(log);
    // A request answering with two results: the first not final, the second final.
    auto first = boost::make_shared<Zel_GetNodeRes>(callback, false);
    first->setResult(node("n1"), ok());
    first->setResult(NodeSP(), failure(1001, "No node has the moniker \"x\"."));
    auto last = boost::make_shared<Zel_GetNodeRes>(callback, true);
    last->setResult(node("n2"), ok());
    last->setResult(node("n3"), ok());

    // Only finished given: the answers before it reach nothing, the end notice its callable.
    auto onlyEnd = zel::callback<Zel_ResultCB>(nullptr, nullptr, [&log] { log.push_back("only finished"); });
    auto other = boost::make_shared<Zel_GetNodeRes>(onlyEnd, true);
    other->setResult(node("n4"), ok());
    other->setResult(node("n5"), failure(1, "x"));

    deliver({first, last, other});

    EXPECT_EQ(log,
              (Log{"succeeded n1", "failed No node has the moniker \"x\"./1001", "succeeded n2", "succeeded n3",
                   "finished", "only finished"}));
}

TEST(ZelCallback, ChildrenOverloadsReachTheirOwnCallables)
{
    Log log;
    auto callback = zel::callback<Zel_ChildrenCB>(
        [&log](NodeSP n, bool flag) { log.push_back("flag " + id(n) + (flag ? " true" : " false")); },
        [&log](NodeSP a, NodeSP b) { log.push_back("pair " + id(a) + " " + id(b)); },
        [&log](NodeSP n, ErrorSP e) { log.push_back("failed " + id(n) + " " + err(e)); },
        [&log] { log.push_back("finished"); });
    auto result = boost::make_shared<Zel_ChildrenRes>(callback, true);
    result->setResult(node("a"), false, true, ok());
    result->setResult(node("b"), node("c"), ok());
    result->setResult(node("d"), node("e"), failure(1003, "denied"));

    deliver({result});

    EXPECT_EQ(log, (Log{"flag a true", "pair b c", "failed d denied/1003", "finished"}));
}

TEST(ZelCallback, DeleteHandlersEachReachTheirOwnCallableInStoredOrder)
{
    Log log;
    auto mob = [](const MobSP& m) { return m ? text(m->toZelString()) : std::string("<none>"); };
    auto t = [](const TextSP& s) { return s ? text(*s) : std::string("<none>"); };
    auto callback = zel::callback<Zel_DeleteCB>(
        [&](long n) { log.push_back("remoteAssetTotal " + std::to_string(n)); },
        [&](long n) { log.push_back("remoteMetadataTotal " + std::to_string(n)); },
        [&](MobSP m, ErrorSP e) { log.push_back("remoteMetadataError " + mob(m) + " " + err(e)); },
        [&](MobSP m) { log.push_back("remoteMediaSuccess " + mob(m)); },
        [&](TextSP a, TextSP b, TextSP c, TextSP d, TextSP f, ErrorSP e) {
            log.push_back("remoteMediaError " + t(a) + t(b) + t(c) + t(d) + t(f) + " " + err(e));
        },
        [&](MobSP m) { log.push_back("localMediaSuccess " + mob(m)); },
        [&](TextSP a, TextSP b, TextSP c, TextSP d, ErrorSP e) {
            log.push_back("localMediaError " + t(a) + t(b) + t(c) + t(d) + " " + err(e));
        },
        [&](MobSP m, ErrorSP e) { log.push_back("localMobNotFound " + mob(m) + " " + err(e)); },
        [&](ErrorSP e) { log.push_back("errorResult " + err(e)); }, [&] { log.push_back("finished"); });
    auto s = [](const char* v) { return boost::make_shared<QString>(QString::fromLatin1(v)); };
    auto m = [](const char* v) { return boost::make_shared<Zel_MobID>(QString::fromLatin1(v)); };
    auto result = boost::make_shared<Zel_DeleteRes>(callback, true);
    result->setLocalDeleteMobNotFoundErrorPartialResult(m("M8"), failure(8, "gone"));
    result->setErrorResult(failure(9, "whole"));
    result->setLocalDeleteMediaErrorPartialResult(s("1"), s("2"), s("3"), s("4"), failure(7, "local"));
    result->setLocalDeleteMediaSuccessPartialResult(m("M6"), ok());
    result->setRemoteMediaDeleteErrorPartialResult(s("a"), s("b"), s("c"), s("d"), s("e"), failure(5, "remote"));
    result->setRemoteMediaDeleteSuccessPartialResult(m("M4"), ok());
    result->setRemoteMetadataDeleteErrorPartialResult(m("M3"), failure(3, "meta"));
    result->setRemoteMetadataDeleteSuccessTotalResult(22, ok());
    result->setRemoteAssetDeleteSuccessTotalResult(11, ok());

    deliver({result});

    EXPECT_EQ(log,
              (Log{"localMobNotFound M8 gone/8", "errorResult whole/9", "localMediaError 1234 local/7",
                   "localMediaSuccess M6", "remoteMediaError abcde remote/5", "remoteMediaSuccess M4",
                   "remoteMetadataError M3 meta/3", "remoteMetadataTotal 22", "remoteAssetTotal 11", "finished"}));
}

TEST(ZelCallback, CheckinFailureNamesItsMediaObject)
{
    Log log;
    auto desc
        = [](const char* v) { return boost::make_shared<Zel_MobDesc>(QString::fromLatin1(v), QString(), QString()); };
    auto mobOf = [](const DescSP& d) { return text(d->getMobID()); };
    auto callback = zel::callback<Zel_CheckinCB>(
        [&](DescSP d, NodeSP n, TextSP s) { log.push_back("succeeded " + mobOf(d) + " " + id(n) + " " + text(*s)); },
        [&](DescSP d, ErrorSP e) { log.push_back("failed " + mobOf(d) + " " + err(e)); },
        [&] { log.push_back("finished"); });
    auto result = boost::make_shared<Zel_CheckinRes>(callback, true);
    result->addItem(desc("M1"), node("n1"), boost::make_shared<QString>(QStringLiteral("in")), ok());
    result->addItem(desc("M2"), node("n2"), boost::make_shared<QString>(), failure(1010, "no media"));

    deliver({result});

    EXPECT_EQ(log, (Log{"succeeded M1 n1 in", "failed M2 no media/1010", "finished"}));
}

TEST(ZelCallback, ClassesWithoutEndNoticeAndConnectionNews)
{
    Log log;
    auto startup = zel::callback<Zel_StartupCB>([&] { log.push_back("startup succeeded"); },
                                                [&](ErrorSP e) { log.push_back("failed " + err(e)); });
    auto status = zel::callback<Zel_StatusNotificationCB>([&] { log.push_back("connected"); },
                                                          [&] { log.push_back("disconnected"); });
    auto r1 = boost::make_shared<Zel_StartupRes>(startup, false);
    r1->setError(ok());
    auto r2 = boost::make_shared<Zel_StartupRes>(startup, true);
    r2->setError(failure(4, "late"));

    deliver({r1, boost::make_shared<Zel_StatusNotificationRes>(status, Zel_StatusNotificationRes::Disconnected), r2,
             boost::make_shared<Zel_StatusNotificationRes>(status, Zel_StatusNotificationRes::Connected)});

    EXPECT_EQ(log, (Log{"startup succeeded", "disconnected", "failed late/4", "connected"}));
}

TEST(ZelCallback, ExtraHandlerReachesItsCallableThroughTheBaseClass)
{
    // The classes with an extra handler share one adapter pattern: one stands for all.
    Log log;
    boost::shared_ptr<Zel_CopyNodeCB> copy = zel::callback<Zel_CopyNodeCB>(
        [&](NodeSP a, NodeSP b) { log.push_back("copied " + id(a) + " " + id(b)); }, nullptr,
        [&] { log.push_back("finished"); },
        [&](unsigned long done, unsigned long total) {
            log.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
        });
    copy->progress(1, 3);
    copy->succeeded(node("s"), node("c"));
    copy->finished();
    EXPECT_EQ(log, (Log{"progress 1/3", "copied s c", "finished"}));
}

// Each adapter with no callables (one for the macro-made ones, which share
// their handlers): each handler does nothing (in particular it does not call
// an empty std::function, which would throw).
template <class CB, class Call>
void expectSilent(Call call)
{
    boost::shared_ptr<CB> callback = zel::callback<CB>();
    EXPECT_NO_THROW(call(*callback));
}

TEST(ZelCallback, HandlersLeftOutDoNothing)
{
    const ErrorSP e = failure(1, "x");
    const NodeSP n = node("n");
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
