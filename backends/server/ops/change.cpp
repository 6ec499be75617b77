// Operations that change the tree: create, rename, move, copy, delete,
// properties, dependencies, reservations, frame locators and restrictions.
//
// Each runs in a write transaction, validates everything before it changes
// the first record, reports its changes through the transaction (published
// to the sessions' listeners after commit), and answers with snapshots taken
// after the change.
#include "ops_p.h"

#include "Zel_AddDependencyRes.h"
#include "Zel_ConditionalSetPropertiesCB.h"
#include "Zel_CopyNodeCB.h"
#include "Zel_CreateFolderCB.h"
#include "Zel_CreateFolderUniqueRes.h"
#include "Zel_CreateNodeUniqueRes.h"
#include "Zel_CreatePropertyCB.h"
#include "Zel_CreateReservationRes.h"
#include "Zel_DeleteNodeRes.h"
#include "Zel_DeleteRes.h"
#include "Zel_Dependency.h"
#include "Zel_FrameLocatorListCB.h"
#include "Zel_FrameRestrictionListCB.h"
#include "Zel_MemoryPropertyManager.h"
#include "Zel_MimeTypeSpec.h"
#include "Zel_MoveNodeCB.h"
#include "Zel_RemoveReservationRes.h"
#include "Zel_RenameNodeCB.h"
#include "Zel_RenameUniqueRes.h"
#include "Zel_SetPropertiesCB.h"

#include "Zel_Node.h"

namespace ZelMemory {

namespace {

// A property's key, value and custom values, as every store keeps them.
void requireStorableProperty(const Zel_Property& property)
{
    // Runs the key check first, then the value, then the custom values; each label names the
    // property's key so an error says which property was rejected.
    requireStorable(property.key(), QStringLiteral("property key"));
    requireStorable(property.value(), QStringLiteral("value of the property \"%1\"").arg(property.key()));
    requireStorable(property.customValues(),
                    QStringLiteral("custom values of the property \"%1\"").arg(property.key()));
}

// Gives the node's parent; when parentOf finds none the node is treated as the root and the call
// fails with InvalidTarget. The action word finishes the message, as in "The root … cannot be
// renamed."
const Node& parentOrFail(Work& work, const Node& node, const QString& action)
{
    const Node* parent = parentOf(work.txn, node);
    if (!parent)
        fail(Zel_MemoryErrorCodes::InvalidTarget,
             QStringLiteral("The root %1 cannot be %2.").arg(work.describe(node), action));
    return *parent;
}

// A fresh node record (not yet in the store, which gives it its ID and
// moniker).
Node newNode(Work& work, const QString& name, const QString& mimeType)
{
    Node node;
    node.name = name;
    node.mimeType = mimeType;
    // Created and modified share one reading of the transaction's clock, so a new node's two dates
    // are equal.
    node.created = node.modified = work.txn.now();
    // Every new node starts with a "Created By" property naming the acting user, with empty custom
    // values.
    node.properties.append(Property{QStringLiteral("Created By"), work.user, QString()});
    // Only media mime types get a media object ID here. Other nodes keep an empty mobId, which
    // copySubtree and DeleteOp check before treating a node as media.
    if (Zel_MimeTypeSpec(Zel_MimeTypes_Media).isType(mimeType))
        node.mobId = newMobId();
    return node;
}

// What a new container under parent is: a project under the workspace, a bin elsewhere.
QString folderTypeFor(const Node& parent)
{
    // A container created directly under the "workspace" node is a "project"; one created under
    // any other parent is a "bin".
    return parent.mimeType == QLatin1String("workspace") ? QStringLiteral("project") : QStringLiteral("bin");
}

// The permission that adding a node of that mime type to a folder needs.
std::uint32_t addPermissionFor(const QString& mimeType)
{
    // Containers need PermAddFolders and everything else needs PermAddFiles. Creating, moving and
    // copying all choose the permission they need on the target folder this way.
    return Zel_MimeTypeSpec(Zel_MimeTypes_Containers).isType(mimeType) ? PermAddFolders : PermAddFiles;
}

// Shared by CreateFolderOp and CreateFolderUniqueOp. Every check runs before insertNode, so a
// failure leaves the tree untouched.
const Node& createFolder(WriteWork& work, const boost::shared_ptr<QString>& parentMoniker, QString name, bool unique)
{
    const Node& parent = work.node(parentMoniker);
    work.requireFolder(parent);
    work.require(parent, PermAddFolders, QStringLiteral("add folders to"));
    work.requireNotReservedByOther(parent, QStringLiteral("add to"), false);
    work.requireAssetName(name);
    // Height 0 because a new folder has no children, so only the folder itself must fit below
    // MaxDepth.
    requireDepth(work, parent, 0);
    // With unique set, a clashing name is replaced by a free one from uniqueChildName. Without it,
    // a clash fails.
    if (unique)
        name = uniqueChildName(work.txn, parent, name);
    else
        work.requireFreeName(parent, name);
    // The folder's type follows its parent (project or bin), not the caller.
    const Node& created = work.write.insertNode(newNode(work, name, folderTypeFor(parent)), parent);
    work.write.reportAdded(parent.moniker, created.moniker);
    return created;
}

// Shared by RenameNodeOp and RenameUniqueOp. It returns the node record, renamed or not.
const Node& renameNode(WriteWork& work, const boost::shared_ptr<QString>& moniker, QString name, bool unique)
{
    const Node& node = work.node(moniker);
    // The parent is needed both to check for name clashes among siblings and to address the update
    // report.
    const Node& parent = parentOrFail(work, node, QStringLiteral("renamed"));
    work.require(node, PermWriteAttributes, QStringLiteral("rename"));
    work.requireNotReservedByOther(node, QStringLiteral("rename"), false);
    work.requireAssetName(name);
    // Renaming to the current name returns before any write or report, even with unique set. The
    // permission, reservation and name checks above still apply.
    if (name == node.name)
        return node;
    if (unique)
        name = uniqueChildName(work.txn, parent, name);
    else
        work.requireFreeName(parent, name, &node);
    work.write.renameNode(node, name);
    // The rename itself and the modified date are two separate writes to the same record.
    work.write.edit(node).modified = work.txn.now();
    work.write.reportUpdated(parent.moniker, node.moniker);
    return node;
}

// Adds or removes frame locators (restrictions = false) or restrictions.
QList<Zel_FrameLocator> changeMarkers(WriteWork& work, const boost::shared_ptr<QString>& moniker,
                                      const QList<Zel_FrameLocator>& given, bool restrictions, bool add)
{
    // Shared by the four frame locator and restriction ops. The flags select the list (locators or
    // restrictions), the permission and the wording of errors.
    const Node& node = work.node(moniker);
    work.requireMedia(node);
    const QString what = restrictions ? QStringLiteral("restriction") : QStringLiteral("locator");
    if (add)
        work.require(node, restrictions ? PermCanCreateRestrictions : PermCanCreateLocators,
                     QStringLiteral("add frame %1s to").arg(what));
    else
        work.require(node, restrictions ? PermCanModifyRestrictions : PermCanModifyLocators,
                     QStringLiteral("remove frame %1s from").arg(what));
    work.requireNotReservedByOther(node, QStringLiteral("change"), false);
    // An empty request fails instead of succeeding with no change.
    if (given.isEmpty())
        fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("No frame %1s were given.").arg(what));

