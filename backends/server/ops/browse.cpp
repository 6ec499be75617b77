// Operations that read the tree: nodes, children, paths, properties,
// permissions, reservations, frame locators and restrictions, search.
#include "ops_p.h"

#include "Zel_AssociationsRes.h"
#include "Zel_ChildrenAtCB.h"
#include "Zel_ChildrenAtMonikerCB.h"
#include "Zel_ChildrenRes.h"
#include "Zel_DirCB.h"
#include "Zel_FrameLocatorListCB.h"
#include "Zel_FrameRestrictionListCB.h"
#include "Zel_GetChildrenRes.h"
#include "Zel_GetLinkedProjectsRes.h"
#include "Zel_GetNodeRes.h"
#include "Zel_GetReservationsRes.h"
#include "Zel_GetSyncedProjRootRes.h"
#include "Zel_MediaResolutionsRes.h"
#include "Zel_MonikerCB.h"
#include "Zel_NodeCB.h"
#include "Zel_NodePermissions.h"
#include "Zel_NodePermissionsRes.h"
#include "Zel_NodeResolutionsRes.h"
#include "Zel_PropertyKeyInfoList.h"
#include "Zel_PropertyListCB.h"
#include "Zel_QueryCB.h"
#include "Zel_RefreshNodeCB.h"
#include "Zel_RootNodeCB.h"

#include "Zel_MimeTypeSpec.h"
#include "Zel_Node.h"
#include "Zel_NodeList.h"

#include <QFileInfo>
#include <boost/make_shared.hpp>
#include <QSet>

#include <vector>

