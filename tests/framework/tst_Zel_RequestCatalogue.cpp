// Every request class of the catalogue: its name and callback.
#include "zel_request_headers.h"

#include "Orv_ResultQ.h"
#include "Orv_ResultsCB.h"
#include "Zel_Res.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace {

// A callback whose only role is to be handed to a request and compared, by pointer, with what
// getCallback() returns; its request ID is built from the Callback kind.
struct AnyCB : Orv_ResultsCB
{
    AnyCB()
        : Orv_ResultsCB(Orv_RequestID(Orv_RequestID::Callback))
    {
    }
};

// A backend-style request: derives from the catalogue class and supplies the work.
template <class Request>
struct Concrete : Request
{
    // The catalogue classes take the callback as their single constructor argument, so this one
    // template fits every class in the list.
    explicit Concrete(boost::shared_ptr<Orv_ResultsCB> cb)
        : Request(cb)
    {
    }
    // Supplies the work a backend would give, so the catalogue class can be instantiated; it is
    // never run, because these tests only read the name and the callback.
    bool doProcess(boost::shared_ptr<Orv_Result>&) override { return true; }
};

// The three engine-side requests are completed through process() instead of doProcess(), so they
// need their own wrapper.
template <class Request>
struct ConcreteEngine : Request
{
    explicit ConcreteEngine(boost::shared_ptr<Orv_ResultsCB> cb)
        : Request(cb)
    {
    }
    bool process(boost::shared_ptr<Orv_ResultQ>) override { return true; }
};

template <class Request>
void expectZelRequest(const char* literal)
{
    // A fresh callback per class, so the equality check below proves this request kept the very
    // pointer it was given.
    const boost::shared_ptr<Orv_ResultsCB> callback = boost::make_shared<AnyCB>();
    const Concrete<Request> request(callback);
    // getName() must rebuild the same text from the stored Latin-1 name that name() returns as a
    // std::string.
    EXPECT_EQ(request.getName(), QString::fromLatin1(literal));
    EXPECT_EQ(request.name(), literal);
    EXPECT_EQ(request.getCallback(), callback);
}

// The name of the class, "Zel_Query" for the query request.
template <class Request>
std::string expectedName()
{
    int status = 0;
    // typeid names are mangled, so the demangler turns them back into source spellings; status is
    // 0 only when it succeeded.
    char* demangled = abi::__cxa_demangle(typeid(Request).name(), nullptr, nullptr, &status);
    // On failure the name becomes "?", which no request carries, so the comparisons fail instead
    // of passing by accident.
    std::string name = status == 0 ? demangled : "?";
    std::free(demangled);
    // The query request is the one class whose name differs from its class name.
    return name == "Zel_QueryReq" ? "Zel_Query" : name;
}

template <class... Requests>
void expectZelRequests()
{
    // Each class is passed as a null pointer of its type, only so the generic lambda can deduce
    // it; the fold below runs the check once per class, left to right.
    const auto one = [](auto* probe) {
        using Request = std::remove_pointer_t<decltype(probe)>;
        const std::string name = expectedName<Request>();
        // Failures then name the class being checked.
        SCOPED_TRACE(name);
        expectZelRequest<Request>(name.c_str());
    };
    (one(static_cast<Requests*>(nullptr)), ...);
}

template <class Request>
void expectEngineRequest(const char* literal)
{
    const boost::shared_ptr<Orv_ResultsCB> callback = boost::make_shared<AnyCB>();
    const ConcreteEngine<Request> request(callback);
    // Only name() is compared for these requests, not getName().
    EXPECT_EQ(request.name(), literal);
    EXPECT_EQ(request.getCallback(), callback);
}

} // namespace

TEST(Zel_RequestCatalogueTest, EveryRequestCarriesItsNameAndCallback)
{
    // Each request is named after its class, except the query request.
    expectZelRequests<
        Zel_AddDependencyReq, Zel_AddFrameLocatorListReq, Zel_AddFrameRestrictionListReq, Zel_AnalyzeReq,
        Zel_AssociationsReq, Zel_CheckinLocalBinReq, Zel_CheckinReq, Zel_CheckinUpdateReq, Zel_ChildrenAtMonikerReq,
        Zel_ChildrenAtReq, Zel_ChildrenReq, Zel_CopyNodeReq, Zel_CreateFolderReq, Zel_CreateFolderUniqueReq,
        Zel_CreateNodeUniqueReq, Zel_CreatePropertyReq, Zel_CreateReservationReq, Zel_DeleteFrameLocatorListReq,
        Zel_DeleteFrameRestrictionListReq, Zel_DeleteNodeReq, Zel_DeleteReq, Zel_DirReq, Zel_GetApplicationSettingsReq,
        Zel_GetChildrenReq, Zel_GetFrameLocatorListReq, Zel_GetFrameRestrictionListReq, Zel_GetLinkedProjectsReq,
        Zel_GetNodeReq, Zel_GetReservationsReq, Zel_GetSettingsReq, Zel_GetSyncedProjRootReq, Zel_GetUserPriviledgesReq,
        Zel_GetUserSettingsReq, Zel_GetWorkgroupSettingsReq, Zel_MediaResolutionsReq, Zel_MobBinaryDnDReq,
        Zel_MobBinaryReq, Zel_MobHeadframeReq, Zel_MobNodeReq, Zel_MonikerReq, Zel_MoveNodeReq, Zel_NodePermissionsReq,
        Zel_NodeReq, Zel_NodeResolutionsReq, Zel_PropertyListReq, Zel_QueryReq, Zel_RefreshNodeReq,
        Zel_RemoveReservationReq, Zel_RenameNodeReq, Zel_RenameUniqueReq, Zel_SaveSettingsReq,
        Zel_SetApplicationSettingsReq, Zel_SetPropertiesReq, Zel_SetUserSettingsReq, Zel_StartupReq>();
    // The engine requests get their expected names as literals instead of through the demangler.
    expectEngineRequest<Zel_GetPropertiesReq>("Zel_GetPropertiesReq");
    expectEngineRequest<Zel_LoginReq>("Zel_LoginReq");
    expectEngineRequest<Zel_RootNodeReq>("Zel_RootNodeReq");
}