    // Works on a copy of the list. The record is edited only after every given marker has passed,
    // so a failure partway through leaves the node as it was.
    QList<Marker> updated = restrictions ? node.restrictions : node.locators;
    // Searches the working copy, so markers added or removed earlier in the same request count. An
    // ID given twice for adding clashes, and one given twice for removing is not found the second
    // time.
    auto indexOf = [&updated](const QString& id) {
        for (int i = 0; i < updated.size(); ++i) {
            if (updated.at(i).id == id)
                return i;
        }
        return -1;
    };
    const QString prefix = restrictions ? QStringLiteral("R-") : QStringLiteral("L-");
    for (const Zel_FrameLocator& locator : given) {
        if (add) {
            Marker marker;
            marker.id = locator.getID();
            if (marker.id.isEmpty()) {
                // A missing ID is generated from the list size, counting up until it is free.
                // Example: with L-1 and L-3 present the size is 2, so L-3 is tried first, is
                // taken, and the marker gets L-4.
                int n = updated.size() + 1;
                while (indexOf(prefix + QString::number(n)) >= 0)
                    ++n;
                marker.id = prefix + QString::number(n);
            } else if (indexOf(marker.id) >= 0) {
                fail(Zel_MemoryErrorCodes::InvalidArgument,
                     QStringLiteral("%1 already has a frame %2 \"%3\".").arg(work.describe(node), what, marker.id));
            }
            // A generated ID is checked here as well as a given one.
            requireStorable(marker.id, QStringLiteral("marker ID"));
            for (const Zel_FrameProperty& property : locator) {
                requireStorable(property.key(), QStringLiteral("marker property key"));
                requireStorable(property.value(),
                                QStringLiteral("value of the marker property \"%1\"").arg(property.key()));
                // A marker's properties are kept as key/value pairs in the order given.
                marker.properties.append(qMakePair(property.key(), property.value()));
            }
            updated.append(marker);
        } else {
            // Removal is by ID only; the other contents of the given locator are not compared.
            const int index = indexOf(locator.getID());
            if (index < 0)
                fail(Zel_MemoryErrorCodes::NotFound,
                     QStringLiteral("%1 has no frame %2 \"%3\".").arg(work.describe(node), what, locator.getID()));
            updated.removeAt(index);
        }
    }
    Node& record = work.write.edit(node);
    (restrictions ? record.restrictions : record.locators) = updated;
    record.modified = work.txn.now();
    reportUpdated(work, node);
    // Answers with the node's markers of the chosen kind, as markersOf gives them.
    return markersOf(node, restrictions);
}

// Deep copy of source (and its subtree) under target, the top named name.
// Depth first; each source's children are pushed in reverse so that the
// copies are made (and numbered) in preorder and every copied folder keeps
// its children's order. The source subtree does not change meanwhile: the
// target is not inside it. A copy is a new asset: no reservation, new dates,
// and a new media object ID where the source has one.
const Node& copySubtree(WriteWork& work, const Node& source, const Node& target, const QString& name)
{
    // All copies in one call share a single timestamp.
    const QDateTime now = work.txn.now();
    auto copyOne = [&](const Node& from, const Node& under, const QString& as) -> const Node& {
        // Each copy starts from every field of its source record. Only the name, reservation,
        // dates and media object ID are then replaced.
        Node copy = from;
        copy.name = as;
        copy.reservation = Reservation();
        copy.created = copy.modified = now;
        // An empty ID stays empty, so a copy of a non-media node is still not media.
        if (!copy.mobId.isEmpty())
            copy.mobId = newMobId();
        return work.write.insertNode(std::move(copy), under);
    };
    struct Pending
    {
        const Node* source;
        const Node* target;
    };
    // Only the top copy takes the given (unique) name; every copy below it keeps its source's
    // name.
    const Node& top = copyOne(source, target, name);
    std::vector<Pending> pending;
    std::vector<const Node*> children;
    auto pushChildren = [&](const Node& from, const Node& copied) {
        // The children buffer is reused for each node and is cleared first, because txn.children
        // appends to it.
        children.clear();
        work.txn.children(from, children);
        // Pushing in reverse lets pop_back take the first child first. Example: children A, B, C
        // are pushed as C, B, A; A is copied next, and its children are pushed above B, so A's
        // whole subtree is copied before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(Pending{*it, &copied});
    };
    pushChildren(source, top);
    while (!pending.empty()) {
        // Takes the entry by value before pop_back removes it from the vector.
        const Pending next = pending.back();
        pending.pop_back();
        const Node& copied = copyOne(*next.source, *next.target, next.source->name);
        pushChildren(*next.source, copied);
    }
    return top;
}

} // namespace

