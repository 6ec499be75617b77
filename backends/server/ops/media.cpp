// Operations on media objects: analysis, check-in, check-in update, and the
// lookups by MobID (node, binary form, head frame).
#include "ops_p.h"

#include "Zel_AnalyzeCB.h"
#include "Zel_CheckinRes.h"
#include "Zel_CheckinUpdateRes.h"
#include "Zel_MobBinaryCB.h"
#include "Zel_MobBinaryDnDCB.h"
#include "Zel_MobDesc.h"
#include "Zel_MobHeadframeCB.h"
#include "Zel_MobNodeCB.h"

#include "Zel_Node.h"

#include <QFileInfo>

namespace ZelMemory {

namespace {

// Entries are lowercase because AnalyzeOp lowercases the suffix before the lookup. A file whose
// suffix is not listed is reported as InvalidMedia, and so is a file with no suffix at all.
const QStringList MediaSuffixes = {
    QStringLiteral("mxf"),  QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("wav"), QStringLiteral("aif"),
    QStringLiteral("aiff"), QStringLiteral("aaf"), QStringLiteral("omf"), QStringLiteral("avi"), QStringLiteral("mp3")};

// Returns the first non-empty path in the order AAF, OM AAF, OMF2, or an empty string when none is
// set. With an empty result, CheckinOp records no media entry and CheckinUpdateOp leaves the
// node's media as it is.
QString mediaFileOf(const Zel_MobDesc& desc)
{
    if (!desc.getAAFFilePath().isEmpty())
        return desc.getAAFFilePath();
    if (!desc.getOMAAFFilePath().isEmpty())
        return desc.getOMAAFFilePath();
    return desc.getOMF2FilePath();
}

// Uses the first workgroup setting named Media.DefaultResolution. If there is none, it uses the ID
// of the first resolution the transaction lists. If there are no resolutions either, it returns an
// empty string.
QString defaultResolution(ReadTxn& txn)
{
    for (const auto& setting : txn.workgroupSettings()) {
        if (setting.first == QLatin1String("Media.DefaultResolution"))
            return setting.second;
    }
    const QList<Resolution> resolutions = txn.resolutions();
    return resolutions.isEmpty() ? QString() : resolutions.first().id;
}

// A small head frame: a 16x9 binary PPM in the clip's colour.
QByteArray headFrame(const Node& node)
{
    // A negative colour value falls back to mid grey. For example, rgb 0x336699 is written as the
    // bytes 0x33, 0x66, 0x99 for each pixel.
    int rgb = Zel_Node::colorFromName(propertyValue(node, QStringLiteral("Color")).toLatin1().constData());
    if (rgb < 0)
        rgb = 0x808080;
    // This binary PPM header is 12 bytes long. The loop then appends 144 pixels of 3 bytes each,
    // so every frame is 444 bytes.
    QByteArray image("P6\n16 9\n255\n");
    for (int i = 0; i < 16 * 9; ++i) {
        image.append(static_cast<char>((rgb >> 16) & 0xFF));
        image.append(static_cast<char>((rgb >> 8) & 0xFF));
        image.append(static_cast<char>(rgb & 0xFF));
    }
    return image;
}

// Each call wraps the ID in a new object, so results never share one.
boost::shared_ptr<Zel_MobID> mobOf(const QString& id)
{
    return boost::shared_ptr<Zel_MobID>(new Zel_MobID(id));
}

} // namespace

// Only reads the request, never the store. It gives one success or failure entry per file, in the
// order the files were given.
void AnalyzeOp::run(Work& work, const Args& args, Result& result)
{
    // An empty list fails the whole request instead of answering with no entries.
    if (args.files.isEmpty())
        fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("No media files to analyse were given."));
    // One answer per file: a descriptor ready for check-in, or why not.
    for (const QString& file : args.files) {
        const QFileInfo info(file);
        // The suffix test is case-insensitive. "clip.MXF" passes, while "notes.txt" and a name
        // without a dot are refused.
        if (file.isEmpty() || !MediaSuffixes.contains(info.suffix().toLower())) {
            result.fail(Zel_MemoryError::make(
                Zel_MemoryErrorCodes::InvalidMedia,
                QStringLiteral("\"%1\" is not a media file this server can check in.").arg(file)));
            continue;
        }
        // Each analysis draws a new mob ID, so analysing the same file twice gives two different
        // IDs.
        boost::shared_ptr<Zel_MobDesc> desc(new Zel_MobDesc(newMobId(), file, QString()));
        // For .omf files the path moves from the AAF field to the OMF2 field. mediaFileOf still
        // finds it there, as its last choice.
        if (info.suffix().compare(QLatin1String("omf"), Qt::CaseInsensitive) == 0) {
            desc->setAAFFilePath(QString());
            desc->setOMF2FilePath(file);
        }
        // The head frame sits beside the media file. For example, "/media/a.b.mxf" gives
        // "/media/a.b.ppm", and a bare "clip.mov" gives "./clip.ppm".
        desc->setHeadFrameFilePath(info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".ppm"));
        result.succeed(desc);
    }
}
ZEL_MEMORY_EXECUTE(AnalyzeOp)

