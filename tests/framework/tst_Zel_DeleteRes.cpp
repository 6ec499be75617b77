/*
 * Checks that every Zel_DeleteRes setter queues an item of its own kind and that delivery hands
 * each item to its matching handler in the order the items were set, then calls finished() for a
 * final result. It also covers success setters given error records, empty error pointers, handlers
 * that throw and an empty callback.
 */
#include "ResultsTestSupport.h"

#include "Zel_DeleteRes.h"

#include <gtest/gtest.h>

#include <climits>

using namespace ResultsTest;

TEST(Zel_DeleteResTest, EveryItemKindReachesItsOwnHandlerWithArgumentsInStorageOrderThenFinishes)
{
    CallLog log;
    Zel_DeleteRes result(boost::make_shared<DeleteCB>(log), true);
    // The extreme long values must arrive unchanged, with no narrowing on the way to the handler.
    result.setRemoteAssetDeleteSuccessTotalResult(LONG_MAX, ok());
    result.setRemoteMetadataDeleteSuccessTotalResult(LONG_MIN, ok());
    result.setRemoteMetadataDeleteErrorPartialResult(log.mob("m1"), log.error("e3"));
    result.setRemoteMediaDeleteSuccessPartialResult(log.mob("m2"), ok());
    result.setRemoteMediaDeleteErrorPartialResult(log.text("a"), log.text("b"), log.text("c"), log.text("d"),
                                                  log.text("e"), log.error("e5"));
    result.setLocalDeleteMediaSuccessPartialResult(log.mob("m3"), ok());
    result.setLocalDeleteMediaErrorPartialResult(log.text("w"), log.text("x"), log.text("y"), log.text("z"),
                                                 log.error("e7"));
    result.setLocalDeleteMobNotFoundErrorPartialResult(log.mob("m4"), log.error("e8"));
    // A second error result is queued next to the first rather than replacing it, which is why two
    // errorResult calls are expected.
    result.setErrorResult(log.error("e9"));
    result.setErrorResult(log.error("e10"));
    EXPECT_TRUE(log.calls.empty()) << "setters never deliver";

    // Ten items give nine true returns; the last call returns false and also delivers finished().
    EXPECT_EQ(deliverAll(result), "TTTTTTTTTF");
    EXPECT_EQ(
        log.calls,
        (Calls{"remoteAssetDeleteSuccessTotalResult(" + std::to_string(LONG_MAX) + ")",
               "remoteMetadataDeleteSuccessTotalResult(" + std::to_string(LONG_MIN) + ")",
               "remoteMetadataDeleteErrorPartialResult(m1,e3)", "remoteMediaDeleteSuccessPartialResult(m2)",
               "remoteMediaDeleteErrorPartialResult(a,b,c,d,e,e5)", "localDeleteMediaSuccessPartialResult(m3)",
               "localDeleteMediaErrorPartialResult(w,x,y,z,e7)", "localDeleteMobNotFoundErrorPartialResult(m4,e8)",
               "errorResult(e9)", "errorResult(e10)", "finished()"}));

    CallLog emptyLog;
    // A non-final empty result calls nothing at all, while the final one adds the single
    // finished() to the shared log.
    Zel_DeleteRes partial(boost::make_shared<DeleteCB>(emptyLog), false);
    EXPECT_FALSE(partial.deliverNext());
    Zel_DeleteRes finalRes(boost::make_shared<DeleteCB>(emptyLog), true);
    EXPECT_FALSE(finalRes.deliverNext());
    EXPECT_EQ(emptyLog.calls, (Calls{"finished()"})) << "an empty result finishes only when final";
}

TEST(Zel_DeleteResTest, TheItemKindPicksTheHandlerWhateverItsRecordAndNullRecordsAreNoError)
{
    CallLog log;
    Zel_DeleteRes result(boost::make_shared<DeleteCB>(log), true);
    // The setter, not the record, decides the handler: a success setter given an error still
    // reaches the success handler, and the error is not passed on.
    result.setRemoteAssetDeleteSuccessTotalResult(1, log.error("e1"));
    // Code 0 still counts as an error, since only -1 means no error.
    result.setRemoteMetadataDeleteSuccessTotalResult(2, log.error("e2", 0));
    result.setRemoteMediaDeleteSuccessPartialResult(log.mob("m"), log.error("e3"));
    result.setLocalDeleteMediaSuccessPartialResult(log.mob("n"), log.error("e4"));
    EXPECT_TRUE(result.isCurrentResultError()) << "the record still classifies the item";
    // The handlers receive a real "no error" record, never an empty pointer.
    result.setErrorResult(ErrorSP());
    result.setRemoteMetadataDeleteErrorPartialResult(log.mob("m"), ErrorSP());
    EXPECT_EQ(deliverAll(result), "TTTTTF");
    EXPECT_EQ(log.calls,
              (Calls{"remoteAssetDeleteSuccessTotalResult(1)", "remoteMetadataDeleteSuccessTotalResult(2)",
                     "remoteMediaDeleteSuccessPartialResult(m)", "localDeleteMediaSuccessPartialResult(n)",
                     "errorResult(anon)", "remoteMetadataDeleteErrorPartialResult(m,anon)", "finished()"}));
}

TEST(Zel_DeleteResTest, HandlerExceptionsAndAnEmptyCallbackLoseNoItem)
{
    // Call 4 is finished(); call 2 throws an int, the others another type.
    for (std::size_t throwingCall : {1u, 2u, 4u}) {
        SCOPED_TRACE(testing::Message() << "throwing call " << throwingCall);
        CallLog log;
        log.throwAt(throwingCall, throwingCall == 2);
        Zel_DeleteRes result(boost::make_shared<DeleteCB>(log), true);
        result.setErrorResult(log.error("e1"));
        result.setRemoteMediaDeleteSuccessPartialResult(log.mob("m"), ok());
        result.setRemoteAssetDeleteSuccessTotalResult(9, ok());
        EXPECT_EQ(deliverAll(result), "TTF");
        EXPECT_EQ(log.calls,
                  (Calls{"errorResult(e1)", "remoteMediaDeleteSuccessPartialResult(m)",
                         "remoteAssetDeleteSuccessTotalResult(9)", "finished()"}));
    }

    // With no callback both items are still consumed, so haveResults() is false afterwards.
    Zel_DeleteRes orphan(boost::shared_ptr<Zel_DeleteCB>(), true);
    orphan.setErrorResult(boost::make_shared<Zel_Error>(1, QString()));
    orphan.setLocalDeleteMediaSuccessPartialResult(boost::make_shared<Zel_MobID>(), ok());
    EXPECT_EQ(deliverAll(orphan), "TF");
    EXPECT_FALSE(orphan.haveResults());

    // An item handed an empty callback calls nothing.
    Zel_DeleteRes::ResultItem item(ok());
    item.deliver(boost::shared_ptr<Zel_DeleteCB>());
}