// The root has no parent, so a change to the root is not reported.
void reportUpdated(WriteWork& work, const Node& node)
{
    if (const Node* parent = parentOf(work.txn, node))
        work.write.reportUpdated(parent->moniker, node.moniker);
}

// height is how many levels the added subtree reaches below its own top: 0 for a single node.
// Example: a parent at depth 3 with a subtree of height 2 gives 3 + 1 + 2 = 6, which fails if
// MaxDepth is below 6.
void requireDepth(Work& work, const Node& parent, int height)
{
    const int deepest = depthOf(work.txn, parent) + 1 + height;
    if (deepest > MaxDepth)
        fail(Zel_MemoryErrorCodes::TooDeep,
             QStringLiteral("Nodes added to %1 would lie %2 levels below the root; the server allows at most %3.")
                 .arg(work.describe(parent))
                 .arg(deepest)
                 .arg(MaxDepth));
}

// --- Creating -------------------------------------------------------------------

void CreateFolderOp::run(WriteWork& work, const Args& args, Result& result)
{
    // The non-unique variant fails on a name clash instead of choosing a new name.
    result.succeed(work.snapshot(createFolder(work, args.parent, args.name, false)));
}
ZEL_MEMORY_EXECUTE(CreateFolderOp)

void CreateFolderUniqueOp::run(WriteWork& work, const Args& args, Result& result)
{
    result.setResult(work.snapshot(createFolder(work, args.parent, args.name, true)), ok());
}
ZEL_MEMORY_EXECUTE(CreateFolderUniqueOp)

