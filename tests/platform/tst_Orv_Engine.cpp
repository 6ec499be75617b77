#include "Orv.h"
#include "Orv_Engine.h"
#include "Orv_Request.h"
#include "Orv_Result.h"
#include "Orv_ResultQ.h"
#include "Orv_ResultsCB.h"
#include "TraceCapture.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

struct LogCB : Orv_ResultsCB
{
    LogCB()
        : Orv_ResultsCB(Orv_RequestID(Orv_RequestID::Callback))
    {
    }
    std::vector<std::string> delivered; // only touched on the delivering thread
};

// A result that hands `count` numbered items to its callback, one per call,
// throwing instead of the items in `throwsAt` (which count as handed out).
struct CountingResult : Orv_Result
{
    CountingResult(boost::shared_ptr<LogCB> cb, std::string tag, int count, bool final, std::vector<int> throwsAt = {})
        : Orv_Result(cb, final)
        , mCB(cb)
        , mTag(tag)
        , mCount(count)
        , mThrowsAt(throwsAt)
    {
    }
    bool deliverNext() override
    {
        if (mNext >= mCount)
            return false;
        const int item = mNext++;
        if (std::find(mThrowsAt.begin(), mThrowsAt.end(), item) != mThrowsAt.end())
            throw std::runtime_error(mTag + " item " + std::to_string(item));
        mCB->delivered.push_back(mTag + ":" + std::to_string(item));
        return mNext < mCount;
    }
    boost::shared_ptr<LogCB> mCB;
    std::string mTag;
    int mCount;
    std::vector<int> mThrowsAt;
    int mNext = 0;
};

// Pushes `results` results of two items each; or, with a `failure` of its
// own, throws it (a std::exception for a text, anything else for none) and
// answers the work that did not run with one "failed" item when `answers`.
struct PushingRequest : Orv_Request
{
    PushingRequest(boost::shared_ptr<LogCB> cb, std::string tag, int results, const char* failure = nullptr,
                   bool answers = false)
        : Orv_Request("PushingRequest", cb)
        , mCB(cb)
        , mTag(tag)
        , mResults(results)
        , mFailure(failure)
        , mAnswers(answers)
    {
    }
    bool process(boost::shared_ptr<Orv_ResultQ> q) override
    {
        ++mProcessed;
        if (mFailure && *mFailure)
            throw std::runtime_error(mFailure);
        if (mFailure)
            throw 7;
        for (int i = 0; i < mResults; ++i)
            q->Push(boost::make_shared<CountingResult>(mCB, mTag + "/" + std::to_string(i), 2, i + 1 == mResults));
        return true;
    }
    boost::shared_ptr<Orv_Result> makeCanceledResult() override
    {
        return mAnswers ? boost::make_shared<CountingResult>(mCB, "failed", 1, true) : nullptr;
    }
    void cancel() { setCanceled(true); }
    boost::shared_ptr<LogCB> mCB;
    std::string mTag;
    int mResults;
    const char* mFailure;
    bool mAnswers;
    std::atomic<int> mProcessed{0};
};

} // namespace

// The sequence of request identifiers, for tests of its wrap-around.
struct Orv_RequestIDTestAccess
{
    static std::int32_t restartAt(std::int32_t value) { return Orv_RequestID::restartAt(value); }
};

TEST(Orv_EngineTest, DeliversEveryItemOfEveryResultInPushOrder)
{
    // Three workers push results while this thread takes them off the queue.
    Orv_Engine engine(3);
    auto cb = boost::make_shared<LogCB>();
    std::vector<boost::shared_ptr<PushingRequest>> requests;
    for (int i = 0; i < 50; ++i) {
        requests.push_back(boost::make_shared<PushingRequest>(cb, "r" + std::to_string(i), 3));
        engine.Submit(requests.back());
    }
    engine.DeliverAll();

    ASSERT_EQ(cb->delivered.size(), 50u * 3u * 2u);
    // Within one request its results arrive in push order, each item in order.
    for (int i = 0; i < 50; ++i) {
        const std::string tag = "r" + std::to_string(i) + "/";
        std::string mine;
        for (const std::string& d : cb->delivered)
            mine += d.compare(0, tag.size(), tag) == 0 ? d.substr(tag.size()) + " " : "";
        EXPECT_EQ(mine, "0:0 0:1 1:0 1:1 2:0 2:1 ") << tag;
        EXPECT_EQ(requests[i]->mProcessed.load(), 1);
    }
    EXPECT_TRUE(cb->isFinished());
    engine.getResultQ()->Push(boost::shared_ptr<Orv_Result>());
    EXPECT_EQ(engine.getResultQ()->Size(), 0u) << "empty results are ignored";
}

