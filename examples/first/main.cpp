// Log in to the in-memory sample server and list the top folder.
#include <zel/ZelMemory.h>

#include <cstdio>

int main()
{
    Orv_Engine engine;
    auto session = Zel_MemorySession::open("memory:", &engine);
    // The lambda builds the request around the callback that submitAndWait provides. The login
    // result is only described below, never checked.
    auto login = zel::submitAndWait<Zel_LoginCB>(
        engine, [&](auto cb) { return session->makeLoginReqSP("editor", "editor", nullptr, cb); });
    auto children = zel::submitAndWait<Zel_ResultCB>(
        engine, [&](auto cb) { return session->makeGetChildrenReqSP(session->getRootMonikerSP(), cb); });
    for (auto& node : children.answers)
        std::printf("%s\n", qPrintable(node->getName()));
    std::printf("login %s; listing %s\n", qPrintable(zel::describe(login)), qPrintable(zel::describe(children)));
    // The exit status depends on the listing alone: 0 when children.ok(), 1 otherwise.
    return children.ok() ? 0 : 1;
}
