// submitAndWait delivers on the thread that calls it: the handlers of every
// result it delivers run there, never on the engine's workers.
#include "zel/ZelWait.h"

#include "Orv_Engine.h"
#include "Zel_MemorySession.h"
#include "Zel_Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

TEST(ZelWaitThreads, AnswersAreDeliveredOnTheCallingThread)
{
    // One worker: requests run in submission order, so the results of the
    // first request are queued before those of the request waited for.
    Orv_Engine engine(1);
    QString openError;
    boost::shared_ptr<Zel_MemorySession> session
        = Zel_MemorySession::open(QStringLiteral("memory:"), &engine, QStringLiteral("zel-tests"), &openError);
    ASSERT_TRUE(session) << openError.toStdString();

    std::mutex mutex;
    std::vector<std::thread::id> workers;
    session->setFaultHook([&](const QString&) {
        std::lock_guard<std::mutex> lock(mutex);
        workers.push_back(std::this_thread::get_id());
    });

    std::thread::id caller;
    std::vector<std::thread::id> handlers; // the threads the handlers ran on
    const auto record = [&](const auto&...) { handlers.push_back(std::this_thread::get_id()); };
    zel::Reply<Zel_ResultCB> children;
    std::thread application([&] {
        caller = std::this_thread::get_id();
        engine.Submit(session->makeLoginReqSP(QStringLiteral("editor"), QStringLiteral("editor"),
                                              boost::shared_ptr<Zel_LoginCredentials>(),
                                              zel::callback<Zel_LoginCB>(record, record)));
        engine.Submit(session->makeGetNodeReqSP(session->getRootMonikerSP(),
                                                zel::callback<Zel_ResultCB>(record, nullptr, record)));
        children = zel::submitAndWait<Zel_ResultCB>(engine, [&](const boost::shared_ptr<Zel_ResultCB>& cb) {
            return session->makeGetChildrenReqSP(session->getRootMonikerSP(), cb);
        });
    });
    application.join();

    EXPECT_TRUE(children.ok() && !children.answers.empty()) << zel::describe(children).toStdString();
    // The login, the root node, its end notice: all on the application's thread.
    EXPECT_EQ(handlers, std::vector<std::thread::id>(3, caller));
    EXPECT_NE(caller, std::this_thread::get_id());
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(workers.empty());
    EXPECT_EQ(std::count(workers.begin(), workers.end(), caller), 0);
}
