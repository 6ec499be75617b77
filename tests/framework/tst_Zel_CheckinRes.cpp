// Check-in, check-in update, start-up and add-dependency results.
#include "ResultsTestSupport.h"

#include "Zel_AddDependencyRes.h"
#include "Zel_CheckinRes.h"
#include "Zel_CheckinUpdateRes.h"
#include "Zel_Dependency.h"
#include "Zel_StartupRes.h"

#include <gtest/gtest.h>

using namespace ResultsTest;

namespace {

// Records the add-dependency success as one log line, the node followed by each dependency in list
// order, so a lost, duplicated or reordered dependency shows up as a different line.
struct DependencyCB : Recording<Zel_DependencyCB>
{
    using Recording::Recording;
    void succeeded(NodeSP node, Zel_DependencySPList dependencies) override
    {
        // mLog.arg gives the name the log registered for an object, such as "n" from log.node("n")
        // or "dep1" from log.named.
        std::string line = "succeeded(" + mLog.arg(node);
        for (const auto& dependency : dependencies)
            line += "," + mLog.arg(dependency);
        mLog.record(line + ")");
    }
};

} // namespace

// Each handler call in turn is made to throw, with both kinds of thrown value, for final and
// non-final results; the log and the return values must match the run where nothing throws.
TEST(Zel_CheckinResTest, DeliversEachOutcomeAndFinishesAfterTheLastOfAFinalResultWhateverHandlersThrow)
{
    // Call 0 throws nowhere; call 4 is finished(). A throwing handler loses
    // nothing: the answers are as if it had returned.
    for (std::size_t throwingCall : {0u, 1u, 2u, 3u, 4u}) {
        // The second throwAt argument switches the thrown value to an int, as the "(int)" label in
        // the trace shows.
        for (bool foreign : {false, true}) {
            for (bool finalResult : {true, false}) {
                SCOPED_TRACE(testing::Message() << "throwing call " << throwingCall << (foreign ? " (int)" : "")
                                                << (finalResult ? " final" : ""));
                CallLog log;
                log.throwAt(throwingCall, foreign);
                Zel_CheckinRes result(boost::make_shared<CheckinCB>(log), finalResult);
                result.addItem(log.desc("d1"), log.node("n1"), log.text("t1"), ok());
                // A failed item hands over only its descriptor and error: n2 and t2 never reach
                // the callback.
                result.addItem(log.desc("d2"), log.node("n2"), log.text("t2"), log.error("e2"));
                result.addItem(log.desc("d3"), log.node("n3"), log.text("t3"), ok());
                // Three deliverNext() calls for three items, true, true, then false; a final
                // result's finished() comes inside the last call.
                EXPECT_EQ(deliverAll(result), "TTF");
                Calls expected{"succeeded(d1,n1,t1)", "failed(d2,e2)", "succeeded(d3,n3,t3)"};
                if (finalResult)
                    expected.push_back("finished()");
                EXPECT_EQ(log.calls, expected);
            }
        }
    }

    // An empty final result still reports its end: the single deliverNext() returns false and
    // calls only finished().
    CallLog log;
    Zel_CheckinRes empty(boost::make_shared<CheckinCB>(log), true);
    EXPECT_FALSE(empty.deliverNext());
    EXPECT_EQ(log.calls, (Calls{"finished()"}));
}

TEST(Zel_CheckinResTest, NoCallbackDeliversNothingAndANullErrorMeansSuccess)
{
    // With no callback the item is consumed and the only call returns false, even though the
    // record, code 4, is an error.
    Zel_CheckinRes orphan(boost::shared_ptr<Zel_CheckinCB>(), true);
    orphan.addItem(boost::make_shared<Zel_MobDesc>(), boost::make_shared<Zel_Node>(), boost::make_shared<QString>(),
                   boost::make_shared<Zel_Error>(4, QString()));
    EXPECT_FALSE(orphan.deliverNext());

    CallLog log;
    Zel_CheckinRes result(boost::make_shared<CheckinCB>(log), false);
    // An empty error pointer counts as success, and an empty text pointer is passed through and
    // logged as "null".
    result.addItem(log.desc("d"), log.node("n"), TextSP(), ErrorSP());
    EXPECT_FALSE(result.deliverNext());
    EXPECT_EQ(log.calls, (Calls{"succeeded(d,n,null)"}));
}

