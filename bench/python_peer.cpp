// The C++ side of bench/bench_python.py: the same requests as the Python
// script, through the convenience layer (zel::submitAndWait), on the same
// kind of session. Prints one line per row: its name and the median
// nanoseconds per request of RUNS runs (1 by default).
//   python_peer COUNT [RUNS]
#include <zel/ZelMemory.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Runs body(i) for i = 0 … count-1, repeat times, and times each run with the steady clock. It
// returns the median of the per-call averages. Example: runs of 1200, 900 and 1000 ns per call
// sort to 900, 1000, 1200, and index 3/2 = 1 gives 1000. For an even repeat such as 2, index 1
// picks the larger of the two values.
template <class Body>
double medianNsPerCall(int count, int repeat, Body body)
{
    std::vector<double> runs;
    for (int run = 0; run < repeat; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
            body(i);
        // The double-valued nanosecond duration keeps fractions, so the division by count below
        // does not truncate.
        const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
        runs.push_back(spent.count() / count);
    }
    std::sort(runs.begin(), runs.end());
    // runs is never empty here, because main rejects a repeat below 1 before calling this.
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // atoi yields 0 for text that is not a number, so an argument like "abc" ends in exit status 2
    // below.
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int repeat = argc > 2 ? std::atoi(argv[2]) : 1;
    // Status 2 marks bad arguments. Status 1 marks a failed setup step or a failed timed request.
    if (count <= 0 || repeat <= 0)
        return 2;
    Orv_Engine engine;
    auto session = Zel_MemorySession::open(QStringLiteral("memory:"), &engine);
    auto login = zel::submitAndWait<Zel_LoginCB>(
        engine, [&](auto cb) { return session->makeLoginReqSP("editor", "editor", nullptr, cb); });
    auto footage = zel::submitAndWait<Zel_NodeCB>(engine, [&](auto cb) {
        return session->makeNodeReqSP(Zel_Directory(QStringLiteral("/Evening News/Footage"), QStringLiteral("/")), cb);
    });
    // The Footage node is needed to name the parent of the folder created next. With no answer
    // there is nothing to build on, so setup fails.
    if (!login.ok() || !footage.ok() || footage.answers.empty())
        return 1;
    auto folder = zel::submitAndWait<Zel_CreateFolderCB>(engine, [&](auto cb) {
        return session->makeCreateFolderReqSP(zel::moniker(footage.answers.front()), QStringLiteral("Bench"), cb);
    });
    if (!folder.ok() || folder.answers.empty())
        return 1;
    // Every timed request targets this freshly created folder.
    const boost::shared_ptr<Zel_Node> node = folder.answers.front();

    bool ok = true;
    const double getNode = medianNsPerCall(count, repeat, [&](int) {
        auto reply = zel::submitAndWait<Zel_ResultCB>(
            engine, [&](auto cb) { return session->makeGetNodeReqSP(zel::moniker(node), cb); });
        // Once ok is false it stays false; timing still goes on for the remaining calls.
        ok = ok && reply.ok() && reply.answers.size() == 1;
    });
    const double setProperties = medianNsPerCall(count, repeat, [&](int i) {
        Zel_PropertyList properties;
        // Each call writes a different value (T0, T1, …) within a run, and the same values repeat
        // in the next run.
        properties.append(Zel_Property(QStringLiteral("Tape"), QStringLiteral("T%1").arg(i), QString()));
        auto reply = zel::submitAndWait<Zel_SetPropertiesCB>(
            engine, [&](auto cb) { return session->makeSetPropertiesReqSP(zel::moniker(node), properties, cb); });
        ok = ok && reply.ok();
    });
    std::printf("get_node %.0f\nset_properties %.0f\n", getNode, setProperties);
    // Both timings are printed even when some reply failed; only the exit status reports the
    // failure.
    return ok ? 0 : 1;
}
