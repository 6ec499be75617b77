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

std::string text(const QString& s)
{
    return s.toStdString();
}
std::string id(const boost::shared_ptr<Zel_Node>& node)
{
    return node ? text(node->getNodeID()) : std::string("<none>");
}
std::string err(const boost::shared_ptr<Zel_Error>& error)
{
    return error ? text(error->getMsg()) + "/" + std::to_string(error->getCode()) : std::string("<none>");
}
boost::shared_ptr<Zel_Node> node(const char* nodeID)
{
    return boost::make_shared<Zel_Node>(QString::fromLatin1(nodeID));
}
boost::shared_ptr<Zel_Error> ok()
{
    return boost::make_shared<Zel_Error>();
}
boost::shared_ptr<Zel_Error> failure(int code, const char* message)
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
    return zel::callback<Zel_ResultCB>([&log](boost::shared_ptr<Zel_Node> n) { log.push_back("succeeded " + id(n)); },
                                       [&log](boost::shared_ptr<Zel_Error> e) { log.push_back("failed " + err(e)); },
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
    first->setResult(boost::shared_ptr<Zel_Node>(), failure(1001, "No node has the moniker \"x\"."));
    auto last = boost::make_shared<Zel_GetNodeRes>(callback, true);
    last->setResult(node("n2"), ok());
    last->setResult(node("n3"), ok());

    deliver({first, last});

    EXPECT_EQ(log,
              (Log{"succeeded n1", "failed No node has the moniker \"x\"./1001", "succeeded n2", "succeeded n3",
                   "finished"}));
}

