/*
 * Collects answers as result items pairing a node with an error record, appended per setResult()
 * call; on success the item's node is passed to the typed callback's succeeded().
 */
#include "Zel_RenameUniqueRes.h"

#include "zel_resultitems_p.h"

#include <utility>

Zel_RenameUniqueRes::ResultItem::ResultItem(boost::shared_ptr<Zel_Node> node, boost::shared_ptr<Zel_Error> error)
    : mNode(std::move(node))
    , mError(std::move(error))
{
}

Zel_RenameUniqueRes::ResultItem::~ResultItem() = default;

// The base is always initialised before the members, so it receives its copy of callback before
// the move into mCallback empties the argument.
Zel_RenameUniqueRes::Zel_RenameUniqueRes(boost::shared_ptr<Zel_RenameUniqueCB> callback, bool finalResult)
    : Zel_GenericRes(callback, finalResult)
    , mCallback(std::move(callback))
    , mCursor(0)
{
}

Zel_RenameUniqueRes::Zel_RenameUniqueRes(const Zel_RenameUniqueRes& other) = default;
Zel_RenameUniqueRes& Zel_RenameUniqueRes::operator=(const Zel_RenameUniqueRes& other) = default;
Zel_RenameUniqueRes::~Zel_RenameUniqueRes() = default;

void Zel_RenameUniqueRes::setResult(boost::shared_ptr<Zel_Node> node, boost::shared_ptr<Zel_Error> error)
{
    // Nothing checks node here, so an empty pointer is stored and later handed to succeeded() as
    // it is.
    mItems.emplace_back(std::move(node), ZelResults::errorRecord(std::move(error)));
}

void Zel_RenameUniqueRes::callSucceeded(Zel_RenameUniqueCB& callback, const ResultItem& item)
{
    callback.succeeded(item.mNode);
}