void CreateNodeUniqueOp::run(WriteWork& work, const Args& args, Result& result)
{
    const Node& parent = work.node(args.parent);
    work.requireFolder(parent);
    // The node's type comes with its properties; a master clip by default.
    QString mimeType = args.properties.findByKey(QStringLiteral("Mime Type")).value();
    if (mimeType.isEmpty())
        mimeType = QStringLiteral("masterclip");
    Zel_MimeTypeValue value;
    // An unknown type fails before any permission check.
    if (!Zel_MimeTypeSpec::getType(mimeType, value))
        fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("Unknown mime type \"%1\".").arg(mimeType));
    // Files and folders need different add permissions on the parent, so the type must be known
    // first.
    work.require(parent, addPermissionFor(mimeType), QStringLiteral("add to"));
    work.requireNotReservedByOther(parent, QStringLiteral("add to"), false);
    work.requireAssetName(args.name);
    requireDepth(work, parent, 0);
    // The name always goes through uniqueChildName, so a clash yields a different name and never
    // an error.
    Node node = newNode(work, uniqueChildName(work.txn, parent, args.name), mimeType);
    // Every given property is checked as storable, including the ones skipped below.
    for (const Zel_Property& property : args.properties) {
        const QString key = property.key();
        requireStorableProperty(property);
        // Name and type are already taken from the arguments, so these entries are not stored as
        // properties.
        if (key == QLatin1String("Mime Type") || key == QLatin1String("Name"))
            continue;
        // A non-empty MobID replaces the ID newNode may have generated, but only if no other node
        // owns it. An empty one keeps whatever newNode set.
        if (key == QLatin1String("MobID")) {
            if (!property.value().isEmpty()) {
                // A media object ID names one node on the server.
                if (const Node* owner = work.txn.nodeByMobId(property.value()))
                    fail(Zel_MemoryErrorCodes::MobIDExists,
                         QStringLiteral("The media object ID \"%1\" belongs to %2 already.")
                             .arg(property.value(), work.describe(*owner)));
                node.mobId = property.value();
            }
            continue;
        }
        if (!work.session.isValidPropertyName(key))
            fail(Zel_MemoryErrorCodes::InvalidName,
                 QStringLiteral("The session rejects the property name \"%1\".").arg(key));
        // A key already present (such as "Created By", or a key given earlier in the list) has its
        // value replaced while its custom values stay. Only a new key is stored with the given
        // custom values.
        bool replaced = false;
        for (Property& existing : node.properties) {
            if (existing.key == key) {
                existing.value = property.value();
                replaced = true;
            }
        }
        if (!replaced)
            node.properties.append(Property{key, property.value(), property.customValues()});
    }
    // The node is stored only after every property has passed, so a rejected property leaves
    // nothing behind.
    const Node& created = work.write.insertNode(std::move(node), parent);
    work.write.reportAdded(parent.moniker, created.moniker);
    result.setResult(work.snapshot(created), ok());
}
ZEL_MEMORY_EXECUTE(CreateNodeUniqueOp)

// --- Renaming, moving, copying ------------------------------------------------------

void RenameNodeOp::run(WriteWork& work, const Args& args, Result& result)
{
    result.succeed(work.snapshot(renameNode(work, args.moniker, args.name, false)));
}
ZEL_MEMORY_EXECUTE(RenameNodeOp)

void RenameUniqueOp::run(WriteWork& work, const Args& args, Result& result)
{
    result.setResult(work.snapshot(renameNode(work, args.moniker, args.name, true)), ok());
}
ZEL_MEMORY_EXECUTE(RenameUniqueOp)

void MoveNodeOp::run(WriteWork& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    // The root cannot be moved, and the old parent is needed for the removal report.
    const Node& oldParent = parentOrFail(work, node, QStringLiteral("moved"));
    const Node& destination = work.node(args.destination);
    work.requireFolder(destination);
    // Blocks moving a node into its own subtree, which would cut the subtree off from the root.
    if (isSelfOrAncestor(work.txn, node, destination))
        fail(Zel_MemoryErrorCodes::InvalidTarget,
             QStringLiteral("%1 cannot be moved into itself or below itself.").arg(work.describe(node)));
    // Moving takes a node out of one folder, so it needs the delete permission on the node and the
    // add permission for its type on the destination.
    work.require(node, PermDeleteAssets, QStringLiteral("move"));
    work.require(destination, addPermissionFor(node.mimeType), QStringLiteral("move nodes into"));
    // The node's reservation check here omits the false argument that the destination's check
    // passes.
    work.requireNotReservedByOther(node, QStringLiteral("move"));
    work.requireNotReservedByOther(destination, QStringLiteral("move into"), false);
    // Moving into the current parent changes and reports nothing, and skips the name and depth
    // checks; it still answers with the snapshot.
    if (oldParent.id != destination.id) {
        work.requireFreeName(destination, node.name);
        // The whole moved subtree must fit, so its height is added to the destination's depth.
        requireDepth(work, destination, heightOf(work.txn, node));
        // The old parent's moniker is taken before moveNode changes the tree, for the removal
        // report.
        const QString oldParentMoniker = oldParent.moniker;
        work.write.moveNode(node, destination);
        work.write.edit(node).modified = work.txn.now();
        // Listeners see a move as a removal from the old folder and an addition to the new one.
        work.write.reportRemoved(oldParentMoniker, node.moniker);
        work.write.reportAdded(destination.moniker, node.moniker);
    }
    result.succeed(work.snapshot(node));
}
ZEL_MEMORY_EXECUTE(MoveNodeOp)

