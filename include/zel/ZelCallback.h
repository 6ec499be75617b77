/// \file
/// ZelCallback.h: callbacks made from callables (lambdas, functions, function
/// objects) instead of derived classes.
///
/// For every callback class of the library, `zel::Callback<CB>` derives from CB
/// and implements each of its handlers by calling the callable given for it.
/// `zel::callback<CB>`(...) makes one under the shared pointer that the request
/// factories take:
///
///     auto children = zel::callback<Zel_ResultCB>(
///         [](boost::shared_ptr<Zel_Node> node) { qDebug() << node->getName(); },   // succeeded
///         [](boost::shared_ptr<Zel_Error> error) { qWarning() << error->getMsg(); }, // failed
///         [] { qDebug() << "done"; });                                              // finished
///     session->submitRequest(session->makeGetChildrenReqSP(zel::moniker(folder), children));
///
/// The rule is the same for every class: the constructor takes one callable
/// per pure handler, in the order the class declares its handlers (the order
/// of its virtual slots), and every one of them may be left out or given as
/// {} or nullptr: that handler then does nothing. For the common shape this is
/// (succeeded, failed, finished); Zel_LoginCB, Zel_LoginBriefCB,
/// Zel_RootNodeCB and Zel_StartupCB have no finished; Zel_GetChildrenCB adds
/// childrenCount, Zel_CopyNodeCB progress and Zel_ConditionalSetPropertiesCB
/// conditionFailed after finished; Zel_ChildrenCB takes (succeeded with a flag,
/// succeeded with a node pair, failed, finished); Zel_DeleteCB takes its ten
/// handlers in its own order; Zel_StatusNotificationCB takes (connected,
/// disconnected). Each callable receives exactly the handler's arguments.
/// The classes stay the library's own: an adapter is a Zel_ResultCB (or
/// whichever class) in every respect, so anything that takes the class takes
/// the adapter; nothing here adds to or changes the library's binary interface.
///
/// Threads: a handler runs on the thread that delivers the result (the thread
/// that calls the engine's delivery operations, such as
/// Orv_Engine::DeliverPending), one call at a time per result. A callable's
/// captures live as long as the adapter, that is as long as any request or
/// result holds it.
///
/// Exceptions: the library catches and discards whatever a handler throws; it
/// does not log it and does not pass it on to the engine. Every result
/// continues with its next answer on the next delivery call, and when the
/// throwing handler had the last answer of a final result, finished() still
/// follows in the same call (a status notification simply counts as
/// delivered). A listener's exception ends the delivery of that one event.
/// The adapters add nothing to this: an exception leaves the callable, passes
/// through the adapter and is discarded by the library. To see it, catch it in
/// the callable itself, for instance
///
///     [](boost::shared_ptr<Zel_Node> node) {
///         try { use(node); }
///         catch (const std::exception& e) { qWarning() << "listing failed:" << e.what(); }
///     }
#ifndef ZEL_CALLBACK_H
#define ZEL_CALLBACK_H

