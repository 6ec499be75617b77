// Randomized delivery of the result families against a model of the protocol.
//
// Each round fills a result with random answers (successes and errors), makes
// random handler calls throw (standard or foreign exceptions), and calls
// deliverNext() a random number of times beyond the end. The model says what
// must happen: each answer handed exactly once, in order, to its handler
// (succeeded or failed), and finished() with the answer that exhausts a final
// result and again on every call after it; a partial result never finishes.
// The answers of deliverNext() follow the same model.
//
// Reproducible: the seed is printed; ZEL_TEST_SEED=<n> runs that seed again.
#include "ResultsTestSupport.h"

#include "Zel_CreateFolderUniqueRes.h"
#include "Zel_CreateNodeUniqueRes.h"
#include "Zel_CreateReservationRes.h"
#include "Zel_GetApplicationSettingsRes.h"
#include "Zel_GetChildrenRes.h"
#include "Zel_GetLinkedProjectsRes.h"
#include "Zel_GetNodeRes.h"
#include "Zel_GetSyncedProjRootRes.h"
#include "Zel_RemoveReservationRes.h"
#include "Zel_RenameUniqueRes.h"
#include "Zel_SetApplicationSettingsRes.h"
#include "Zel_SetUserSettingsRes.h"
#include "Zel_SettingsRes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

using namespace ResultsTest;

namespace {

std::uint32_t testSeed()
{
    if (const char* text = std::getenv("ZEL_TEST_SEED"))
        return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
    return std::random_device()();
}

// One round's plan: the answers (true: an error), whether the result is
// final, how many calls go past the end, and which handler calls throw.
struct Plan
{
    std::vector<bool> errors;
    bool finalResult = true;
    int extraCalls = 0;
    std::vector<std::pair<std::size_t, bool>> throwing; // 1-based call, foreign
};

Plan makePlan(std::mt19937& random)
{
    Plan plan;
    const int answers = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < answers; ++i)
        plan.errors.push_back(std::uniform_int_distribution<int>(0, 3)(random) == 0);
    plan.finalResult = std::uniform_int_distribution<int>(0, 3)(random) != 0;
    plan.extraCalls = std::uniform_int_distribution<int>(0, 3)(random);
    const std::size_t handlerCalls = plan.errors.size() + (plan.finalResult ? 1 + plan.extraCalls : 0);
    for (std::size_t call = 1; call <= handlerCalls; ++call) {
        const int die = std::uniform_int_distribution<int>(0, 9)(random);
        if (die < 2)
            plan.throwing.emplace_back(call, die == 1);
    }
    return plan;
}

// The model: the handler calls and the answers of deliverNext(). item(i, e)
// is the line of the i-th answer (e: an error).
template <class Line>
void model(const Plan& plan, Line item, Calls& calls, std::string& answers)
{
    const std::size_t count = plan.errors.size();
    for (std::size_t i = 0; i < count; ++i) {
        calls.push_back(item(i, plan.errors[i]));
        const bool last = i + 1 == count;
        if (last && plan.finalResult)
            calls.push_back("finished()");
        answers += last ? 'F' : 'T';
    }
    const int after = plan.extraCalls + (count == 0 ? 1 : 0);
    for (int i = 0; i < after; ++i) {
        if (plan.finalResult)
            calls.push_back("finished()");
        answers += 'F';
    }
}

// Fills res through fill(res, log, i, isError) and delivers it per the plan.
template <class Res, class Callback, class Fill>
void runRound(const Plan& plan, Fill fill, Calls& calls, std::string& answers)
{
    CallLog log;
    for (const auto& throwing : plan.throwing)
        log.throwAt(throwing.first, throwing.second);
    Res result(boost::make_shared<Callback>(log), plan.finalResult);
    for (std::size_t i = 0; i < plan.errors.size(); ++i)
        fill(result, log, i, plan.errors[i]);
    const std::size_t total = std::max<std::size_t>(plan.errors.size(), 1) + static_cast<std::size_t>(plan.extraCalls);
    for (std::size_t i = 0; i < total; ++i)
        answers += result.deliverNext() ? 'T' : 'F';
    calls = log.calls;
}

