// The delivery protocol of Zel_Res and the generic results built on it: one
// stored answer per deliverNext(), its payload (only that) to the callback.
#include "ResultsTestSupport.h"

#include "Zel_CheckinRes.h"
#include "Zel_ChildrenRes.h"
#include "Zel_DeleteNodeRes.h"
#include "Zel_GetNodeRes.h"
#include "Zel_GetReservationsRes.h"
#include "Zel_GetUserSettingsRes.h"
#include "Zel_NodeResolutionsRes.h"

#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

using namespace ResultsTest;

TEST(Zel_GenericResTest, EachFamilyHandsOverEveryPayloadValueInOrderWhateverHandlersThrow)
{
    CallLog log;
    log.throwAt(2);       // finished()
    log.throwAt(3, true); // succeeded(1,a), with an int
    Zel_GetReservationsRes reservations(boost::make_shared<GetReservationsCB>(log), true);
    reservations.setResult(QStringLiteral("held by ann"), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC), ok());
    EXPECT_EQ(deliverAll(reservations), "F");

    // The settings type is passed through unchanged, named or not.
    Zel_GetUserSettingsRes user(boost::make_shared<GetUserSettingsCB>(log), false);
    user.setResult(Zel_GetUserSettingsCB::UserSettingsProject, QStringLiteral("a"), ok());
    user.setResult(static_cast<Zel_GetUserSettingsCB::UserSettingsType>(-77), QStringLiteral("b"), log.error("e2"));
    EXPECT_EQ(deliverAll(user), "TF");

    Zel_NodeResolutionsRes resolutions(boost::make_shared<NodeResolutionsCB>(log), false);
    resolutions.setResult(log.mob("mob"), log.text("label"), ok());
    EXPECT_EQ(deliverAll(resolutions), "F");

    // Both item kinds of the children result; of the node-and-flags form the
    // second flag is the one handed over.
    Zel_ChildrenRes children(boost::make_shared<ChildrenCB>(log), true);
    const NodeSP n1 = log.node("n1"), n2 = log.node("n2");
    children.setResult(n1, false, true, ok());
    children.setResult(n1, true, false, ok());
    children.setResult(n1, n2, ok());
    children.setResult(n2, n1, log.error("e4"));
    children.setResult(n2, true, true, log.error("e5"));
    EXPECT_EQ(deliverAll(children), "TTTTF");

    Zel_DeleteNodeRes deleted(boost::make_shared<ResultBoolCB>(log), false);
    deleted.setResult(true, ok());
    deleted.setResult(false, log.error("e6"));
    EXPECT_EQ(deliverAll(deleted), "TF");
    EXPECT_EQ(log.calls,
              (Calls{"succeeded(held by ann,2021-03-04T05:06:07Z)", "finished()", "succeeded(1,a)", "failed(e2)",
                     "succeeded(mob,label)", "succeeded(n1,true)", "succeeded(n1,false)", "succeeded(n1,n2)",
                     "failed(n2,e4)", "failed(n2,e5)", "finished()", "succeeded(true)", "failed(e6)"}));
    static_assert(sizeof(Zel_GetUserSettingsCB::UserSettingsType) == 4, "a 32-bit value");
}

TEST(Zel_ResTest, EmptyCallbackConsumesItemsAndNullErrorMeansNoError)
{
    // No callback: nothing is called, yet delivery comes to an end.
    Zel_GetNodeRes orphan(boost::shared_ptr<Zel_ResultCB>(), true);
    orphan.setResult(boost::make_shared<Zel_Node>(), ok());
    orphan.setResult(boost::make_shared<Zel_Node>(), boost::make_shared<Zel_Error>(3, QString()));
    EXPECT_EQ(deliverAll(orphan), "TF");
    EXPECT_FALSE(orphan.deliverNext());
    EXPECT_FALSE(orphan.haveResults());

    // An empty error pointer is a success and is never read through.
    CallLog log;
    Zel_GetNodeRes result(boost::make_shared<NodeCB<Zel_ResultCB>>(log), true);
    result.setResult(log.node("n1"), ErrorSP());
    EXPECT_FALSE(result.isCurrentResultError());
    EXPECT_EQ(deliverAll(result), "F");
    EXPECT_EQ(log.calls, (Calls{"succeeded(n1)", "finished()"}));
}