void CopyNodeOp::run(WriteWork& work, const Args& args, Result& result)
{
    const Node& source = work.node(args.moniker);
    // Called only to make the root fail with "cannot be copied"; the parent is not used.
    parentOrFail(work, source, QStringLiteral("copied"));
    const Node& destination = work.node(args.destination);
    work.requireFolder(destination);
    // Blocks copying into the source's own subtree, which also keeps the source subtree unchanged
    // while copySubtree walks it.
    if (isSelfOrAncestor(work.txn, source, destination))
        fail(Zel_MemoryErrorCodes::InvalidTarget,
             QStringLiteral("%1 cannot be copied into itself or below itself.").arg(work.describe(source)));
    work.require(source, PermCopy, QStringLiteral("copy"));
    work.require(destination, addPermissionFor(source.mimeType), QStringLiteral("copy nodes into"));
    // The reservation check covers only the destination; the copies themselves are made without a
    // reservation.
    work.requireNotReservedByOther(destination, QStringLiteral("copy into"), false);
    requireDepth(work, destination, heightOf(work.txn, source));
    // Counted before copying and includes the source itself; the count is used only for the
    // progress report.
    const unsigned long total = static_cast<unsigned long>(subtreeOf(work.txn, source).size());
    // A unique name lets a node be copied into its own folder; for example, the copy gets a name
    // other than the source's.
    const QString name = uniqueChildName(work.txn, destination, source.name);
    const Node& copy = copySubtree(work, source, destination, name);
    // Only the top copy is reported; the nodes below it arrive as part of that subtree.
    work.write.reportAdded(destination.moniker, copy.moniker);
    // Progress is reported once, at the end, as total of total.
    result.call([total](Zel_CopyNodeCB& cb) { cb.progress(total, total); });
    result.succeed(work.snapshot(source), work.snapshot(copy));
}
ZEL_MEMORY_EXECUTE(CopyNodeOp)

// --- Deleting --------------------------------------------------------------------

void DeleteNodeOp::run(WriteWork& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    const Node& parent = parentOrFail(work, node, QStringLiteral("deleted"));
    work.require(node, PermDeleteAssets, QStringLiteral("delete"));
    work.requireNotReservedByOther(node, QStringLiteral("delete"));
    // The monikers are copied before removeSubtree removes the node's record, since the report
    // needs them afterwards.
    const QString parentMoniker = parent.moniker;
    const QString moniker = node.moniker;
    work.write.removeSubtree(node);
    work.write.reportRemoved(parentMoniker, moniker);
    // Answers true; any failure has already been thrown by the checks above.
    result.setResult(true, ok());
}
ZEL_MEMORY_EXECUTE(DeleteNodeOp)

