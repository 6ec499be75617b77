/*
 * Queues the results of a delete as a list of shared items, each built by one setter and tied to
 * one Zel_DeleteCB handler. Delivery walks mItems with mCursor: deliverCurrent hands the item at
 * the cursor to that item's deliver and moves past it. deliverNext gives deliverNextStep a step
 * that can skip the current item, and isCurrentResultError judges the current item by its stored
 * error. doFailed and doSucceeded both end in deliverCurrent, and doFinished reports the end
 * separately.
 */
#include "Zel_DeleteRes.h"

#include "zel_resultitems_p.h"

#include <boost/make_shared.hpp>

#include <utility>

// ---- items

Zel_DeleteRes::ResultItem::ResultItem(boost::shared_ptr<Zel_Error> error)
    : mError(std::move(error))
{
}

Zel_DeleteRes::ResultItem::~ResultItem() = default;

// The base item serves setErrorResult and reports its stored error through errorResult; a null
// callback makes this do nothing.
void Zel_DeleteRes::ResultItem::deliver(boost::shared_ptr<Zel_DeleteCB> callback)
{
    if (callback)
        callback->errorResult(mError);
}

// The error is stored, but deliver passes only the count; isCurrentResultError still reads that
// error to judge this item.
Zel_DeleteRes::RemoteAssetDeleteSuccessTotalResultItem::RemoteAssetDeleteSuccessTotalResultItem(
    long count, boost::shared_ptr<Zel_Error> error)
    : ResultItem(std::move(error))
    , mCount(count)
{
}

Zel_DeleteRes::RemoteAssetDeleteSuccessTotalResultItem::~RemoteAssetDeleteSuccessTotalResultItem() = default;

void Zel_DeleteRes::RemoteAssetDeleteSuccessTotalResultItem::deliver(boost::shared_ptr<Zel_DeleteCB> callback)
{
    if (callback)
        callback->remoteAssetDeleteSuccessTotalResult(mCount);
}

// Same shape as the asset total: only the count reaches the handler.
Zel_DeleteRes::RemoteMetadataDeleteSuccessTotalResultItem::RemoteMetadataDeleteSuccessTotalResultItem(
    long count, boost::shared_ptr<Zel_Error> error)
    : ResultItem(std::move(error))
    , mCount(count)
{
}

Zel_DeleteRes::RemoteMetadataDeleteSuccessTotalResultItem::~RemoteMetadataDeleteSuccessTotalResultItem() = default;

void Zel_DeleteRes::RemoteMetadataDeleteSuccessTotalResultItem::deliver(boost::shared_ptr<Zel_DeleteCB> callback)
{
    if (callback)
        callback->remoteMetadataDeleteSuccessTotalResult(mCount);
}

// This kind forwards both the mob ID and the stored error.
Zel_DeleteRes::RemoteMetadataDeleteErrorPartialResultItem::RemoteMetadataDeleteErrorPartialResultItem(
    boost::shared_ptr<Zel_MobID> mobID, boost::shared_ptr<Zel_Error> error)
    : ResultItem(std::move(error))
    , mMobID(std::move(mobID))
{
}

Zel_DeleteRes::RemoteMetadataDeleteErrorPartialResultItem::~RemoteMetadataDeleteErrorPartialResultItem() = default;

void Zel_DeleteRes::RemoteMetadataDeleteErrorPartialResultItem::deliver(boost::shared_ptr<Zel_DeleteCB> callback)
{
    if (callback)
        callback->remoteMetadataDeleteErrorPartialResult(mMobID, mError);
}

// Here deliver forwards the mob ID alone and does not pass on the error.
Zel_DeleteRes::RemoteMediaDeleteSuccessPartialResultItem::RemoteMediaDeleteSuccessPartialResultItem(
    boost::shared_ptr<Zel_MobID> mobID, boost::shared_ptr<Zel_Error> error)
    : ResultItem(std::move(error))
    , mMobID(std::move(mobID))
{
}

Zel_DeleteRes::RemoteMediaDeleteSuccessPartialResultItem::~RemoteMediaDeleteSuccessPartialResultItem() = default;

void Zel_DeleteRes::RemoteMediaDeleteSuccessPartialResultItem::deliver(boost::shared_ptr<Zel_DeleteCB> callback)
{
    if (callback)
        callback->remoteMediaDeleteSuccessPartialResult(mMobID);
}

// The five texts reach the handler in constructor order, followed by the error; null pointers are
// passed on without a check.
Zel_DeleteRes::RemoteMediaDeleteErrorPartialResultItem::RemoteMediaDeleteErrorPartialResultItem(
    boost::shared_ptr<QString> text1, boost::shared_ptr<QString> text2, boost::shared_ptr<QString> text3,
    boost::shared_ptr<QString> text4, boost::shared_ptr<QString> text5, boost::shared_ptr<Zel_Error> error)
    : ResultItem(std::move(error))
    , mText1(std::move(text1))
    , mText2(std::move(text2))
    , mText3(std::move(text3))
    , mText4(std::move(text4))
    , mText5(std::move(text5))
{
}