void CheckinOp::run(WriteWork& work, const Args& args, Result& result)
{
    // The folder, permission and reservation checks come before the item loop. If any of them
    // fails, the whole request fails and no item is reported.
    const Node& folder = work.node(args.folder);
    work.requireFolder(folder);
    work.require(folder, PermAddFiles, QStringLiteral("check media in to"));
    work.requireNotReservedByOther(folder, QStringLiteral("check media in to"), false);
    if (args.mobs.size() == 0)
        fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("No media objects to check in were given."));
    requireDepth(work, folder, 0);
    // The resolution is looked up once and shared by every media entry this request creates.
    const QString resolution = defaultResolution(work.txn);
    // One answer per media object; one that cannot be checked in is reported
    // and the others go on.
    for (unsigned long long i = 0; i < args.mobs.size(); ++i) {
        boost::shared_ptr<Zel_MobDesc> desc = args.mobs.getMobDesc(i);
        // Items are numbered from 1 in the message, so the third item is called media object 3.
        if (!desc || desc->isNull()) {
            result.addItem(
                desc, boost::shared_ptr<Zel_Node>(), boost::shared_ptr<QString>(),
                Zel_MemoryError::make(Zel_MemoryErrorCodes::InvalidMedia,
                                      QStringLiteral("Media object %1 has no ID and no media file.").arg(i + 1)));
            continue;
        }
        const QString file = mediaFileOf(*desc);
        const QString badMobID = unstorableText(desc->getMobID());
        const QString badFile = unstorableText(file);
        // A null result from unstorableText means the text can be stored. When both texts are bad,
        // the message names the mob ID.
        if (!badMobID.isNull() || !badFile.isNull()) {
            result.addItem(desc, boost::shared_ptr<Zel_Node>(), boost::shared_ptr<QString>(),
                           Zel_MemoryError::make(Zel_MemoryErrorCodes::InvalidArgument,
                                                 badMobID.isNull()
                                                     ? QStringLiteral("The media file path ") + badFile
                                                     : QStringLiteral("The media object ID ") + badMobID));
            continue;
        }
        // An empty ID gets a new one. A given ID that already has a node is refused, because
        // updates go through CheckinUpdateOp.
        QString mobID = desc->getMobID().isEmpty() ? newMobId() : desc->getMobID();
        if (work.txn.nodeByMobId(mobID)) {
            result.addItem(
                desc, boost::shared_ptr<Zel_Node>(), boost::shared_ptr<QString>(),
                Zel_MemoryError::make(
                    Zel_MemoryErrorCodes::InvalidMedia,
                    QStringLiteral("Media object \"%1\" is checked in already; update it instead.").arg(mobID)));
            continue;
        }
        QString name = QFileInfo(file).completeBaseName();
        // The fallback name is "Clip " plus the last 8 characters of the ID. For example, an ID
        // ending in 1A2B3C4D gives "Clip 1A2B3C4D", and an ID shorter than 8 characters is used
        // whole.
        if (name.isEmpty() || name.size() > MaxNameLength || !work.session.isValidAssetName(name))
            name = QStringLiteral("Clip ") + mobID.right(8);
        Node node;
        // uniqueChildName keeps the new name from clashing with the other children of the folder.
        node.name = uniqueChildName(work.txn, folder, name);
        node.mimeType = QStringLiteral("masterclip");
        node.mobId = mobID;
        node.created = node.modified = work.txn.now();
        node.properties.append(Property{QStringLiteral("Created By"), work.user, QString()});
        // A media entry is added only when the descriptor gives a path.
        if (!file.isEmpty())
            node.media.append(Media{file, resolution});
        // The node is moved into the store. The returned reference supplies the moniker for the
        // report and the snapshot for the answer.
        const Node& created = work.write.insertNode(std::move(node), folder);
        work.write.reportAdded(folder.moniker, created.moniker);
        result.addItem(desc, work.snapshot(created),
                       sharedText(QStringLiteral("checked in as \"%1\"").arg(created.name)), ok());
    }
}
ZEL_MEMORY_EXECUTE(CheckinOp)

void CheckinLocalBinOp::run(WriteWork& work, const Args& args, Result& result)
{
    const Node& folder = work.node(args.folder);
    work.requireFolder(folder);
    if (args.binFile.isEmpty())
        fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("No bin file was given."));
    work.require(folder, PermAddFolders, QStringLiteral("check a bin in to"));
    work.requireNotReservedByOther(folder, QStringLiteral("check a bin in to"), false);
    // Unlike CheckinOp, an unacceptable name fails the request instead of falling back to a
    // generated one.
    const QString name = QFileInfo(args.binFile).completeBaseName();
    work.requireAssetName(name);
    requireDepth(work, folder, 0);
    // The bin arrives as a new bin of the folder, named after the file.
    Node bin;
    bin.name = uniqueChildName(work.txn, folder, name);
    bin.mimeType = QStringLiteral("bin");
    bin.created = bin.modified = work.txn.now();
    bin.properties.append(Property{QStringLiteral("Created By"), work.user, QString()});
    const Node& created = work.write.insertNode(std::move(bin), folder);
    work.write.reportAdded(folder.moniker, created.moniker);
    // The answer's descriptor carries the bin file path and an empty mob ID. The bin node itself
    // gets no mob ID.
    boost::shared_ptr<Zel_MobDesc> desc(new Zel_MobDesc(QString(), args.binFile, QString()));
    result.addItem(desc, work.snapshot(created), sharedText(QStringLiteral("checked in bin \"%1\"").arg(created.name)),
                   ok());
}
ZEL_MEMORY_EXECUTE(CheckinLocalBinOp)