TEST(Orv_EngineTest, CancelledRequestsAreNotProcessed)
{
    Orv_Engine engine(1);
    auto cb = boost::make_shared<LogCB>(), cancelledCB = boost::make_shared<LogCB>();
    auto byRequest = boost::make_shared<PushingRequest>(cb, "a", 1);
    auto byCallback = boost::make_shared<PushingRequest>(cancelledCB, "b", 1);
    byRequest->cancel();
    EXPECT_TRUE(cancelledCB->cancelRequest() && byCallback->isCanceled());
    engine.Submit(byRequest);
    engine.Submit(byCallback);
    engine.DeliverAll();
    EXPECT_EQ(byRequest->mProcessed.load() + byCallback->mProcessed.load(), 0);
    EXPECT_TRUE(cb->delivered.empty() && cancelledCB->delivered.empty());

    // A finished request can no longer be cancelled.
    auto doneCB = boost::make_shared<LogCB>();
    engine.Submit(boost::make_shared<PushingRequest>(doneCB, "c", 1));
    engine.DeliverAll();
    EXPECT_TRUE(doneCB->isFinished() && !doneCB->cancelRequest());
}

TEST(Orv_EngineTest, ThrowingRequestIsAnsweredByItsCanceledResultWhereItMakesOne)
{
    // Requests whose process() throws: an answer of their own for the work
    // that did not run is delivered in place of the work's, or the callback is
    // left unanswered; each is logged and counted, and later requests run.
    TraceCapture log(false);
    const auto answered = boost::make_shared<LogCB>(), silent = boost::make_shared<LogCB>(),
               foreign = boost::make_shared<LogCB>(), after = boost::make_shared<LogCB>();
    {
        Orv_Engine engine(1);
        engine.Submit(boost::make_shared<PushingRequest>(answered, "a", 1, "boom", true));
        engine.Submit(boost::make_shared<PushingRequest>(silent, "s", 1, "boom", false));
        engine.Submit(boost::make_shared<PushingRequest>(foreign, "f", 1, "", true));
        engine.Submit(boost::make_shared<PushingRequest>(after, "after", 1));
        engine.DeliverAll();
        EXPECT_EQ(engine.failedRequestCount(), 3u);
    }
    EXPECT_TRUE(answered->delivered == foreign->delivered
                && answered->delivered == std::vector<std::string>{"failed:0"});
    EXPECT_TRUE(answered->isFinished() && silent->delivered.empty() && !silent->isFinished());
    EXPECT_EQ(after->delivered, (std::vector<std::string>{"after/0:0", "after/0:1"}));
    EXPECT_EQ(log.orvLines(),
              (std::vector<std::string>{"orv: request PushingRequest failed: boom",
                                        "orv: request PushingRequest failed: boom",
                                        "orv: request PushingRequest failed: unknown exception"}));
}

TEST(Orv_EngineTest, LogWithoutHandlerDiscardsAndHandlerCanBeReplacedWhileItRuns)
{
    const Orv::LogHandler previous = Orv::setLogHandler(Orv::LogHandler());
    Orv::log("dropped");
    Orv::log(nullptr);
    std::string seen;
    // A handler may log itself and replace itself while it runs.
    Orv::setLogHandler([&](const char* line) {
        seen += std::string("first:") + line + "|";
        Orv::setLogHandler([&](const char* inner) { seen += std::string("second:") + inner + "|"; });
        Orv::log("from the handler");
    });
    Orv::log("outer");
    Orv::log("after");
    Orv::setLogHandler(previous);
    EXPECT_EQ(seen, "first:outer|second:from the handler|second:after|");
}