void DeleteOp::run(WriteWork& work, const Args& args, Result& result)
{
    // An empty list fails outright, before any savepoint is taken.
    if (args.monikers.isEmpty())
        fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("No assets to delete were given."));
    // assets counts top-level nodes deleted, and records adds up what removeSubtree returns for
    // each of them.
    long assets = 0;
    long records = 0;
    // Each asset on its own: one that cannot be deleted is reported and left
    // as it is (its savepoint rolled back to), the others go.
    for (const QString& moniker : args.monikers) {
        // One savepoint per moniker, so rolling back undoes only that asset's work.
        const WriteTxn::Savepoint point = work.write.savepoint();
        try {
            const Node& node = work.node(sharedText(moniker));
            const Node& parent = parentOrFail(work, node, QStringLiteral("deleted"));
            work.require(node, PermDeleteAssets, QStringLiteral("delete"));
            work.requireNotReservedByOther(node, QStringLiteral("delete"));

            // Media results are per node of the subtree that has a media object ID, and they are
            // set before the subtree is removed.
            for (const Node* n : subtreeOf(work.txn, node)) {
                if (n->mobId.isEmpty())
                    continue;
                const boost::shared_ptr<Zel_MobID> mob(new Zel_MobID(n->mobId));
                // Remote media is considered only when asked for and the node has media. With
                // PermDestroyMedia it gets one success per node; without it there is one error per
                // media file, and the file is kept.
                if (args.remoteMedia && !n->media.isEmpty()) {
                    if (work.permissions(*n) & PermDestroyMedia) {
                        result.setRemoteMediaDeleteSuccessPartialResult(mob, ok());
                    } else {
                        for (const Media& media : n->media) {
                            const QString reason
                                = QStringLiteral("User \"%1\" may not destroy media; the file is kept.").arg(work.user);
                            result.setRemoteMediaDeleteErrorPartialResult(
                                sharedText(n->mobId), sharedText(n->name), sharedText(media.path),
                                sharedText(media.resolution), sharedText(reason),
                                Zel_MemoryError::make(Zel_MemoryErrorCodes::PermissionDenied, reason));
                        }
                    }
                }
                // Local media gives a success for a node with media. A media-type node without
                // media gives NotFound. Any other node gives no result.
                if (args.localMedia) {
                    if (!n->media.isEmpty())
                        result.setLocalDeleteMediaSuccessPartialResult(mob, ok());
                    else if (Zel_MimeTypeSpec(Zel_MimeTypes_Media).isType(n->mimeType))
                        result.setLocalDeleteMobNotFoundErrorPartialResult(
                            mob,
                            Zel_MemoryError::make(Zel_MemoryErrorCodes::NotFound,
                                                  QStringLiteral("No local media of %1.").arg(work.describe(*n))));
                }
            }
            const QString parentMoniker = parent.moniker;
            const QString nodeMoniker = node.moniker;
            records += work.write.removeSubtree(node);
            work.write.reportRemoved(parentMoniker, nodeMoniker);
            ++assets;
        } catch (const Failure& failure) {
            work.write.rollbackTo(point);
            result.setErrorResult(failure.error);
        }
    }
    // Totals are reported even when every asset failed, in which case both are 0.
    result.setRemoteAssetDeleteSuccessTotalResult(assets, ok());
    result.setRemoteMetadataDeleteSuccessTotalResult(records, ok());
}
ZEL_MEMORY_EXECUTE(DeleteOp)

// --- Properties and dependencies ----------------------------------------------------

// A Zel_ConditionalSetPropertiesCB makes the set conditional.
void SetPropertiesOp::prepare(const boost::shared_ptr<Callback>& callback, Args& args)
{
    // The kind of callback the caller passed decides whether run compares values before setting.
    args.conditional = boost::dynamic_pointer_cast<Zel_ConditionalSetPropertiesCB>(callback) != nullptr;
}

void SetPropertiesOp::run(WriteWork& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    work.require(node, PermWriteAttributes, QStringLiteral("change the properties of"));
    work.requireNotReservedByOther(node, QStringLiteral("change"), false);
    // An empty list fails, but only after the permission and reservation checks.
    if (args.properties.isEmpty())
        fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("No properties to set were given."));
    // Every property is checked before anything is compared or written, so one bad key rejects the
    // whole request.
    for (const Zel_Property& property : args.properties) {
        const QString key = property.key();
        if (key.isEmpty())
            fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("A property without a key was given."));
        requireStorableProperty(property);
        // Name, type and media object ID have dedicated operations, so they are refused here.
        if (key == QLatin1String("Name") || key == QLatin1String("Mime Type") || key == QLatin1String("MobID"))
            fail(Zel_MemoryErrorCodes::PropertyNotModifiable,
                 QStringLiteral("The property \"%1\" cannot be set (rename the node to change its name).").arg(key));
        // A key is accepted if the server knows it or the node already carries it. A known key
        // must also be marked modifiable.
        const KeyDesc* desc = work.txn.key(key);
        bool onNode = false;
        for (const Property& p : node.properties)
            onNode = onNode || p.key == key;
        if (!desc && !onNode)
            fail(Zel_MemoryErrorCodes::UnknownProperty,
                 QStringLiteral("The server knows no property \"%1\" (create it first).").arg(key));
        if (desc && !desc->modifiable)
            fail(Zel_MemoryErrorCodes::PropertyNotModifiable,
                 QStringLiteral("The property \"%1\" cannot be changed.").arg(key));
    }
    // In a conditional set, each property's custom values carry the value expected now. Example:
    // value "B" with custom values "A" is applied only if the node's current value is "A".
    if (args.conditional) {
        Zel_PropertyList current;
        bool matches = true;
        for (const Zel_Property& property : args.properties) {
            const QString now = propertyValue(node, property.key());
            // Collects the actual current values to hand back if the condition fails.
            current.append(Zel_Property(property.key(), now, QString()));
            matches = matches && now == property.customValues();
        }
        // On a mismatch nothing is written or reported, and the callback gets the snapshot and the
        // current values instead of a success.
        if (!matches) {
            const boost::shared_ptr<Zel_Node> snapshot = work.snapshot(node);
            // The callback may be a plain Zel_SetPropertiesCB, so conditionFailed is called only
            // when the cast succeeds.
            result.call([snapshot, current](Zel_SetPropertiesCB& cb) {
                if (Zel_ConditionalSetPropertiesCB* conditional = dynamic_cast<Zel_ConditionalSetPropertiesCB*>(&cb))
                    conditional->conditionFailed(snapshot, current);
            });
            return;
        }
    }
    Node& record = work.write.edit(node);
    for (const Zel_Property& property : args.properties) {
        // Every entry with the key is overwritten; a key the node lacks is appended with empty
        // custom values.
        bool replaced = false;
        for (Property& p : record.properties) {
            if (p.key == property.key()) {
                p.value = property.value();
                replaced = true;
            }
        }
        if (!replaced)
            record.properties.append(Property{property.key(), property.value(), QString()});
    }
    record.modified = work.txn.now();
    reportUpdated(work, node);
    result.succeed(work.snapshot(node));
}
ZEL_MEMORY_EXECUTE(SetPropertiesOp)