void CheckinUpdateOp::run(WriteWork& work, const Args& args, Result& result)
{
    if (args.mobs.size() == 0)
        fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("No media objects to update were given."));
    for (unsigned long long i = 0; i < args.mobs.size(); ++i) {
        boost::shared_ptr<Zel_MobDesc> desc = args.mobs.getMobDesc(i);
        // Each item has its own savepoint. A Failure rolls back only that item's edits, and the
        // items already done stay written.
        const WriteTxn::Savepoint point = work.write.savepoint();
        try {
            if (!desc)
                fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("Media object %1 is empty.").arg(i + 1));
            const Node& node = work.nodeOfMob(desc->getMobID());
            work.require(node, PermWriteNewVersions, QStringLiteral("update the media of"));
            work.requireNotReservedByOther(node, QStringLiteral("update"), false);
            const QString file = mediaFileOf(*desc);
            requireStorable(file, QStringLiteral("media file path"));
            const QString resolution
                = file.isEmpty() || !node.media.isEmpty() ? QString() : defaultResolution(work.txn);
            Node& record = work.write.edit(node);
            if (!file.isEmpty()) {
                if (record.media.isEmpty())
                    record.media.append(Media{file, resolution});
                else
                    record.media.first().path = file;
            }
            bool versioned = false;
            // Every VersionNumber property is incremented, because the loop does not stop at the
            // first match. A value that is not a number reads as 0 and becomes "1".
            for (Property& p : record.properties) {
                if (p.key == QLatin1String("VersionNumber")) {
                    p.value = QString::number(p.value.toInt() + 1);
                    versioned = true;
                }
            }
            // With no version recorded, the original is counted as version 1, so this update
            // becomes "2".
            if (!versioned)
                record.properties.append(Property{QStringLiteral("VersionNumber"), QStringLiteral("2"), QString()});
            record.modified = work.txn.now();
            reportUpdated(work, node);
            result.addItem(ok());
        } catch (const Failure& failure) {
            work.write.rollbackTo(point);
            result.addItem(failure.error);
        }
    }
}
ZEL_MEMORY_EXECUTE(CheckinUpdateOp)

void MobNodeOp::run(Work& work, const Args& args, Result& result)
{
    // A null mob is looked up as an empty ID, which leaves the outcome to nodeOfMob.
    result.succeed(work.snapshot(work.nodeOfMob(args.mob ? args.mob->toZelString() : QString())));
}
ZEL_MEMORY_EXECUTE(MobNodeOp)

void MobBinaryOp::run(Work& work, const Args& args, Result& result)
{
    const Node& node = work.nodeOfMob(args.mob ? args.mob->toZelString() : QString());
    // The answer's mob is rebuilt from the node's stored mob ID, not taken from the request.
    result.succeed(mobOf(node.mobId), nodeJson(work.txn, node));
}
ZEL_MEMORY_EXECUTE(MobBinaryOp)

void MobBinaryDnDOp::run(Work& work, const Args& args, Result& result)
{
    if (args.mobs.size() == 0)
        fail(Zel_MemoryErrorCodes::InvalidArgument, QStringLiteral("No media objects were given."));
    for (unsigned long long i = 0; i < args.mobs.size(); ++i) {
        const boost::shared_ptr<Zel_MobID> mob = args.mobs.getMobID(i);
        // A failed lookup is recorded for its own item and the loop goes on. No savepoint is
        // needed because nothing is written.
        try {
            const Node& node = work.nodeOfMob(mob ? mob->toZelString() : QString());
            result.succeed(mobOf(node.mobId), nodeJson(work.txn, node));
        } catch (const Failure& failure) {
            result.fail(failure.error);
        }
    }
}
ZEL_MEMORY_EXECUTE(MobBinaryDnDOp)

void MobHeadframeOp::run(Work& work, const Args& args, Result& result)
{
    const Node& node = work.nodeOfMob(args.mob ? args.mob->toZelString() : QString());
    // Only nodes that pass requireMedia get a frame. The frame is generated from the Color
    // property and is not read from any file.
    work.requireMedia(node);
    result.succeed(mobOf(node.mobId), headFrame(node));
}
ZEL_MEMORY_EXECUTE(MobHeadframeOp)

} // namespace ZelMemory