namespace {

// An error record whose code cannot be read: isError() throws.
struct UnreadableError : Zel_Error
{
    const int getCode() const override { throw std::runtime_error("unreadable code"); }
};

// A node result whose own haveResults() or isCurrentResultError() throws (an
// int) while the cursor stands at the given item.
struct ThrowingQuestionsRes : Zel_GetNodeRes
{
    ThrowingQuestionsRes(boost::shared_ptr<Zel_ResultCB> callback, quint64 haveResultsThrowsAt, quint64 verdictThrowsAt)
        : Zel_GetNodeRes(callback, true)
        , mHaveResultsThrowsAt(haveResultsThrowsAt)
        , mVerdictThrowsAt(verdictThrowsAt)
    {
    }
    bool haveResults() override { return mCursor == mHaveResultsThrowsAt ? throw 1 : Zel_GetNodeRes::haveResults(); }
    bool isCurrentResultError() override
    {
        return mCursor == mVerdictThrowsAt ? throw 2 : Zel_GetNodeRes::isCurrentResultError();
    }
    quint64 mHaveResultsThrowsAt, mVerdictThrowsAt;
};

// A result derived straight from Zel_Res that keeps items the base cannot see
// and cannot tell whether its current item is an error.
struct OpaqueRes : Zel_Res
{
    OpaqueRes(CallLog& log, bool finalResult)
        : Zel_Res(boost::shared_ptr<Orv_ResultsCB>(), finalResult)
        , mLog(log)
    {
    }
    bool haveResults() override { return mLeft > 0; }
    bool isCurrentResultError() override { throw std::logic_error("no verdict"); }
    void doFailed() override { --mLeft, mLog.record("doFailed"); }
    void doSucceeded() override { --mLeft, mLog.record("doSucceeded"); }
    void doFinished() override { mLog.record("doFinished"); }
    CallLog& mLog;
    int mLeft = 3;
};

} // namespace

TEST(Zel_ResTest, ThrowingQuestionsEndTheCallAndTheNextCallMovesOnToTheNextItem)
{
    // An item whose record cannot be read is passed over: the call that meets
    // it ends, the next one delivers the following item, and the end notice
    // still comes.
    {
        CallLog log;
        Zel_GetNodeRes result(boost::make_shared<NodeCB<Zel_ResultCB>>(log), true);
        result.setResult(log.node("n1"), ok());
        result.setResult(log.node("n2"), boost::make_shared<UnreadableError>());
        result.setResult(log.node("n3"), ok());
        result.setResult(log.node("n4"), boost::make_shared<UnreadableError>());
        EXPECT_EQ(deliverAll(result), "TTTF");
        EXPECT_EQ(log.calls, (Calls{"succeeded(n1)", "succeeded(n3)", "finished()"}));
    }
    // The same for a derived result whose own questions throw: haveResults()
    // before the first item and after the second, isCurrentResultError() at the
    // third.
    {
        CallLog log;
        ThrowingQuestionsRes result(boost::make_shared<NodeCB<Zel_ResultCB>>(log), 0, 2);
        for (const char* name : {"n1", "n2", "n3", "n4"})
            result.setResult(log.node(name), ok());
        EXPECT_EQ(deliverAll(result), "TTTF");
        EXPECT_EQ(log.calls, (Calls{"succeeded(n2)", "succeeded(n4)", "finished()"}));

        CallLog afterLog;
        ThrowingQuestionsRes after(boost::make_shared<NodeCB<Zel_ResultCB>>(afterLog), 1, 99);
        for (const char* name : {"n1", "n2", "n3"})
            after.setResult(afterLog.node(name), ok());
        EXPECT_EQ(deliverAll(after), "TTF");
        EXPECT_EQ(afterLog.calls, (Calls{"succeeded(n1)", "succeeded(n3)", "finished()"}));
    }
    // A result whose items the base cannot pass over ends at the first
    // unanswerable question; a final one still reports the end.
    for (bool finalResult : {true, false}) {
        CallLog log;
        OpaqueRes result(log, finalResult);
        EXPECT_EQ(deliverAll(result), "F");
        EXPECT_EQ(log.calls, finalResult ? Calls{"doFinished"} : Calls{});
    }
}

namespace {

// A node result that replaces all five delivery operations: each records its
// call; the verdict is the base's, or "error" for every item with allErrors.
struct ReplacingRes : Zel_GetNodeRes
{
    ReplacingRes(CallLog& log, bool allErrors)
        : Zel_GetNodeRes(boost::make_shared<NodeCB<Zel_ResultCB>>(log), true)
        , mLog(log)
        , mAllErrors(allErrors)
    {
    }
    bool haveResults() override { return mLog.record("haveResults"), Zel_GetNodeRes::haveResults(); }
    bool isCurrentResultError() override
    {
        return mLog.record("isCurrentResultError"), mAllErrors || Zel_GetNodeRes::isCurrentResultError();
    }
    void doFailed() override { mLog.record("doFailed"), Zel_GetNodeRes::doFailed(); }
    void doSucceeded() override { mLog.record("doSucceeded"), Zel_GetNodeRes::doSucceeded(); }
    void doFinished() override { mLog.record("doFinished"); }
    CallLog& mLog;
    bool mAllErrors;
};

} // namespace