void CreatePropertyOp::run(WriteWork& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    const QString key = args.property.key();
    requireStorableProperty(args.property);
    // The name check comes first, then the duplicate check, then permissions.
    if (!work.session.isValidPropertyName(key))
        fail(Zel_MemoryErrorCodes::InvalidName,
             QStringLiteral("The session rejects the property name \"%1\": it needs a letter, digit or underscore.")
                 .arg(key));
    // The three built-in keys count as existing, and so does any key that propertyValue finds on
    // the node (a non-null value).
    if (key == QLatin1String("Name") || key == QLatin1String("Mime Type") || key == QLatin1String("MobID")
        || !propertyValue(node, key).isNull())
        fail(Zel_MemoryErrorCodes::PropertyExists,
             QStringLiteral("%1 already has the property \"%2\".").arg(work.describe(node), key));
    work.require(node, PermWriteUserAttributes, QStringLiteral("add properties to"));
    // A key the server has never seen also needs the permission to create columns.
    const bool newKey = work.txn.key(key) == nullptr;
    if (newKey)
        work.require(node, PermCanCreateColumns, QStringLiteral("create the new property key \"%1\" on").arg(key));
    work.requireNotReservedByOther(node, QStringLiteral("change"), false);
    if (newKey) {
        KeyDesc desc;
        desc.key = key;
        desc.displayName = key;
        // Lower case with spaces as underscores: "Shot Notes" becomes "shot_notes".
        desc.internalName = key.toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
        desc.hasCustomValues = !args.property.customValues().isEmpty();
        // Both the key and the node are passed to insertKey.
        work.write.insertKey(desc, node);
        // The sessions' property manager learns the key once it is stored.
        const boost::shared_ptr<Zel_MemoryPropertyManager> manager = work.session.store().propertyManager;
        const Zel_PropertyKeyInfo info = keyInfo(desc);
        // Deferred with onCommit, so the property manager hears of the key only if the transaction
        // commits.
        if (manager)
            work.txn.onCommit([manager, info] { manager->addKey(info); });
    }
    Node& record = work.write.edit(node);
    record.properties.append(Property{key, args.property.value(), args.property.customValues()});
    record.modified = work.txn.now();
    reportUpdated(work, node);
    // Answers with the key as stored, whether it was new or already known.
    result.succeed(keyInfo(*work.txn.key(key)));
}
ZEL_MEMORY_EXECUTE(CreatePropertyOp)

void AddDependencyOp::run(WriteWork& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    work.require(node, PermWriteAttributes, QStringLiteral("add dependencies to"));
    work.requireNotReservedByOther(node, QStringLiteral("change"), false);
    QList<Dependency> added;
    for (const boost::shared_ptr<Zel_Dependency>& dependency : args.dependencies) {
        // A missing dependency, a missing moniker or an empty moniker all fail the whole request.
        if (!dependency || !dependency->getMoniker() || dependency->getMoniker()->isEmpty())
            fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("A dependency without a moniker was given."));
        const QString moniker = *dependency->getMoniker();
        requireStorable(dependency->getUsage(), QStringLiteral("usage of a dependency"));
        // The moniker must be storable and must name an existing node.
        if (!unstorableText(moniker).isNull() || !work.txn.nodeByMoniker(moniker))
            fail(Zel_MemoryErrorCodes::UnknownMoniker,
                 QStringLiteral("No node has the moniker \"%1\" (named as a dependency).").arg(moniker));
        added.append(Dependency{moniker, dependency->getUsage(), static_cast<int>(dependency->getType())});
    }
    // Merges on moniker plus usage. A pair already present keeps its existing type, and a pair
    // given twice is added once.
    QList<Dependency> dependencies = node.dependencies;
    for (const Dependency& dependency : added) {
        bool known = false;
        for (const Dependency& existing : dependencies)
            known = known || (existing.moniker == dependency.moniker && existing.usage == dependency.usage);
        if (!known)
            dependencies.append(dependency);
    }
    // The answer lists every dependency after the merge, not only the ones added.
    Zel_DependencySPList all;
    for (const Dependency& d : dependencies)
        all.append(boost::shared_ptr<Zel_Dependency>(new Zel_Dependency(
            sharedText(d.moniker), d.usage, static_cast<Zel_Dependency::Zel_DependencyType>(d.type))));
    // The record is written and reported whenever at least one dependency was given, even if all
    // of them were already present.
    if (!added.isEmpty()) {
        Node& record = work.write.edit(node);
        record.dependencies = dependencies;
        record.modified = work.txn.now();
        reportUpdated(work, node);
    }
    result.setResult(work.snapshot(node), all, ok());
}
ZEL_MEMORY_EXECUTE(AddDependencyOp)