TEST(Orv_EngineTest, ResultWhoseDeliveryThrowsIsDeliveredToItsEndOrEndedInsteadOfSpinning)
{
    // A result that never gets past its first item.
    struct Stuck : Orv_Result
    {
        using Orv_Result::Orv_Result;
        bool deliverNext() override
        {
            ++calls;
            throw 42;
        }
        int calls = 0;
    };
    TraceCapture log(false);
    Orv_Engine engine(1);
    auto cb = boost::make_shared<LogCB>(), afterCB = boost::make_shared<LogCB>(), stuckCB = boost::make_shared<LogCB>();
    auto stuck = boost::make_shared<Stuck>(stuckCB, true);
    engine.getResultQ()->Push(boost::make_shared<CountingResult>(cb, "t", 4, true, std::vector<int>{1, 2}));
    engine.getResultQ()->Push(boost::make_shared<CountingResult>(afterCB, "after", 1, true));
    engine.getResultQ()->Push(stuck);

    std::size_t delivered = 0;
    EXPECT_NO_THROW(delivered = engine.DeliverPending());
    EXPECT_EQ(3u, delivered);
    // The items after the ones that threw still arrive, and the request ends.
    EXPECT_EQ((std::vector<std::string>{"t:0", "t:3"}), cb->delivered);
    EXPECT_EQ((std::vector<std::string>{"after:0"}), afterCB->delivered);
    EXPECT_TRUE(cb->isFinished() && afterCB->isFinished() && stuckCB->isFinished());
    EXPECT_EQ(Orv_Engine::MaxDeliveryFailuresInARow, stuck->calls);
    EXPECT_EQ(0u, engine.getResultQ()->Size());
    std::vector<std::string> lines
        = {"orv: delivery of a result failed: t item 1", "orv: delivery of a result failed: t item 2"};
    lines.resize(2 + Orv_Engine::MaxDeliveryFailuresInARow, "orv: delivery of a result failed: unknown exception");
    EXPECT_EQ(lines, log.orvLines());
}

TEST(Orv_EngineTest, HandleSubmittingFromThreadsWhileTheEngineGoesNeverRunsARefusedRequest)
{
    for (int round = 0; round < 20; ++round) {
        auto cb = boost::make_shared<LogCB>();
        std::unique_ptr<Orv_Engine> engine(new Orv_Engine(2));
        const boost::shared_ptr<Orv_EngineHandle> handle = engine->getHandle();
        std::atomic<bool> go(false);
        std::vector<std::vector<boost::shared_ptr<PushingRequest>>> refused(2);
        std::vector<std::thread> submitters;
        for (int t = 0; t < 2; ++t) {
            submitters.emplace_back([&, t] {
                while (!go.load())
                    std::this_thread::yield();
                for (int i = 0; i < 200; ++i) {
                    auto request = boost::make_shared<PushingRequest>(cb, "x", 1);
                    if (!handle->Submit(request))
                        refused[t].push_back(request);
                }
            });
        }
        go = true;
        engine.reset(); // while the submitters run
        for (std::thread& t : submitters)
            t.join();
        auto late = boost::make_shared<PushingRequest>(cb, "late", 1);
        EXPECT_FALSE(handle->Submit(late) || handle->Submit(nullptr));
        EXPECT_EQ(1, late.use_count()) << "a refused request is not kept";
        for (const auto& mine : refused)
            for (const auto& request : mine)
                EXPECT_EQ(0, request->mProcessed.load());
    }
}

TEST(Orv_EngineTest, RequestIdentifiersTakenOnManyThreadsAcrossTheWrapAreDistinctAndPositive)
{
    const std::int32_t resume = Orv_RequestIDTestAccess::restartAt(INT32_MAX - 999);
    std::vector<std::vector<std::int32_t>> taken(4);
    std::vector<std::thread> workers;
    for (std::vector<std::int32_t>& mine : taken)
        workers.emplace_back([&mine] {
            for (int i = 0; i < 1000; ++i)
                mine.push_back(Orv_RequestID::next().getValue());
        });
    for (std::thread& w : workers)
        w.join();
    Orv_RequestIDTestAccess::restartAt(resume);

    std::vector<std::int32_t> all;
    for (const std::vector<std::int32_t>& mine : taken) {
        // Each thread sees its numbers in the order of its calls, across the wrap.
        for (std::size_t i = 1; i < mine.size(); ++i)
            EXPECT_TRUE(mine[i] > mine[i - 1] || (mine[i - 1] > INT32_MAX - 1000 && mine[i] <= 3000))
                << mine[i - 1] << " " << mine[i];
        all.insert(all.end(), mine.begin(), mine.end());
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all.end(), std::adjacent_find(all.begin(), all.end()));
    // The 1000 values up to the largest one, then 1 to 3000: Callback (-2),
    // Invalid (-1) and Session (0) are never a request's.
    ASSERT_EQ(4000u, all.size());
    EXPECT_EQ((std::vector<std::int32_t>{1, 3000, INT32_MAX - 999, INT32_MAX}),
              (std::vector<std::int32_t>{all.front(), all[2999], all[3000], all.back()}));
}