namespace ZelMemory {

// Each call allocates a new default-constructed Zel_Error, the "no error" record that answers pass
// beside their result; an operation that answers many items can make one and share it.
boost::shared_ptr<Zel_Error> ok()
{
    return boost::make_shared<Zel_Error>();
}

// Gives the shared-string form that answers carrying a moniker or a label take, holding its own
// copy of text.
boost::shared_ptr<QString> sharedText(const QString& text)
{
    return boost::shared_ptr<QString>(new QString(text));
}

// Snapshots the children of parent that the work's user may read, in node order. A child without
// PermRead for that user is skipped (its subtree is never entered), so a folder with no readable
// child gives an empty vector.
std::vector<boost::shared_ptr<Zel_Node>> readableChildren(Work& work, const Node& parent)
{
    // The snapshots are taken in the order the records are stored, then put
    // in node order by keys read once per snapshot (Zel_NodeList::sortByOrder).
    // Where the answer releases its snapshots in order, it gets them in the
    // order taken.
    const SnapshotContext context = childContext(work.txn, &parent, work.user);
    // count covers every child, readable or not, so the reservation can exceed the final size; it
    // only spares regrowth.
    const std::size_t count = static_cast<std::size_t>(work.txn.childCount(parent));
    std::vector<boost::shared_ptr<Zel_Node>> children;
    children.reserve(count);
    // When the work collects snapshots in release order, they go there as taken, in storage order,
    // before the sort below reorders the returned vector.
    if (work.releasedInOrder)
        work.releasedInOrder->reserve(work.releasedInOrder->size() + count);
    work.txn.forEachChild(parent, [&](const Node& child) {
        // The account and permissions come from the context computed once for parent, so each
        // child is judged against its parent's permissions without recomputing them.
        if (permissionsBelow(context.account, child, context.permissions) & PermRead) {
            children.push_back(work.snapshot(child, context));
            if (work.releasedInOrder)
                work.releasedInOrder->push_back(children.back());
        }
    });
    // Until here children are in the order forEachChild stored them; the answer wants node order.
    Zel_NodeList::sortByOrder(children);
    return children;
}

// Converts a node's frame restrictions (restrictions true) or frame locators (false) into library
// frame locators, keeping the order of the markers and of each marker's properties.
QList<Zel_FrameLocator> markersOf(const Node& node, bool restrictions)
{
    QList<Zel_FrameLocator> list;
    for (const Marker& marker : restrictions ? node.restrictions : node.locators) {
        Zel_FrameLocator locator;
        locator.setID(marker.id);
        for (const auto& property : marker.properties)
            locator.setValue(property.first, property.second);
        list.append(locator);
    }
    return list;
}

namespace {

// Builds the library permissions object for moniker with one flag per Permission bit; bits above
// the thirty named ones have no flag and are dropped. For example bits 0x1800 (PermRead |
// PermCopy) sets only HasRead and HasCopy.
Zel_NodePermissions permissionsObject(const QString& moniker, std::uint32_t bits)
{
    Zel_NodePermissions p;
    p.setMoniker(sharedText(moniker));
    auto flag = [bits](std::uint32_t bit) { return (bits & bit) != 0; };
    p.setIsOwner(flag(PermOwner));
    p.setIsAdmin(flag(PermAdmin));
    p.setHasSendToPlayback(flag(PermSendToPlayback));
    p.setHasReadAllLogs(flag(PermReadAllLogs));
    p.setHasUseHighResolution(flag(PermUseHighResolution));
    p.setHasUseLowResolution(flag(PermUseLowResolution));
    p.setHasArchiveRestore(flag(PermArchiveRestore));
    p.setHasUserAttributeManagement(flag(PermUserAttributeManagement));
    p.setHasCanCreateColumns(flag(PermCanCreateColumns));
    p.setHasCanModifyColumns(flag(PermCanModifyColumns));
    p.setHasCanModifyPropertiesInAccess(flag(PermCanModifyPropertiesInAccess));
    p.setHasRead(flag(PermRead));
    p.setHasCopy(flag(PermCopy));
    p.setHasAddFiles(flag(PermAddFiles));
    p.setHasAddFolders(flag(PermAddFolders));
    p.setHasWriteAttributes(flag(PermWriteAttributes));
    p.setHasWriteUserAttributes(flag(PermWriteUserAttributes));
    p.setHasWriteNewVersions(flag(PermWriteNewVersions));
    p.setHasCanWriteLocators(flag(PermCanWriteLocators));
    p.setHasCanWriteDRMs(flag(PermCanWriteDRMs));
    p.setHasDeleteAssets(flag(PermDeleteAssets));
    p.setHasDestroyAssets(flag(PermDestroyAssets));
    p.setHasDestroyMedia(flag(PermDestroyMedia));
    p.setHasReserve(flag(PermReserve));
    p.setHasOverrideReservation(flag(PermOverrideReservation));
    p.setHasPermissionsManagement(flag(PermPermissionsManagement));
    p.setHasCanCreateLocators(flag(PermCanCreateLocators));
    p.setHasCanModifyLocators(flag(PermCanModifyLocators));
    p.setHasCanCreateRestrictions(flag(PermCanCreateRestrictions));
    p.setHasCanModifyRestrictions(flag(PermCanModifyRestrictions));
    return p;
}

// The project (or other container) at or above the node that carries a
// synced project GUID, or null.
const Node* syncedProjectOf(ReadTxn& txn, const Node& node)
{
    // Starts at the node itself, so a node carrying the GUID is its own synced project, then
    // climbs through parentOf until it gives null.
    for (const Node* n = &node; n; n = parentOf(txn, *n)) {
        if (!propertyValue(*n, QStringLiteral("SyncedProject_GUID")).isEmpty())
            return n;
    }
    // No node from here to the top carries a non-empty SyncedProject_GUID value.
    return nullptr;
}

// Case-insensitive substring test; an empty needle is contained in any haystack, so an empty
// condition value always passes.
bool containsText(const QString& haystack, const QString& needle)
{
    return haystack.contains(needle, Qt::CaseInsensitive);
}

// Whether node passes every filter the query sets, all of them required together: types,
// categories, property conditions, time window, then text. A filter left empty passes every node;
// the root never matches.
bool matchesQuery(ReadTxn& txn, const Node& node, const Zel_QuerySpec& query)
{
    if (node.parentId.isEmpty()) // the root
        return false;
    // Types are compared exactly, case included, with the node's mime type.
    if (!query.getSelectedTypes().isEmpty() && !query.getSelectedTypes().contains(node.mimeType))
        return false;
    if (!query.getCategories().isEmpty()) {
        // The Category property is a semicolon-separated list, empty pieces dropped; the node
        // passes when any query category is in it, ignoring case. For example "News;Sport" passes
        // a query for "sport".
        const QStringList categories
            = propertyValue(node, QStringLiteral("Category")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        bool any = false;
        for (const QString& category : query.getCategories())
            any = any || categories.contains(category, Qt::CaseInsensitive);
        if (!any)
            return false;
    }
    // Each condition's value must appear, ignoring case, in the node's value for that key.
    for (const Zel_Property& condition : query.getProperties()) {
        if (!containsText(propertyValue(node, condition.key()), condition.value()))
            return false;
    }
    // Keeps nodes changed within the last N seconds by the transaction's clock, using modified
    // when valid and else created; a node with neither is dropped. With N = 3600, modified 10:00
    // and now 10:30, secsTo gives 1800 and the node passes; at 11:00:01 it gives 3601 and fails.
    if (query.getTimeParamAsSeconds() > 0) {
        const QDateTime changed = node.modified.isValid() ? node.modified : node.created;
        if (!changed.isValid() || changed.secsTo(txn.now()) > query.getTimeParamAsSeconds())
            return false;
    }
    const QString& text = query.getTextParam();
    // Without text, the filters above decide alone.
    if (text.isEmpty())
        return true;
    if (containsText(node.name, text))
        return true;
    // A property's value is searched when its key is marked text-searchable or when the server
    // knows no key of that name.
    for (const Property& p : node.properties) {
        const KeyDesc* key = txn.key(p.key);
        if ((!key || key->textSearchable) && containsText(p.value, text))
            return true;
    }
    // Only the values of marker properties are searched, never the marker IDs or property keys.
    auto inMarkers = [&](const QList<Marker>& markers) {
        for (const Marker& m : markers) {
            for (const auto& property : m.properties) {
                if (containsText(property.second, text))
                    return true;
            }
        }
        return false;
    };
    // Locators and restrictions are searched only when the query asks for each.
    if (query.getSearchTextInLocatorsAndAnnotations() && inMarkers(node.locators))
        return true;
    if (query.getSearchTextInRestrictions() && inMarkers(node.restrictions))
        return true;
    return false;
}

} // namespace

// --- Nodes ----------------------------------------------------------------------

void RootNodeOp::run(Work& work, const Args&, Result& result)
{
    const Node* root = work.txn.root();
    if (!root)
        fail(Zel_MemoryErrorCodes::NotFound, QStringLiteral("The tree has no root."));
    // Even the root is refused to a user without PermRead on it.
    work.require(*root, PermRead, QStringLiteral("read"));
    result.succeed(work.snapshot(*root));
}
ZEL_MEMORY_EXECUTE(RootNodeOp)

void GetNodeOp::run(Work& work, const Args& args, Result& result)
{
    // Answers with setResult and a separate "no error" record, where RefreshNodeOp answers with
    // succeed.
    result.setResult(work.snapshot(work.node(args.moniker)), ok());
}
ZEL_MEMORY_EXECUTE(GetNodeOp)

void RefreshNodeOp::run(Work& work, const Args& args, Result& result)
{
    result.succeed(work.snapshot(work.node(args.moniker)));
}
ZEL_MEMORY_EXECUTE(RefreshNodeOp)

void NodeOp::run(Work& work, const Args& args, Result& result)
{
    result.succeed(work.snapshot(work.nodeAtPath(args.path, args.path.isRooted())));
}
ZEL_MEMORY_EXECUTE(NodeOp)

void MonikerOp::run(Work& work, const Args& args, Result& result)
{
    result.succeed(sharedText(work.nodeAtPath(args.path, args.path.isRooted()).moniker));
}
ZEL_MEMORY_EXECUTE(MonikerOp)

void DirOp::run(Work& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    boost::shared_ptr<Zel_Directory> dir(
        new Zel_Directory(QLatin1Char('/') + pathOf(work.txn, node).join(QLatin1Char('/')), QStringLiteral("/")));
    result.succeed(dir);
}
ZEL_MEMORY_EXECUTE(DirOp)

// --- Children ---------------------------------------------------------------------

void GetChildrenOp::run(Work& work, const Args& args, Result& result)
{
    const Node& parent = work.node(args.moniker);
    // Refuses a node that is not a folder before any child is read.
    work.requireFolder(parent);
    // One "no error" record serves every answer: it never reaches a handler.
    const boost::shared_ptr<Zel_Error> success = ok();
    std::vector<boost::shared_ptr<Zel_Node>> children = readableChildren(work, parent);
    // Reserved up front, then each snapshot is moved in, so no answer copies a shared pointer.
    result.reserveResults(children.size());
    for (boost::shared_ptr<Zel_Node>& child : children)
        result.setResult(std::move(child), success);
}
ZEL_MEMORY_EXECUTE(GetChildrenOp)

void ChildrenOp::run(Work& work, const Args& args, Result& result)
{
    const Node& parent = work.node(args.moniker);
    work.requireFolder(parent);
    // Each child with its has-children flag.
    const boost::shared_ptr<Zel_Error> success = ok(); // shared, as in GetChildrenOp
    std::vector<boost::shared_ptr<Zel_Node>> children = readableChildren(work, parent);
    result.reserveResults(children.size());
    for (boost::shared_ptr<Zel_Node>& child : children) {
        // Read on its own line, because the next call moves child away.
        const bool hasChildren = child->getChildrenCount() > 0;
        result.setResult(std::move(child), false, hasChildren, success);
    }
}
ZEL_MEMORY_EXECUTE(ChildrenOp)

void ChildrenAtOp::run(Work& work, const Args& args, Result& result)
{
    const Node& parent = work.nodeAtPath(args.path, args.path.isRooted());
    work.requireFolder(parent);
    for (const boost::shared_ptr<Zel_Node>& child : readableChildren(work, parent))
        result.succeed(child);
}
ZEL_MEMORY_EXECUTE(ChildrenAtOp)

void ChildrenAtMonikerOp::prepare(const boost::shared_ptr<Callback>& callback, Args& args)
{
    // The callback is kept in args so run can reach it; the parent moniker is set on it already
    // here, before the run.
    args.callback = callback;
    if (callback)
        callback->setParentMoniker(args.moniker);
}

void ChildrenAtMonikerOp::run(Work& work, const Args& args, Result& result)
{
    const Node& parent = work.node(args.moniker);
    work.requireFolder(parent);
    // The parent's snapshot is taken inside the transaction but handed to the callback only
    // through onCommit, so a run that rolls back never sets it.
    if (args.callback) {
        const boost::shared_ptr<Zel_ChildrenAtMonikerCB> callback = args.callback;
        const boost::shared_ptr<Zel_Node> snapshot = work.snapshot(parent);
        work.txn.onCommit([callback, snapshot] { callback->setParentNode(snapshot); });
    }
    for (const boost::shared_ptr<Zel_Node>& child : readableChildren(work, parent))
        result.succeed(child);
}
ZEL_MEMORY_EXECUTE(ChildrenAtMonikerOp)

void GetLinkedProjectsOp::run(Work& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    // The linked projects other than the one the node belongs to.
    const Node* own = &node;
    // Climbs to the nearest node at or above the given one whose mime type is "project"; when
    // there is none own ends null and no linked project is excluded as the node's own.
    while (own && own->mimeType != QLatin1String("project"))
        own = parentOf(work.txn, *own);
    // Answers follow the stored list order; a moniker that names no node, or a project the user
    // may not read, is skipped.
    for (const QString& moniker : work.txn.linkedProjects()) {
        const Node* project = work.txn.nodeByMoniker(moniker);
        if (project && project != own && (work.permissions(*project) & PermRead))
            result.setResult(work.snapshot(*project), ok());
    }
}
ZEL_MEMORY_EXECUTE(GetLinkedProjectsOp)

void GetSyncedProjRootOp::run(Work& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    const Node* root = syncedProjectOf(work.txn, node);
    if (!root)
        fail(Zel_MemoryErrorCodes::NotFound, QStringLiteral("%1 is not in a synced project.").arg(work.describe(node)));
    result.setResult(work.snapshot(*root), ok());
}
ZEL_MEMORY_EXECUTE(GetSyncedProjRootOp)

void AssociationsOp::run(Work& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    // The directories that hold the node's media files, each once.
    QStringList seen;
    // QFileInfo::path keeps the directory part: media at "/media/a/clip.mxf" and
    // "/media/a/clip.wav" give "/media/a" once, in the order first met.
    for (const Media& media : node.media) {
        const QString dir = QFileInfo(media.path).path();
        if (seen.contains(dir))
            continue;
        seen << dir;
        result.setResult(boost::shared_ptr<Zel_Directory>(new Zel_Directory(dir, QStringLiteral("/"))), ok());
    }
}
ZEL_MEMORY_EXECUTE(AssociationsOp)

void QueryOp::prepare(const boost::shared_ptr<Callback>& callback, Args& args)
{
    // The query spec is handed to the callback before the run.
    if (callback)
        callback->setQuerySpec(args.query);
}

void QueryOp::run(Work& work, const Args& args, Result& result)
{
    if (!args.query)
        fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("No query specification was given."));
    const Zel_QuerySpec& query = *args.query;
    // A query whose only filter is a time of zero or less counts as empty and is refused.
    if (query.getTextParam().isEmpty() && query.getSelectedTypes().isEmpty() && query.getCategories().isEmpty()
        && query.getProperties().isEmpty() && query.getTimeParamAsSeconds() <= 0)
        fail(Zel_MemoryErrorCodes::InvalidArgument,
             QStringLiteral("The query is empty: give a text, types, categories, properties or a time."));
    QList<boost::shared_ptr<Zel_Node>> found;
    std::vector<const Node*> nodes;
    // allNodes comes in no useful order; permission is checked before the more costly matching,
    // and the found nodes are sorted into node order afterwards.
    work.txn.allNodes(nodes);
    for (const Node* node : nodes) {
        if ((work.permissions(*node) & PermRead) && matchesQuery(work.txn, *node, query))
            found.append(work.snapshot(*node));
    }
    Zel_NodeList::sortByOrder(found);
    for (const boost::shared_ptr<Zel_Node>& node : found)
        result.succeed(node);
}
ZEL_MEMORY_EXECUTE(QueryOp)

// --- Properties -------------------------------------------------------------------

void PropertyListOp::run(Work& work, const Args& args, Result& result)
{
    result.succeed(nodeProperties(work.txn, work.node(args.moniker)));
}
ZEL_MEMORY_EXECUTE(PropertyListOp)

void GetPropertiesOp::run(Work& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    const Zel_PropertyList all = nodeProperties(work.txn, node);
    // Without keys the answer is every property of the node.
    if (args.keys.isEmpty()) {
        result.succeed(all);
        return;
    }
    Zel_PropertyList chosen;
    // Keys are answered in the order asked, each once: a key the node has gives its property; a
    // key the server does not know fails the whole request; a known key the node lacks gives a
    // property with an empty value.
    for (const QString& key : args.keys) {
        const Zel_Property property = all.findByKey(key);
        if (!property.key().isNull())
            chosen.addIfKeyNotInList(property);
        else if (!work.txn.key(key))
            fail(Zel_MemoryErrorCodes::UnknownProperty,
                 QStringLiteral("The server knows no property \"%1\".").arg(key));
        else
            chosen.addIfKeyNotInList(Zel_Property(key, QString(), QString()));
    }
    result.succeed(chosen);
}
ZEL_MEMORY_EXECUTE(GetPropertiesOp)

void MediaResolutionsOp::run(Work& work, const Args&, Result& result)
{
    Zel_PropertyKeyInfoList list;
    // Each resolution becomes a key info with its ID as key and its label twice; addIfKeyNotInList
    // keeps only the first resolution of a repeated ID.
    for (const Resolution& r : work.txn.resolutions())
        list.addIfKeyNotInList(Zel_PropertyKeyInfo(r.id, r.label, false, true, r.label,
                                                   static_cast<Zel_PropertyKeyType>(r.type), false, false));
    result.setResult(list, ok());
}
ZEL_MEMORY_EXECUTE(MediaResolutionsOp)

void NodeResolutionsOp::run(Work& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    // Only media nodes answer; each media entry gives one answer, all with the node's media object
    // ID.
    work.requireMedia(node);
    // One answer per media file: the media object and the resolution's label.
    const QList<Resolution> resolutions = work.txn.resolutions();
    for (const Media& media : node.media) {
        // The label starts as the raw resolution ID, so a resolution missing from the table
        // answers with its ID; when several entries share the ID, the last one's label wins.
        QString label = media.resolution;
        for (const Resolution& r : resolutions) {
            if (r.id == media.resolution)
                label = r.label;
        }
        result.setResult(boost::shared_ptr<Zel_MobID>(new Zel_MobID(node.mobId)), sharedText(label), ok());
    }
}
ZEL_MEMORY_EXECUTE(NodeResolutionsOp)

// --- Permissions and reservations -------------------------------------------------

void NodePermissionsOp::run(Work& work, const Args& args, Result& result)
{
    // The bits are the effective permissions of the request's own user on the node.
    const Node& node = work.node(args.moniker);
    result.setResult(boost::shared_ptr<Zel_NodePermissions>(
                         new Zel_NodePermissions(permissionsObject(node.moniker, work.permissions(node)))),
                     ok());
}
ZEL_MEMORY_EXECUTE(NodePermissionsOp)

void GetUserPriviledgesOp::run(Work& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    // A name no store could hold is nobody's.
    if (!unstorableText(args.user).isNull() || !work.txn.user(args.user))
        fail(Zel_MemoryErrorCodes::NotFound, QStringLiteral("The server knows no user \"%1\".").arg(args.user));
    // A user reads their own privileges without further permission; another user's need
    // PermPermissionsManagement on the node.
    if (args.user != work.user)
        work.require(node, PermPermissionsManagement, QStringLiteral("read the privileges of other users on"));
    result.setResult(boost::shared_ptr<Zel_NodePermissions>(new Zel_NodePermissions(
                         permissionsObject(node.moniker, permissionsOf(work.txn, args.user, node)))),
                     ok());
}
ZEL_MEMORY_EXECUTE(GetUserPriviledgesOp)

void GetReservationsOp::run(Work& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    // The holder and the end of the node's reservation; no answer when free
    // (never reserved, released, or expired).
    if (isReserved(work.txn, node.reservation))
        result.setResult(node.reservation.user, node.reservation.until, ok());
}
ZEL_MEMORY_EXECUTE(GetReservationsOp)

// --- Frame locators and restrictions ------------------------------------------

void GetFrameLocatorListOp::run(Work& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    // Frame locators belong to media nodes only; requireMedia refuses any other node before the
    // list is built.
    work.requireMedia(node);
    result.succeed(markersOf(node, false));
}
ZEL_MEMORY_EXECUTE(GetFrameLocatorListOp)

void GetFrameRestrictionListOp::run(Work& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    work.requireMedia(node);
    result.succeed(markersOf(node, true));
}
ZEL_MEMORY_EXECUTE(GetFrameRestrictionListOp)

} // namespace ZelMemory