// --- Reservations ----------------------------------------------------------------

void CreateReservationOp::run(WriteWork& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    work.require(node, PermReserve, QStringLiteral("reserve"));
    work.requireNotReservedByOther(node, QStringLiteral("reserve"), false);
    const QDateTime now = work.txn.now();
    // An invalid expiry means the reservation has no end; a valid one must lie after now.
    if (args.expiry.isValid() && args.expiry <= now)
        fail(Zel_MemoryErrorCodes::InvalidArgument,
             QStringLiteral("The reservation would end in the past (%1).")
                 .arg(args.expiry.toUTC().toString(Qt::ISODate)));
    Reservation& reservation = work.write.edit(node).reservation;
    // Renewing your own active reservation keeps its start; any other case starts it now.
    if (!reservation.isActiveAt(now) || reservation.user != work.user)
        reservation.since = now;
    reservation.user = work.user;
    // A null QDateTime stores an open-ended reservation, and a given expiry is stored in UTC.
    reservation.until = args.expiry.isValid() ? args.expiry.toUTC() : QDateTime();
    reportUpdated(work, node);
    result.setResult(ok());
}
ZEL_MEMORY_EXECUTE(CreateReservationOp)

void RemoveReservationOp::run(WriteWork& work, const Args& args, Result& result)
{
    const Node& node = work.node(args.moniker);
    // Uses isReserved with the transaction, not the raw record alone, to decide whether a
    // reservation is in force.
    if (!isReserved(work.txn, node.reservation))
        fail(Zel_MemoryErrorCodes::NotReserved, QStringLiteral("%1 is not reserved.").arg(work.describe(node)));
    // Only the user who holds the reservation, or someone with PermOverrideReservation, may
    // release it.
    if (node.reservation.user != work.user && !(work.permissions(node) & PermOverrideReservation))
        fail(Zel_MemoryErrorCodes::ReservedByOtherUser,
             QStringLiteral(
                 "%1 is reserved by \"%2\"; only they (or a user who may override reservations) can release it.")
                 .arg(work.describe(node), node.reservation.user));
    // Releasing resets the whole reservation record, user and dates together.
    work.write.edit(node).reservation = Reservation();
    reportUpdated(work, node);
    result.setResult(ok());
}
ZEL_MEMORY_EXECUTE(RemoveReservationOp)

// --- Frame locators and restrictions ------------------------------------------

void AddFrameLocatorListOp::run(WriteWork& work, const Args& args, Result& result)
{
    // Adds frame locators.
    result.succeed(changeMarkers(work, args.moniker, args.markers, false, true));
}
ZEL_MEMORY_EXECUTE(AddFrameLocatorListOp)

void DeleteFrameLocatorListOp::run(WriteWork& work, const Args& args, Result& result)
{
    // Removes frame locators by ID.
    result.succeed(changeMarkers(work, args.moniker, args.markers, false, false));
}
ZEL_MEMORY_EXECUTE(DeleteFrameLocatorListOp)

void AddFrameRestrictionListOp::run(WriteWork& work, const Args& args, Result& result)
{
    // Adds frame restrictions.
    result.succeed(changeMarkers(work, args.moniker, args.markers, true, true));
}
ZEL_MEMORY_EXECUTE(AddFrameRestrictionListOp)

void DeleteFrameRestrictionListOp::run(WriteWork& work, const Args& args, Result& result)
{
    // Removes frame restrictions by ID.
    result.succeed(changeMarkers(work, args.moniker, args.markers, true, false));
}
ZEL_MEMORY_EXECUTE(DeleteFrameRestrictionListOp)

} // namespace ZelMemory
