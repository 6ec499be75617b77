/*
 * Holds the answers to an add-dependency request as a list of items, each a node, its dependency
 * list and an error record. setResult appends one item per answer, and callSucceeded passes an
 * item's node and dependencies to the callback's succeeded. The cursor starts at zero, and the
 * callback is kept both here and in the Zel_GenericRes base.
 */
#include "Zel_AddDependencyRes.h"

#include "zel_resultitems_p.h"

#include <utility>

Zel_AddDependencyRes::ResultItem::ResultItem(boost::shared_ptr<Zel_Node> node, Zel_DependencySPList dependencies,
                                             boost::shared_ptr<Zel_Error> error)
    : mNode(std::move(node))
    , mDependencies(dependencies)
    , mError(std::move(error))
{
}

Zel_AddDependencyRes::ResultItem::~ResultItem() = default;

Zel_AddDependencyRes::Zel_AddDependencyRes(boost::shared_ptr<Zel_DependencyCB> callback, bool finalResult)
    : Zel_GenericRes(callback, finalResult)
    , mCursor(0)
    , mCallback(std::move(callback))
{
}

Zel_AddDependencyRes::Zel_AddDependencyRes(const Zel_AddDependencyRes& other) = default;
Zel_AddDependencyRes& Zel_AddDependencyRes::operator=(const Zel_AddDependencyRes& other) = default;
Zel_AddDependencyRes::~Zel_AddDependencyRes() = default;

void Zel_AddDependencyRes::setResult(boost::shared_ptr<Zel_Node> node, Zel_DependencySPList dependencies,
                                     boost::shared_ptr<Zel_Error> error)
{
    // Items keep the order of the setResult calls; the error is stored as ZelResults::errorRecord
    // returns it.
    mItems.emplace_back(std::move(node), std::move(dependencies), ZelResults::errorRecord(std::move(error)));
}

void Zel_AddDependencyRes::callSucceeded(Zel_DependencyCB& callback, const ResultItem& item)
{
    callback.succeeded(item.mNode, item.mDependencies);
}