#include "Zel_AnalyzeCB.h"
#include "Zel_AssociationsCB.h"
#include "Zel_CheckinCB.h"
#include "Zel_CheckinUpdateCB.h"
#include "Zel_ChildrenAtCB.h"
#include "Zel_ChildrenAtMonikerCB.h"
#include "Zel_ChildrenCB.h"
#include "Zel_ConditionalSetPropertiesCB.h"
#include "Zel_CopyNodeCB.h"
#include "Zel_CreateFolderCB.h"
#include "Zel_CreateFolderUniqueCB.h"
#include "Zel_CreatePropertyCB.h"
#include "Zel_CreateReservationCB.h"
#include "Zel_DeleteCB.h"
#include "Zel_DependencyCB.h"
#include "Zel_DependencySPList.h"
#include "Zel_DirCB.h"
#include "Zel_FrameLocator.h"
#include "Zel_FrameLocatorListCB.h"
#include "Zel_FrameRestrictionListCB.h"
#include "Zel_GetApplicationSettingsCB.h"
#include "Zel_GetChildrenCB.h"
#include "Zel_GetReservationsCB.h"
#include "Zel_GetSettingsCB.h"
#include "Zel_GetUserSettingsCB.h"
#include "Zel_LoginBriefCB.h"
#include "Zel_LoginCB.h"
#include "Zel_MediaResolutionsCB.h"
#include "Zel_MobBinaryCB.h"
#include "Zel_MobBinaryDnDCB.h"
#include "Zel_MobHeadframeCB.h"
#include "Zel_MobNodeCB.h"
#include "Zel_MonikerCB.h"
#include "Zel_MoveNodeCB.h"
#include "Zel_NodeCB.h"
#include "Zel_NodePermissionsCB.h"
#include "Zel_NodeResolutionsCB.h"
#include "Zel_PropertyKeyInfo.h"
#include "Zel_PropertyKeyInfoList.h"
#include "Zel_PropertyList.h"
#include "Zel_PropertyListCB.h"
#include "Zel_QueryCB.h"
#include "Zel_RefreshNodeCB.h"
#include "Zel_RemoveReservationCB.h"
#include "Zel_RenameNodeCB.h"
#include "Zel_RenameUniqueCB.h"
#include "Zel_ResultBoolCB.h"
#include "Zel_ResultCB.h"
#include "Zel_RootNodeCB.h"
#include "Zel_SaveSettingsCB.h"
#include "Zel_ServerCheckCB.h"
#include "Zel_SetApplicationSettingsCB.h"
#include "Zel_SetPropertiesCB.h"
#include "Zel_SetUserSettingsCB.h"
#include "Zel_SettingsCB.h"
#include "Zel_StartupCB.h"
#include "Zel_StatusNotificationCB.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zel {

namespace detail {

/// What one success answer holds, from the success handler's type: nothing
/// (`std::tuple<>`), the one argument itself, or a tuple of the arguments.
template <class Handler>
struct AnswerOf;
template <>
struct AnswerOf<void()>
{
    typedef std::tuple<> type;
};
template <class A>
struct AnswerOf<void(A)>
{
    typedef typename std::decay<A>::type type;
};
template <class A, class B, class... More>
struct AnswerOf<void(A, B, More...)>
{
    typedef std::tuple<typename std::decay<A>::type, typename std::decay<B>::type, typename std::decay<More>::type...>
        type;
};

} // namespace detail

/// The adapter of callback class CB; defined for every callback class the
/// application implements (not for the event hub, Zel_EventCB, which the
/// library implements itself).
template <class CB>
class Callback;

/// An adapter of CB calling the given callables, under the shared pointer the
/// request factories take. Handlers left out do nothing.
template <class CB, class... Handlers>
boost::shared_ptr<CB> callback(Handlers&&... handlers)
{
    return boost::make_shared<Callback<CB>>(std::forward<Handlers>(handlers)...);
}

} // namespace zel

namespace zel {
namespace detail {

/// The failure handler every adapter has.
template <class CB>
class FailedHandler : public CB
{
public:
    typedef std::function<void(boost::shared_ptr<Zel_Error>)> Failed;

    void failed(boost::shared_ptr<Zel_Error> error) override
    {
        if (mFailed)
            mFailed(std::move(error));
    }

protected:
    explicit FailedHandler(Failed failed)
        : mFailed(std::move(failed))
    {
    }

private:
    Failed mFailed;
};

/// The failure and end-notice handlers of the classes that have an end notice.
template <class CB>
class FailedFinishedHandlers : public FailedHandler<CB>
{
public:
    typedef std::function<void()> Finished;

    void finished() override
    {
        if (mFinished)
            mFinished();
    }

protected:
    FailedFinishedHandlers(typename FailedHandler<CB>::Failed failed, Finished finished)
        : FailedHandler<CB>(std::move(failed))
        , mFinished(std::move(finished))
    {
    }

private:
    Finished mFinished;
};

} // namespace detail
} // namespace zel

// The adapters. Each ZEL_CALLBACK_* line below declares the adapter of one
// class from its success handler's parameters (SParams) and the names of those
// parameters (SArgs). Besides its handlers, an adapter tells the wait helper
// (ZelWait.h) what a success answer holds (Answer), whether the class has an
// end notice (HasEndNotice) and how to make an adapter that collects answers
// (collecting: push receives a success answer's arguments, fail a failure's
// arguments, the error record last, and end is called when the request ends).

