/// \file
/// ZelMoniker.h: monikers from what the application has at hand.
///
/// The interface names nodes by their moniker, passed as
/// `boost::shared_ptr<QString>`. zel::moniker makes one from a text, a node or a
/// shared node:
///
///     session->makeGetChildrenReqSP(zel::moniker(folderNode), callback);
///     session->makeGetNodeReqSP(zel::moniker(QStringLiteral("/Projects/Evening News")), callback);
///
/// Each call makes a new string: later changes of the node do not reach it.
/// An empty shared node gives an empty pointer, which listeners and the event
/// hub read as "every node", as they read a pointer to the empty text.
#ifndef ZEL_MONIKER_H
#define ZEL_MONIKER_H

#include "Zel_Node.h"

#include <QString>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

namespace zel {

/// The text as a moniker.
inline boost::shared_ptr<QString> moniker(const QString& text)
{
    return boost::make_shared<QString>(text);
}

/// The node's moniker (Zel_Node::getMoniker).
inline boost::shared_ptr<QString> moniker(Zel_Node& node)
{
    return boost::make_shared<QString>(node.getMoniker());
}

/// The node's moniker; an empty pointer for an empty node.
inline boost::shared_ptr<QString> moniker(const boost::shared_ptr<Zel_Node>& node)
{
    return node ? moniker(*node) : boost::shared_ptr<QString>();
}

/// The text a moniker points to; the empty text for an empty pointer.
inline QString monikerText(const boost::shared_ptr<QString>& moniker)
{
    return moniker ? *moniker : QString();
}

} // namespace zel

#endif