TEST(Zel_CheckinUpdateResTest, DeliversSuccessesWithoutArgumentsAndOnlyAFinalResultFinishes)
{
    // Delivery and throwing handlers: the check-in list helper, tested above.
    CallLog log;
    // Both results share one log, so the expected list covers the final result first and the
    // partial one after it.
    Zel_CheckinUpdateRes result(boost::make_shared<VoidCB<Zel_CheckinUpdateCB>>(log), true);
    result.addItem(ok());
    result.addItem(log.error("e2"));
    // An empty error pointer is delivered as succeeded(), the same as ok().
    result.addItem(ErrorSP());
    EXPECT_EQ(deliverAll(result), "TTF");
    Zel_CheckinUpdateRes partial(boost::make_shared<VoidCB<Zel_CheckinUpdateCB>>(log), false);
    partial.addItem(ok());
    EXPECT_FALSE(partial.deliverNext());
    EXPECT_EQ(log.calls, (Calls{"succeeded()", "failed(e2)", "succeeded()", "finished()", "succeeded()"}));
}

// One record is delivered again on each call, deliverNext() always returns false, and finished()
// never comes even though the result is final.
TEST(Zel_StartupResTest, DeliversItsOneRecordOnEveryCallWithoutEndNoticeAndNothingWithoutARecord)
{
    CallLog log;
    // The second handler call throws a non-int value and the third an int; both are still logged
    // as delivered.
    log.throwAt(2);
    log.throwAt(3, true);
    Zel_StartupRes result(boost::make_shared<StartupCB>(log), true);
    EXPECT_FALSE(result.deliverNext()); // no record: nothing
    result.setError(ok());
    for (int call = 0; call < 3; ++call) // the second and third handler calls throw
        EXPECT_FALSE(result.deliverNext());
    result.setError(log.error("e"));
    EXPECT_FALSE(result.deliverNext());
    // An empty pointer leaves no record: a failure set earlier never turns
    // into a made-up success. A copy keeps the record it was made with.
    const Zel_StartupRes copy(result);
    result.setError(ErrorSP());
    EXPECT_FALSE(result.deliverNext());
    EXPECT_FALSE(Zel_StartupRes(copy).deliverNext());
    EXPECT_EQ(log.calls, (Calls{"succeeded()", "succeeded()", "succeeded()", "failed(e)", "failed(e)"}));

    // A record with no callback produces no call and still returns false.
    Zel_StartupRes orphan(boost::shared_ptr<Zel_StartupCB>(), true);
    orphan.setError(boost::make_shared<Zel_Error>(1, QString()));
    EXPECT_FALSE(orphan.deliverNext());
}

TEST(Zel_AddDependencyResTest, DeliversNodeAndDependencyListThenFinishesInTheSameCall)
{
    CallLog log;
    // finalResult is true, so the single item is followed by finished().
    Zel_AddDependencyRes result(boost::make_shared<DependencyCB>(log), true);
    Zel_DependencySPList dependencies;
    dependencies.append(log.named(boost::make_shared<Zel_Dependency>(), "dep1"));
    dependencies.append(log.named(boost::make_shared<Zel_Dependency>(), "dep2"));
    result.setResult(log.node("n"), dependencies, ok());
    dependencies.clear(); // the result holds its own copy of the list
    EXPECT_FALSE(result.deliverNext());
    EXPECT_EQ(log.calls, (Calls{"succeeded(n,dep1,dep2)", "finished()"}));
}