std::string name(std::size_t i)
{
    return "a" + std::to_string(i);
}

std::string errorName(std::size_t i)
{
    return "e" + std::to_string(i);
}

// Runs one round of Res with Callback, filled by fill, and compares it with
// the model, whose answer lines line(i, isError) gives.
template <class Res, class Callback, class Fill, class Line>
void round(const Plan& plan, Fill fill, Line line)
{
    Calls calls;
    std::string answers;
    runRound<Res, Callback>(plan, fill, calls, answers);
    Calls expectedCalls;
    std::string expectedAnswers;
    model(plan, line, expectedCalls, expectedAnswers);
    EXPECT_EQ(calls, expectedCalls) << typeid(Res).name();
    EXPECT_EQ(answers, expectedAnswers) << typeid(Res).name();
}

std::string failedLine(std::size_t i)
{
    return "failed(" + errorName(i) + ")";
}

template <class Res, class CB>
void nodeRound(const Plan& plan)
{
    round<Res, NodeCB<CB>>(
        plan,
        [](Res& result, CallLog& log, std::size_t i, bool error) {
            result.setResult(log.node(name(i)), error ? log.error(errorName(i)) : ok());
        },
        [](std::size_t i, bool error) { return error ? failedLine(i) : "succeeded(" + name(i) + ")"; });
}

template <class Res, class CB>
void errorOnlyRound(const Plan& plan)
{
    round<Res, VoidCB<CB>>(
        plan,
        [](Res& result, CallLog& log, std::size_t i, bool error) {
            result.setResult(error ? log.error(errorName(i)) : ok());
        },
        [](std::size_t i, bool error) { return error ? failedLine(i) : std::string("succeeded()"); });
}

template <class Res, class CB>
void textRound(const Plan& plan)
{
    round<Res, TextCB<CB>>(
        plan,
        [](Res& result, CallLog& log, std::size_t i, bool error) {
            result.setResult(QString::fromStdString(name(i)), error ? log.error(errorName(i)) : ok());
        },
        [](std::size_t i, bool error) { return error ? failedLine(i) : "succeeded(" + name(i) + ")"; });
}

TEST(Zel_ResultsModelTest, RandomFillsThrowingHandlersAndExtraCallsFollowTheDeliveryProtocol)
{
    const std::uint32_t seed = testSeed();
    std::printf("Zel_ResultsModelTest seed %u (ZEL_TEST_SEED=%u repeats it)\n", seed, seed);
    std::mt19937 random(seed);
    for (int round = 0; round < 3000 && !HasFailure(); ++round) {
        const Plan plan = makePlan(random);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round);
        switch (round % 13) {
        case 0: nodeRound<Zel_GetNodeRes, Zel_ResultCB>(plan); break;
        case 1: nodeRound<Zel_CreateNodeUniqueRes, Zel_ResultCB>(plan); break;
        case 2: nodeRound<Zel_GetChildrenRes, Zel_ResultCB>(plan); break;
        case 3: nodeRound<Zel_GetLinkedProjectsRes, Zel_ResultCB>(plan); break;
        case 4: nodeRound<Zel_GetSyncedProjRootRes, Zel_ResultCB>(plan); break;
        case 5: nodeRound<Zel_CreateFolderUniqueRes, Zel_CreateFolderUniqueCB>(plan); break;
        case 6: nodeRound<Zel_RenameUniqueRes, Zel_RenameUniqueCB>(plan); break;
        case 7: errorOnlyRound<Zel_CreateReservationRes, Zel_CreateReservationCB>(plan); break;
        case 8: errorOnlyRound<Zel_RemoveReservationRes, Zel_RemoveReservationCB>(plan); break;
        case 9: errorOnlyRound<Zel_SetApplicationSettingsRes, Zel_SetApplicationSettingsCB>(plan); break;
        case 10: errorOnlyRound<Zel_SetUserSettingsRes, Zel_SetUserSettingsCB>(plan); break;
        case 11: textRound<Zel_GetApplicationSettingsRes, Zel_GetApplicationSettingsCB>(plan); break;
        default: textRound<Zel_SettingsRes, Zel_SettingsCB>(plan); break;
        }
    }
}

} // namespace