// The parameter lists (SParams, XParams) are spliced in as they are written,
// parentheses included.
// NOLINTBEGIN(bugprone-macro-parentheses)

// The success handler, its type and what one answer holds.
#define ZEL_CALLBACK_SUCCEEDED(SParams, SArgs)           \
public:                                                  \
    typedef std::function<void SParams> Succeeded;       \
    typedef detail::AnswerOf<void SParams>::type Answer; \
    void succeeded SParams override                      \
    {                                                    \
        if (mSucceeded)                                  \
            mSucceeded SArgs;                            \
    }                                                    \
                                                         \
private:                                                 \
    Succeeded mSucceeded;                                \
                                                         \
public:

// An adapter whose collecting form passes the collector's three callables on
// as its succeeded, failed and finished handlers.
#define ZEL_CALLBACK_COLLECTING                                                                \
    template <class Push, class Fail, class End>                                               \
    static boost::shared_ptr<Callback> collecting(Push push, Fail fail, End end)               \
    {                                                                                          \
        return boost::make_shared<Callback>(std::move(push), std::move(fail), std::move(end)); \
    }

// succeeded(SParams), failed(error), finished().
#define ZEL_CALLBACK_SFF(CB, SParams, SArgs)                                                                           \
    template <>                                                                                                        \
    class Callback<CB> final : public detail::FailedFinishedHandlers<CB>                                               \
    {                                                                                                                  \
        ZEL_CALLBACK_SUCCEEDED(SParams, SArgs)                                                                         \
        static constexpr bool HasEndNotice = true;                                                                     \
                                                                                                                       \
        explicit Callback(Succeeded succeeded = Succeeded(), Failed failed = Failed(), Finished finished = Finished()) \
            : FailedFinishedHandlers(std::move(failed), std::move(finished))                                           \
            , mSucceeded(std::move(succeeded))                                                                         \
        {                                                                                                              \
        }                                                                                                              \
        ZEL_CALLBACK_COLLECTING                                                                                        \
    };