TEST(ZelCallback, ChildrenOverloadsReachTheirOwnCallables)
{
    Log log;
    auto callback = zel::callback<Zel_ChildrenCB>(
        [&log](boost::shared_ptr<Zel_Node> n, bool flag) {
            log.push_back("flag " + id(n) + (flag ? " true" : " false"));
        },
        [&log](boost::shared_ptr<Zel_Node> a, boost::shared_ptr<Zel_Node> b) {
            log.push_back("pair " + id(a) + " " + id(b));
        },
        [&log](boost::shared_ptr<Zel_Node> n, boost::shared_ptr<Zel_Error> e) {
            log.push_back("failed " + id(n) + " " + err(e));
        },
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
    auto mob = [](const boost::shared_ptr<Zel_MobID>& m) { return m ? text(m->toZelString()) : std::string("<none>"); };
    auto t = [](const boost::shared_ptr<QString>& s) { return s ? text(*s) : std::string("<none>"); };
    auto callback = zel::callback<Zel_DeleteCB>(
        [&](long n) { log.push_back("remoteAssetTotal " + std::to_string(n)); },
        [&](long n) { log.push_back("remoteMetadataTotal " + std::to_string(n)); },
        [&](boost::shared_ptr<Zel_MobID> m, boost::shared_ptr<Zel_Error> e) {
            log.push_back("remoteMetadataError " + mob(m) + " " + err(e));
        },
        [&](boost::shared_ptr<Zel_MobID> m) { log.push_back("remoteMediaSuccess " + mob(m)); },
        [&](boost::shared_ptr<QString> a, boost::shared_ptr<QString> b, boost::shared_ptr<QString> c,
            boost::shared_ptr<QString> d, boost::shared_ptr<QString> f, boost::shared_ptr<Zel_Error> e) {
            log.push_back("remoteMediaError " + t(a) + t(b) + t(c) + t(d) + t(f) + " " + err(e));
        },
        [&](boost::shared_ptr<Zel_MobID> m) { log.push_back("localMediaSuccess " + mob(m)); },
        [&](boost::shared_ptr<QString> a, boost::shared_ptr<QString> b, boost::shared_ptr<QString> c,
            boost::shared_ptr<QString> d, boost::shared_ptr<Zel_Error> e) {
            log.push_back("localMediaError " + t(a) + t(b) + t(c) + t(d) + " " + err(e));
        },
        [&](boost::shared_ptr<Zel_MobID> m, boost::shared_ptr<Zel_Error> e) {
            log.push_back("localMobNotFound " + mob(m) + " " + err(e));
        },
        [&](boost::shared_ptr<Zel_Error> e) { log.push_back("errorResult " + err(e)); },
        [&] { log.push_back("finished"); });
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
    auto mobOf = [](const boost::shared_ptr<Zel_MobDesc>& d) { return text(d->getMobID()); };
    auto callback = zel::callback<Zel_CheckinCB>(
        [&](boost::shared_ptr<Zel_MobDesc> d, boost::shared_ptr<Zel_Node> n, boost::shared_ptr<QString> s) {
            log.push_back("succeeded " + mobOf(d) + " " + id(n) + " " + text(*s));
        },
        [&](boost::shared_ptr<Zel_MobDesc> d, boost::shared_ptr<Zel_Error> e) {
            log.push_back("failed " + mobOf(d) + " " + err(e));
        },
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
    auto startupOk = zel::callback<Zel_StartupCB>(
        [&] { log.push_back("startup succeeded"); },
        [&](boost::shared_ptr<Zel_Error> e) { log.push_back("startup failed " + err(e)); });
    auto startupFail = zel::callback<Zel_StartupCB>(
        [&] { log.push_back("startup2 succeeded"); },
        [&](boost::shared_ptr<Zel_Error> e) { log.push_back("startup2 failed " + err(e)); });
    auto status = zel::callback<Zel_StatusNotificationCB>([&] { log.push_back("connected"); },
                                                          [&] { log.push_back("disconnected"); });
    auto r1 = boost::make_shared<Zel_StartupRes>(startupOk, true);
    r1->setError(ok());
    auto r2 = boost::make_shared<Zel_StartupRes>(startupFail, true);
    r2->setError(failure(4, "late"));

    deliver({r1, boost::make_shared<Zel_StatusNotificationRes>(status, Zel_StatusNotificationRes::Disconnected), r2,
             boost::make_shared<Zel_StatusNotificationRes>(status, Zel_StatusNotificationRes::Connected)});

    EXPECT_EQ(log, (Log{"startup succeeded", "disconnected", "startup2 failed late/4", "connected"}));
}

TEST(ZelCallback, ExtraHandlersReachTheirCallablesThroughTheBaseClass)
{
    Log log;
    boost::shared_ptr<Zel_CopyNodeCB> copy = zel::callback<Zel_CopyNodeCB>(
        [&](boost::shared_ptr<Zel_Node> a, boost::shared_ptr<Zel_Node> b) {
            log.push_back("copied " + id(a) + " " + id(b));
        },
        nullptr, nullptr,
        [&](unsigned long done, unsigned long total) {
            log.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
        });
    boost::shared_ptr<Zel_GetChildrenCB> children = zel::callback<Zel_GetChildrenCB>(
        nullptr, nullptr, [&] { log.push_back("children finished"); },
        [&](unsigned long count) { log.push_back("count " + std::to_string(count)); });
    boost::shared_ptr<Zel_ConditionalSetPropertiesCB> conditional = zel::callback<Zel_ConditionalSetPropertiesCB>(
        [&](boost::shared_ptr<Zel_Node> n) { log.push_back("set " + id(n)); }, nullptr, nullptr,
        [&](boost::shared_ptr<Zel_Node> n, Zel_PropertyList values) {
            log.push_back("condition failed " + id(n) + " " + std::to_string(values.size()));
        });
    boost::shared_ptr<Zel_GetUserSettingsCB> settings
        = zel::callback<Zel_GetUserSettingsCB>([&](Zel_GetUserSettingsCB::UserSettingsType type, QString xml) {
              log.push_back("settings " + std::to_string(static_cast<int>(type)) + " " + text(xml));
          });

    copy->progress(1, 3);
    copy->succeeded(node("s"), node("c"));
    children->childrenCount(7);
    children->finished();
    Zel_PropertyList values;
    values.append(Zel_Property());
    conditional->conditionFailed(node("p"), values);
    conditional->succeeded(node("q"));
    settings->succeeded(static_cast<Zel_GetUserSettingsCB::UserSettingsType>(2), QStringLiteral("<x/>"));

    EXPECT_EQ(log,
              (Log{"progress 1/3", "copied s c", "count 7", "children finished", "condition failed p 1", "set q",
                   "settings 2 <x/>"}));
}

// Every adapter with no callables: each handler does nothing (in particular
// it does not call an empty std::function, which would throw).
template <class CB, class Call>
void expectSilent(Call call)
{
    boost::shared_ptr<CB> callback = zel::callback<CB>();
    EXPECT_NO_THROW(call(*callback));
}

TEST(ZelCallback, HandlersLeftOutDoNothing)
{
    const boost::shared_ptr<Zel_Error> e = failure(1, "x");
    const boost::shared_ptr<Zel_Node> n = node("n");
    expectSilent<Zel_LoginCB>([&](Zel_LoginCB& cb) {
        cb.succeeded(QStringLiteral("u"));
        cb.failed(e);
    });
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

    // Only finished given (the result adapter's other handlers are left out):
    // the answers before it reach nothing, the end notice its callable.
    Log log;
    auto callback = zel::callback<Zel_ResultCB>(nullptr, nullptr, [&log] { log.push_back("finished"); });
    auto result = boost::make_shared<Zel_GetNodeRes>(callback, true);
    result->setResult(n, ok());
    result->setResult(n, e);
    deliver({result});
    EXPECT_EQ(log, (Log{"finished"}));
}