Zel_DeleteRes::RemoteMediaDeleteErrorPartialResultItem::~RemoteMediaDeleteErrorPartialResultItem() = default;

void Zel_DeleteRes::RemoteMediaDeleteErrorPartialResultItem::deliver(boost::shared_ptr<Zel_DeleteCB> callback)
{
    if (callback)
        callback->remoteMediaDeleteErrorPartialResult(mText1, mText2, mText3, mText4, mText5, mError);
}

// Only the mob ID is forwarded, as with the remote media success item.
Zel_DeleteRes::LocalDeleteMediaSuccessPartialResultItem::LocalDeleteMediaSuccessPartialResultItem(
    boost::shared_ptr<Zel_MobID> mobID, boost::shared_ptr<Zel_Error> error)
    : ResultItem(std::move(error))
    , mMobID(std::move(mobID))
{
}

Zel_DeleteRes::LocalDeleteMediaSuccessPartialResultItem::~LocalDeleteMediaSuccessPartialResultItem() = default;

void Zel_DeleteRes::LocalDeleteMediaSuccessPartialResultItem::deliver(boost::shared_ptr<Zel_DeleteCB> callback)
{
    if (callback)
        callback->localDeleteMediaSuccessPartialResult(mMobID);
}

// Four texts, then the error, go to the handler in constructor order.
Zel_DeleteRes::LocalDeleteMediaErrorPartialResultItem::LocalDeleteMediaErrorPartialResultItem(
    boost::shared_ptr<QString> text1, boost::shared_ptr<QString> text2, boost::shared_ptr<QString> text3,
    boost::shared_ptr<QString> text4, boost::shared_ptr<Zel_Error> error)
    : ResultItem(std::move(error))
    , mText1(std::move(text1))
    , mText2(std::move(text2))
    , mText3(std::move(text3))
    , mText4(std::move(text4))
{
}

Zel_DeleteRes::LocalDeleteMediaErrorPartialResultItem::~LocalDeleteMediaErrorPartialResultItem() = default;

void Zel_DeleteRes::LocalDeleteMediaErrorPartialResultItem::deliver(boost::shared_ptr<Zel_DeleteCB> callback)
{
    if (callback)
        callback->localDeleteMediaErrorPartialResult(mText1, mText2, mText3, mText4, mError);
}

// Forwards the mob ID together with the error.
Zel_DeleteRes::LocalDeleteMobNotFoundErrorPartialResultItem::LocalDeleteMobNotFoundErrorPartialResultItem(
    boost::shared_ptr<Zel_MobID> mobID, boost::shared_ptr<Zel_Error> error)
    : ResultItem(std::move(error))
    , mMobID(std::move(mobID))
{
}

Zel_DeleteRes::LocalDeleteMobNotFoundErrorPartialResultItem::~LocalDeleteMobNotFoundErrorPartialResultItem() = default;

void Zel_DeleteRes::LocalDeleteMobNotFoundErrorPartialResultItem::deliver(boost::shared_ptr<Zel_DeleteCB> callback)
{
    if (callback)
        callback->localDeleteMobNotFoundErrorPartialResult(mMobID, mError);
}

// ---- result

Zel_DeleteRes::Zel_DeleteRes(boost::shared_ptr<Zel_DeleteCB> callback, bool finalResult)
    : Zel_Res(callback, finalResult)
    , mCallback(std::move(callback))
    , mCursor(0)
{
}

// Items are held by shared pointer, so a copy shares the item objects with its source but keeps
// its own cursor; advancing one does not move the other.
Zel_DeleteRes::Zel_DeleteRes(const Zel_DeleteRes& other) = default;
Zel_DeleteRes& Zel_DeleteRes::operator=(const Zel_DeleteRes& other) = default;
Zel_DeleteRes::~Zel_DeleteRes() = default;

bool Zel_DeleteRes::deliverNext()
{
    // The step advances past the current item only when asked to skip and the cursor is in range,
    // then reports whether an item remains at the cursor. With two items and mCursor 1, a skip
    // moves to 2 and returns false; with mCursor already 2, nothing moves and it returns false
    // again.
    return deliverNextStep([](Zel_Res& result, bool skip) {
        // The step receives a base reference, so it casts back to reach mCursor and mItems.
        Zel_DeleteRes& self = static_cast<Zel_DeleteRes&>(result);
        const bool inRange = self.mCursor >= 0 && self.mCursor < self.mItems.size();
        if (skip && inRange)
            ++self.mCursor;
        return self.mCursor >= 0 && self.mCursor < self.mItems.size();
    });
}

bool Zel_DeleteRes::haveResults()
{
    // True while unconsumed items remain: three items with mCursor 1 give 3 > 1.
    return mItems.size() > mCursor;
}