// succeeded(SParams), failed(error), finished(), then one more handler:
// Extra(XParams), its parameters named XArgs.
#define ZEL_CALLBACK_SFFX(CB, SParams, SArgs, Extra, XParams, XArgs)                                                   \
    template <>                                                                                                        \
    class Callback<CB> final : public detail::FailedFinishedHandlers<CB>                                               \
    {                                                                                                                  \
        ZEL_CALLBACK_SUCCEEDED(SParams, SArgs)                                                                         \
        typedef std::function<void XParams> Extra##Handler;                                                            \
        static constexpr bool HasEndNotice = true;                                                                     \
                                                                                                                       \
        explicit Callback(Succeeded succeeded = Succeeded(), Failed failed = Failed(), Finished finished = Finished(), \
                          Extra##Handler extra = Extra##Handler())                                                     \
            : FailedFinishedHandlers(std::move(failed), std::move(finished))                                           \
            , mSucceeded(std::move(succeeded))                                                                         \
            , mExtra(std::move(extra))                                                                                 \
        {                                                                                                              \
        }                                                                                                              \
        void Extra XParams override                                                                                    \
        {                                                                                                              \
            if (mExtra)                                                                                                \
                mExtra XArgs;                                                                                          \
        }                                                                                                              \
        ZEL_CALLBACK_COLLECTING                                                                                        \
                                                                                                                       \
    private:                                                                                                           \
        Extra##Handler mExtra;                                                                                         \
    };

// succeeded(SParams), failed(error) and no end notice: the one answer ends
// the request, so the collecting form calls end after it.
#define ZEL_CALLBACK_SF(CB, SParams, SArgs)                                            \
    template <>                                                                        \
    class Callback<CB> final : public detail::FailedHandler<CB>                        \
    {                                                                                  \
        ZEL_CALLBACK_SUCCEEDED(SParams, SArgs)                                         \
        static constexpr bool HasEndNotice = false;                                    \
                                                                                       \
        explicit Callback(Succeeded succeeded = Succeeded(), Failed failed = Failed()) \
            : FailedHandler(std::move(failed))                                         \
            , mSucceeded(std::move(succeeded))                                         \
        {                                                                              \
        }                                                                              \
        template <class Push, class Fail, class End>                                   \
        static boost::shared_ptr<Callback> collecting(Push push, Fail fail, End end)   \
        {                                                                              \
            return boost::make_shared<Callback>(                                       \
                [push, end](auto&&... args) {                                          \
                    push(std::forward<decltype(args)>(args)...);                       \
                    end();                                                             \
                },                                                                     \
                [fail, end](boost::shared_ptr<Zel_Error> error) {                      \
                    fail(std::move(error));                                            \
                    end();                                                             \
                });                                                                    \
        }                                                                              \
    };
// NOLINTEND(bugprone-macro-parentheses)

namespace zel {

/// Short names for the shared pointers that handlers receive most.
typedef boost::shared_ptr<Zel_Node> NodeSP;
typedef boost::shared_ptr<Zel_MobID> MobIDSP;
typedef boost::shared_ptr<QString> TextSP;

/// The common shape: succeeded, failed, finished.
ZEL_CALLBACK_SFF(Zel_AnalyzeCB, (boost::shared_ptr<Zel_MobDesc> mobDesc), (mobDesc))
ZEL_CALLBACK_SFF(Zel_AssociationsCB, (boost::shared_ptr<Zel_Directory> directory), (directory))
ZEL_CALLBACK_SFF(Zel_CheckinUpdateCB, (), ())
ZEL_CALLBACK_SFF(Zel_ChildrenAtCB, (NodeSP child), (child))
ZEL_CALLBACK_SFF(Zel_ChildrenAtMonikerCB, (NodeSP child), (child))
ZEL_CALLBACK_SFF(Zel_CreateFolderCB, (NodeSP folder), (folder))
ZEL_CALLBACK_SFF(Zel_CreateFolderUniqueCB, (NodeSP folder), (folder))
ZEL_CALLBACK_SFF(Zel_CreatePropertyCB, (Zel_PropertyKeyInfo keyInfo), (keyInfo))
ZEL_CALLBACK_SFF(Zel_CreateReservationCB, (), ())
ZEL_CALLBACK_SFF(Zel_DependencyCB, (NodeSP node, Zel_DependencySPList dependencies), (node, dependencies))
ZEL_CALLBACK_SFF(Zel_DirCB, (boost::shared_ptr<Zel_Directory> directory), (directory))
ZEL_CALLBACK_SFF(Zel_FrameLocatorListCB, (QList<Zel_FrameLocator> locators), (locators))
ZEL_CALLBACK_SFF(Zel_FrameRestrictionListCB, (QList<Zel_FrameLocator> restrictions), (restrictions))
ZEL_CALLBACK_SFF(Zel_GetApplicationSettingsCB, (QString settings), (settings))
ZEL_CALLBACK_SFF(Zel_GetReservationsCB, (QString text, QDateTime dateTime), (text, dateTime))
ZEL_CALLBACK_SFF(Zel_GetSettingsCB, (QString settings), (settings))
ZEL_CALLBACK_SFF(Zel_GetUserSettingsCB, (Zel_GetUserSettingsCB::UserSettingsType type, QString settings),
                 (type, settings))
ZEL_CALLBACK_SFF(Zel_MediaResolutionsCB, (Zel_PropertyKeyInfoList resolutions), (resolutions))
ZEL_CALLBACK_SFF(Zel_MobBinaryCB, (MobIDSP mobID, QByteArray binary), (mobID, binary))
ZEL_CALLBACK_SFF(Zel_MobBinaryDnDCB, (MobIDSP mobID, QByteArray binary), (mobID, binary))
ZEL_CALLBACK_SFF(Zel_MobHeadframeCB, (MobIDSP mobID, QByteArray image), (mobID, image))
ZEL_CALLBACK_SFF(Zel_MobNodeCB, (NodeSP node), (node))
ZEL_CALLBACK_SFF(Zel_MonikerCB, (TextSP moniker), (moniker))
ZEL_CALLBACK_SFF(Zel_MoveNodeCB, (NodeSP node), (node))
ZEL_CALLBACK_SFF(Zel_NodeCB, (NodeSP node), (node))
ZEL_CALLBACK_SFF(Zel_NodePermissionsCB, (boost::shared_ptr<Zel_NodePermissions> permissions), (permissions))
ZEL_CALLBACK_SFF(Zel_NodeResolutionsCB, (MobIDSP mobID, TextSP text), (mobID, text))
ZEL_CALLBACK_SFF(Zel_PropertyListCB, (Zel_PropertyList properties), (properties))
ZEL_CALLBACK_SFF(Zel_QueryCB, (NodeSP node), (node))
ZEL_CALLBACK_SFF(Zel_RefreshNodeCB, (NodeSP node), (node))
ZEL_CALLBACK_SFF(Zel_RemoveReservationCB, (), ())
ZEL_CALLBACK_SFF(Zel_RenameNodeCB, (NodeSP node), (node))
ZEL_CALLBACK_SFF(Zel_RenameUniqueCB, (NodeSP node), (node))
ZEL_CALLBACK_SFF(Zel_ResultBoolCB, (bool deleted), (deleted))
ZEL_CALLBACK_SFF(Zel_ResultCB, (NodeSP node), (node))
ZEL_CALLBACK_SFF(Zel_SaveSettingsCB, (), ())
ZEL_CALLBACK_SFF(Zel_ServerCheckCB, (), ())
ZEL_CALLBACK_SFF(Zel_SetApplicationSettingsCB, (), ())
ZEL_CALLBACK_SFF(Zel_SetPropertiesCB, (NodeSP node), (node))
ZEL_CALLBACK_SFF(Zel_SetUserSettingsCB, (), ())
ZEL_CALLBACK_SFF(Zel_SettingsCB, (QString settings), (settings))

/// The common shape and one handler more.
ZEL_CALLBACK_SFFX(Zel_ConditionalSetPropertiesCB, (NodeSP node), (node), conditionFailed,
                  (NodeSP node, Zel_PropertyList currentValues), (node, currentValues))
ZEL_CALLBACK_SFFX(Zel_CopyNodeCB, (NodeSP source, NodeSP copy), (source, copy), progress,
                  (unsigned long copied, unsigned long total), (copied, total))
ZEL_CALLBACK_SFFX(Zel_GetChildrenCB, (NodeSP child), (child), childrenCount, (unsigned long count), (count))

/// One answer and no end notice.
ZEL_CALLBACK_SF(Zel_LoginBriefCB, (), ())
ZEL_CALLBACK_SF(Zel_LoginCB, (QString userName), (userName))
ZEL_CALLBACK_SF(Zel_RootNodeCB, (NodeSP root), (root))
ZEL_CALLBACK_SF(Zel_StartupCB, (), ())

/// Check-in: a failure names the media object it concerns.
template <>
class Callback<Zel_CheckinCB> final : public Zel_CheckinCB
{
public:
    typedef std::function<void(boost::shared_ptr<Zel_MobDesc>, NodeSP, TextSP)> Succeeded;
    typedef std::function<void(boost::shared_ptr<Zel_MobDesc>, boost::shared_ptr<Zel_Error>)> Failed;
    typedef std::function<void()> Finished;
    typedef std::tuple<boost::shared_ptr<Zel_MobDesc>, NodeSP, TextSP> Answer;
    static constexpr bool HasEndNotice = true;

    explicit Callback(Succeeded succeeded = Succeeded(), Failed failed = Failed(), Finished finished = Finished())
        : mSucceeded(std::move(succeeded))
        , mFailed(std::move(failed))
        , mFinished(std::move(finished))
    {
    }
    void succeeded(boost::shared_ptr<Zel_MobDesc> mobDesc, NodeSP node, TextSP text) override
    {
        if (mSucceeded)
            mSucceeded(std::move(mobDesc), std::move(node), std::move(text));
    }
    void failed(boost::shared_ptr<Zel_MobDesc> mobDesc, boost::shared_ptr<Zel_Error> error) override
    {
        if (mFailed)
            mFailed(std::move(mobDesc), std::move(error));
    }
    void finished() override
    {
        if (mFinished)
            mFinished();
    }
    template <class Push, class Fail, class End>
    static boost::shared_ptr<Zel_CheckinCB> collecting(Push push, Fail fail, End end)
    {
        return boost::make_shared<Callback>(std::move(push), std::move(fail), std::move(end));
    }

private:
    Succeeded mSucceeded;
    Failed mFailed;
    Finished mFinished;
};

/// Children: two kinds of success answer, and a failure names its node. The
/// wait helper does not take this class (its answers have two shapes); use the
/// adapter directly.
template <>
class Callback<Zel_ChildrenCB> final : public Zel_ChildrenCB
{
public:
    typedef std::function<void(NodeSP, bool)> SucceededWithFlag;
    typedef std::function<void(NodeSP, NodeSP)> SucceededWithPair;
    typedef std::function<void(NodeSP, boost::shared_ptr<Zel_Error>)> Failed;
    typedef std::function<void()> Finished;

    explicit Callback(SucceededWithFlag succeededWithFlag = SucceededWithFlag(),
                      SucceededWithPair succeededWithPair = SucceededWithPair(), Failed failed = Failed(),
                      Finished finished = Finished())
        : mSucceededWithFlag(std::move(succeededWithFlag))
        , mSucceededWithPair(std::move(succeededWithPair))
        , mFailed(std::move(failed))
        , mFinished(std::move(finished))
    {
    }
    void succeeded(NodeSP node, bool flag) override
    {
        if (mSucceededWithFlag)
            mSucceededWithFlag(std::move(node), flag);
    }
    void succeeded(NodeSP first, NodeSP second) override
    {
        if (mSucceededWithPair)
            mSucceededWithPair(std::move(first), std::move(second));
    }
    void failed(NodeSP node, boost::shared_ptr<Zel_Error> error) override
    {
        if (mFailed)
            mFailed(std::move(node), std::move(error));
    }
    void finished() override
    {
        if (mFinished)
            mFinished();
    }

private:
    SucceededWithFlag mSucceededWithFlag;
    SucceededWithPair mSucceededWithPair;
    Failed mFailed;
    Finished mFinished;
};

/// Deletion: ten handlers, in the class's order. Not taken by the wait helper.
template <>
class Callback<Zel_DeleteCB> final : public Zel_DeleteCB
{
public:
    typedef std::function<void(long)> Total;
    typedef std::function<void(MobIDSP)> MobSuccess;
    typedef std::function<void(MobIDSP, boost::shared_ptr<Zel_Error>)> MobError;
    typedef std::function<void(TextSP, TextSP, TextSP, TextSP, TextSP, boost::shared_ptr<Zel_Error>)> RemoteMediaError;
    typedef std::function<void(TextSP, TextSP, TextSP, TextSP, boost::shared_ptr<Zel_Error>)> LocalMediaError;
    typedef std::function<void(boost::shared_ptr<Zel_Error>)> Error;
    typedef std::function<void()> Finished;

    explicit Callback(Total remoteAssetDeleteSuccessTotal = Total(), Total remoteMetadataDeleteSuccessTotal = Total(),
                      MobError remoteMetadataDeleteErrorPartial = MobError(),
                      MobSuccess remoteMediaDeleteSuccessPartial = MobSuccess(),
                      RemoteMediaError remoteMediaDeleteErrorPartial = RemoteMediaError(),
                      MobSuccess localDeleteMediaSuccessPartial = MobSuccess(),
                      LocalMediaError localDeleteMediaErrorPartial = LocalMediaError(),
                      MobError localDeleteMobNotFoundErrorPartial = MobError(), Error errorResult = Error(),
                      Finished finished = Finished())
        : mRemoteAssetTotal(std::move(remoteAssetDeleteSuccessTotal))
        , mRemoteMetadataTotal(std::move(remoteMetadataDeleteSuccessTotal))
        , mRemoteMetadataError(std::move(remoteMetadataDeleteErrorPartial))
        , mRemoteMediaSuccess(std::move(remoteMediaDeleteSuccessPartial))
        , mRemoteMediaError(std::move(remoteMediaDeleteErrorPartial))
        , mLocalMediaSuccess(std::move(localDeleteMediaSuccessPartial))
        , mLocalMediaError(std::move(localDeleteMediaErrorPartial))
        , mLocalMobNotFound(std::move(localDeleteMobNotFoundErrorPartial))
        , mErrorResult(std::move(errorResult))
        , mFinished(std::move(finished))
    {
    }
    void remoteAssetDeleteSuccessTotalResult(long count) override
    {
        if (mRemoteAssetTotal)
            mRemoteAssetTotal(count);
    }
    void remoteMetadataDeleteSuccessTotalResult(long count) override
    {
        if (mRemoteMetadataTotal)
            mRemoteMetadataTotal(count);
    }
    void remoteMetadataDeleteErrorPartialResult(MobIDSP mobID, boost::shared_ptr<Zel_Error> error) override
    {
        if (mRemoteMetadataError)
            mRemoteMetadataError(std::move(mobID), std::move(error));
    }
    void remoteMediaDeleteSuccessPartialResult(MobIDSP mobID) override
    {
        if (mRemoteMediaSuccess)
            mRemoteMediaSuccess(std::move(mobID));
    }
    void remoteMediaDeleteErrorPartialResult(TextSP text1, TextSP text2, TextSP text3, TextSP text4, TextSP text5,
                                             boost::shared_ptr<Zel_Error> error) override
    {
        if (mRemoteMediaError)
            mRemoteMediaError(std::move(text1), std::move(text2), std::move(text3), std::move(text4), std::move(text5),
                              std::move(error));
    }
    void localDeleteMediaSuccessPartialResult(MobIDSP mobID) override
    {
        if (mLocalMediaSuccess)
            mLocalMediaSuccess(std::move(mobID));
    }
    void localDeleteMediaErrorPartialResult(TextSP text1, TextSP text2, TextSP text3, TextSP text4,
                                            boost::shared_ptr<Zel_Error> error) override
    {
        if (mLocalMediaError)
            mLocalMediaError(std::move(text1), std::move(text2), std::move(text3), std::move(text4), std::move(error));
    }
    void localDeleteMobNotFoundErrorPartialResult(MobIDSP mobID, boost::shared_ptr<Zel_Error> error) override
    {
        if (mLocalMobNotFound)
            mLocalMobNotFound(std::move(mobID), std::move(error));
    }
    void errorResult(boost::shared_ptr<Zel_Error> error) override
    {
        if (mErrorResult)
            mErrorResult(std::move(error));
    }
    void finished() override
    {
        if (mFinished)
            mFinished();
    }

private:
    Total mRemoteAssetTotal;
    Total mRemoteMetadataTotal;
    MobError mRemoteMetadataError;
    MobSuccess mRemoteMediaSuccess;
    RemoteMediaError mRemoteMediaError;
    MobSuccess mLocalMediaSuccess;
    LocalMediaError mLocalMediaError;
    MobError mLocalMobNotFound;
    Error mErrorResult;
    Finished mFinished;
};

/// Connection news: connected, disconnected. Not taken by the wait helper.
template <>
class Callback<Zel_StatusNotificationCB> final : public Zel_StatusNotificationCB
{
public:
    typedef std::function<void()> Notice;

    explicit Callback(Notice connected = Notice(), Notice disconnected = Notice())
        : mConnected(std::move(connected))
        , mDisconnected(std::move(disconnected))
    {
    }
    void connected() override
    {
        if (mConnected)
            mConnected();
    }
    void disconnected() override
    {
        if (mDisconnected)
            mDisconnected();
    }

private:
    Notice mConnected;
    Notice mDisconnected;
};

} // namespace zel

#undef ZEL_CALLBACK_SFF
#undef ZEL_CALLBACK_SFFX
#undef ZEL_CALLBACK_SUCCEEDED
#undef ZEL_CALLBACK_COLLECTING
#undef ZEL_CALLBACK_SF

#endif
