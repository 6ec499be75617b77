/*
 * Queues lists of resolution property infos, each with its error, and reports a successful item to
 * a Zel_MediaResolutionsCB with the whole list.
 */
#include "Zel_MediaResolutionsRes.h"

#include "zel_resultitems_p.h"

#include <utility>

Zel_MediaResolutionsRes::ResultItem::ResultItem(Zel_PropertyKeyInfoList resolutions, boost::shared_ptr<Zel_Error> error)
    : mResolutions(resolutions)
    , mError(std::move(error))
{
}

Zel_MediaResolutionsRes::ResultItem::~ResultItem() = default;

Zel_MediaResolutionsRes::Zel_MediaResolutionsRes(boost::shared_ptr<Zel_MediaResolutionsCB> callback, bool finalResult)
    : Zel_GenericRes(callback, finalResult)
    , mCallback(std::move(callback))
    , mCursor(0)
{
}

Zel_MediaResolutionsRes::Zel_MediaResolutionsRes(const Zel_MediaResolutionsRes& other) = default;
Zel_MediaResolutionsRes& Zel_MediaResolutionsRes::operator=(const Zel_MediaResolutionsRes& other) = default;
Zel_MediaResolutionsRes::~Zel_MediaResolutionsRes() = default;

void Zel_MediaResolutionsRes::setResult(Zel_PropertyKeyInfoList resolutions, boost::shared_ptr<Zel_Error> error)
{
    // The list is moved into the constructor's parameter; an empty list is stored and delivered
    // like any other.
    mItems.emplace_back(std::move(resolutions), ZelResults::errorRecord(std::move(error)));
}

void Zel_MediaResolutionsRes::callSucceeded(Zel_MediaResolutionsCB& callback, const ResultItem& item)
{
    // The list goes to the callback in one call rather than entry by entry.
    callback.succeeded(item.mResolutions);
}