bool Zel_DeleteRes::isCurrentResultError()
{
    // A cursor outside the list counts as an error, so an exhausted or empty result is never taken
    // for a success.
    if (mCursor < 0 || mCursor >= mItems.size())
        return true;
    // ZelResults::reportsError decides from the stored error record alone; the item's kind plays
    // no part.
    return ZelResults::reportsError(mItems.at(mCursor)->mError);
}

void Zel_DeleteRes::doFailed()
{
    // Failure and success share the same delivery path.
    deliverCurrent();
}

void Zel_DeleteRes::doSucceeded()
{
    deliverCurrent();
}

void Zel_DeleteRes::doFinished()
{
    // Without a callback the finish is dropped.
    if (mCallback)
        mCallback->finished();
}

// The item, not the success-or-failure verdict, picks the handler. The item is
// consumed even without a callback, so that delivery comes to an end.
void Zel_DeleteRes::deliverCurrent()
{
    // When the cursor is out of range, nothing is delivered and the cursor stays put, so extra
    // calls change nothing.
    if (mCursor < 0 || mCursor >= mItems.size())
        return;
    // The cursor moves before the handler runs, so a handler that asks haveResults sees the count
    // after this item.
    const boost::shared_ptr<ResultItem>& item = mItems.at(mCursor++);
    // A null item is still consumed, and so is every item when mCallback is empty.
    if (mCallback && item)
        item->deliver(mCallback);
}

// Each setter appends one item, and items are delivered in the order the setters were called.
void Zel_DeleteRes::setRemoteAssetDeleteSuccessTotalResult(long count, boost::shared_ptr<Zel_Error> error)
{
    mItems.append(
        boost::make_shared<RemoteAssetDeleteSuccessTotalResultItem>(count, ZelResults::errorRecord(std::move(error))));
}

void Zel_DeleteRes::setRemoteMetadataDeleteSuccessTotalResult(long count, boost::shared_ptr<Zel_Error> error)
{
    mItems.append(boost::make_shared<RemoteMetadataDeleteSuccessTotalResultItem>(
        count, ZelResults::errorRecord(std::move(error))));
}

void Zel_DeleteRes::setRemoteMetadataDeleteErrorPartialResult(boost::shared_ptr<Zel_MobID> mobID,
                                                              boost::shared_ptr<Zel_Error> error)
{
    mItems.append(boost::make_shared<RemoteMetadataDeleteErrorPartialResultItem>(
        std::move(mobID), ZelResults::errorRecord(std::move(error))));
}

void Zel_DeleteRes::setRemoteMediaDeleteSuccessPartialResult(boost::shared_ptr<Zel_MobID> mobID,
                                                             boost::shared_ptr<Zel_Error> error)
{
    mItems.append(boost::make_shared<RemoteMediaDeleteSuccessPartialResultItem>(
        std::move(mobID), ZelResults::errorRecord(std::move(error))));
}

void Zel_DeleteRes::setRemoteMediaDeleteErrorPartialResult(
    boost::shared_ptr<QString> text1, boost::shared_ptr<QString> text2, boost::shared_ptr<QString> text3,
    boost::shared_ptr<QString> text4, boost::shared_ptr<QString> text5, boost::shared_ptr<Zel_Error> error)
{
    mItems.append(boost::make_shared<RemoteMediaDeleteErrorPartialResultItem>(
        std::move(text1), std::move(text2), std::move(text3), std::move(text4), std::move(text5),
        ZelResults::errorRecord(std::move(error))));
}

void Zel_DeleteRes::setLocalDeleteMediaSuccessPartialResult(boost::shared_ptr<Zel_MobID> mobID,
                                                            boost::shared_ptr<Zel_Error> error)
{
    mItems.append(boost::make_shared<LocalDeleteMediaSuccessPartialResultItem>(
        std::move(mobID), ZelResults::errorRecord(std::move(error))));
}

void Zel_DeleteRes::setLocalDeleteMediaErrorPartialResult(boost::shared_ptr<QString> text1,
                                                          boost::shared_ptr<QString> text2,
                                                          boost::shared_ptr<QString> text3,
                                                          boost::shared_ptr<QString> text4,
                                                          boost::shared_ptr<Zel_Error> error)
{
    mItems.append(boost::make_shared<LocalDeleteMediaErrorPartialResultItem>(
        std::move(text1), std::move(text2), std::move(text3), std::move(text4),
        ZelResults::errorRecord(std::move(error))));
}

void Zel_DeleteRes::setLocalDeleteMobNotFoundErrorPartialResult(boost::shared_ptr<Zel_MobID> mobID,
                                                                boost::shared_ptr<Zel_Error> error)
{
    mItems.append(boost::make_shared<LocalDeleteMobNotFoundErrorPartialResultItem>(
        std::move(mobID), ZelResults::errorRecord(std::move(error))));
}

// Adds a plain base item, which delivers only through errorResult.
void Zel_DeleteRes::setErrorResult(boost::shared_ptr<Zel_Error> error)
{
    mItems.append(boost::make_shared<ResultItem>(ZelResults::errorRecord(std::move(error))));
}