TEST(Zel_ResTest, DerivedResultReplacesEveryDeliveryOperationThroughItsSlot)
{
    // Delivery may call a generic result's own operations directly, but only
    // while the object's slots hold them: a class derived from it that
    // replaces them is asked every question and does every step itself.
    CallLog log;
    ReplacingRes result(log, false);
    result.setResult(log.node("n1"), ok());
    result.setResult(log.node("n2"), log.error("e2"));
    Orv_Result& engineView = result; // the call the engine makes
    EXPECT_TRUE(engineView.deliverNext());
    EXPECT_FALSE(engineView.deliverNext());
    EXPECT_EQ(log.calls,
              (Calls{"haveResults", "isCurrentResultError", "doSucceeded", "succeeded(n1)", "haveResults",
                     "haveResults", "isCurrentResultError", "doFailed", "failed(e2)", "haveResults", "doFinished"}));

    CallLog errorsLog;
    ReplacingRes errors(errorsLog, true);
    errors.setResult(errorsLog.node("n1"), errorsLog.error("ok1", -1));
    Orv_Result& errorsView = errors;
    EXPECT_FALSE(errorsView.deliverNext());
    EXPECT_EQ(errorsLog.calls,
              (Calls{"haveResults", "isCurrentResultError", "doFailed", "failed(ok1)", "haveResults", "doFinished"}));
}

TEST(Zel_ResTest, ThreadExitInsideAHandlerEndsOnlyThatThreadAndDeliveryGoesOn)
{
    // pthread_exit unwinds with an exception that must not be swallowed; a
    // result that caught it would abort the process.
    {
        CallLog log;
        log.exitThreadAt(1);
        log.exitThreadAt(4);
        Zel_GetNodeRes result(boost::make_shared<NodeCB<Zel_ResultCB>>(log), true);
        result.setResult(log.node("n1"), ok());
        result.setResult(log.node("n2"), log.error("e2"));
        result.setResult(log.node("n3"), ok());
        EXPECT_EQ(deliverOnOwnThread(result), "X");
        EXPECT_EQ(deliverOnOwnThread(result), "T");
        EXPECT_EQ(deliverOnOwnThread(result), "X");
        EXPECT_EQ(log.calls, (Calls{"succeeded(n1)", "failed(e2)", "succeeded(n3)", "finished()"}));
    }
    {
        CallLog log;
        log.exitThreadAt(2);
        log.exitThreadAt(4);
        Zel_CheckinRes result(boost::make_shared<CheckinCB>(log), true);
        result.addItem(log.desc("d1"), log.node("n1"), log.text("t1"), ok());
        result.addItem(log.desc("d2"), log.node("n2"), log.text("t2"), log.error("e2"));
        result.addItem(log.desc("d3"), log.node("n3"), log.text("t3"), ok());
        EXPECT_EQ(deliverOnOwnThread(result), "T");
        EXPECT_EQ(deliverOnOwnThread(result), "X");
        EXPECT_EQ(deliverOnOwnThread(result), "X");
        EXPECT_EQ(log.calls, (Calls{"succeeded(d1,n1,t1)", "failed(d2,e2)", "succeeded(d3,n3,t3)", "finished()"}));
    }
}

TEST(Zel_ResTest, CopySharesCallbackAndPayloadKeepsItsOwnCursorAndReleasesTheCallbackLast)
{
    CallLog log;
    auto callback = boost::make_shared<NodeCB<Zel_ResultCB>>(log);
    boost::weak_ptr<Zel_ResultCB> watch = callback;
    auto original = boost::make_shared<Zel_GetNodeRes>(callback, true);
    callback.reset();
    original->setResult(log.node("n1"), ok());
    original->setResult(log.node("n2"), ok());
    EXPECT_TRUE(original->deliverNext());

    auto copy = boost::make_shared<Zel_GetNodeRes>(*original);
    EXPECT_FALSE(original->deliverNext());
    EXPECT_FALSE(copy->deliverNext()) << "the copy starts at the original's cursor";
    EXPECT_EQ(log.calls, (Calls{"succeeded(n1)", "succeeded(n2)", "finished()", "succeeded(n2)", "finished()"}));

    // Assignment takes over items and cursor; the callback lives while a result holds it.
    Zel_GetNodeRes assigned(boost::shared_ptr<Zel_ResultCB>(), false);
    assigned = *copy;
    EXPECT_TRUE(assigned.isFinalResult());
    EXPECT_FALSE(assigned.haveResults());
    original.reset();
    copy.reset();
    EXPECT_FALSE(watch.expired());
    assigned = Zel_GetNodeRes(boost::shared_ptr<Zel_ResultCB>(), false);
    EXPECT_TRUE(watch.expired());
}
