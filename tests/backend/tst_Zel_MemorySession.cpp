// End-to-end: every request class through the engine and its worker threads,
// against the sample tree, with its answers, its failures and its events. The
// suite of the server rules: every test runs on every kind of store
// (StoreUnderTest.h); tests of the in-memory tree alone say so.
#include "BackendRecorders.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <atomic>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Sample;

// Runs each request class of the memory session end to end. Each test makes requests through a
// session's make…ReqSP factories and passes them, with recorder callbacks, to run or to the
// ZEL_ASK and ZEL_REFUSED shorthands. It then compares what the recorders logged (result lines,
// error codes, messages, progress calls) and the events FolderRec listeners collected. Tests share
// the fixture's engine, store and logged-in session; some load their own JSON tree or open more
// sessions. The suite is instantiated once per store kind, so every expectation must hold on each
// kind. Helpers in an anonymous namespace cut, read and build hostile text for the round-trip
// tests at the end.
typedef BackendFixture Zel_MemorySessionTest;

// Each entry of storeKinds() gives a separate run of every TEST_P in this file, named by
// StoreKindName, so a failure report says which store broke the rule.
INSTANTIATE_TEST_SUITE_P(Store, Zel_MemorySessionTest, ::testing::ValuesIn(storeKinds()), StoreKindName());

TEST_P(Zel_MemorySessionTest, RequestsBeforeLoginFailAndWrongPasswordIsRejected)
{
    // An empty user name gives a session that has not logged in. Its factories still make
    // requests, and the refusal comes back through the engine as a NotLoggedIn failure in the
    // recorder.
    boost::shared_ptr<Zel_MemorySession> anonymous = newSession(QString());
    auto node = rec<NodeRec>();
    run(anonymous->makeGetNodeReqSP(mk(m(Mayor)), node), anonymous);
    EXPECT_EQ(failLog(Zel_MemoryErrorCodes::NotLoggedIn), node->log);
    auto login = rec<LoginRec>();
    // A wrong password answers LoginFailed and leaves the session logged out. The same session can
    // then log in as producer straight after, as the next lines check.
    run(anonymous->makeLoginReqSP(QStringLiteral("editor"), QStringLiteral("wrong"), {}, login), anonymous);
    EXPECT_EQ(QList<int>{Zel_MemoryErrorCodes::LoginFailed}, login->codes);
    EXPECT_FALSE(anonymous->isLoggedIn());
    EXPECT_EQ(QStringList{QStringLiteral("ok producer")}, logIn(engine, anonymous, QStringLiteral("producer")));
    EXPECT_EQ(QStringLiteral("producer"), anonymous->getUserName());
    // After logout the session reports itself logged out again, the same state it had before any
    // login.
    anonymous->logout();
    EXPECT_FALSE(anonymous->isLoggedIn());
}

TEST_P(Zel_MemorySessionTest, BrowsingRequestsAnswerNodesInNodeOrder)
{
    ZEL_ASK(RootNodeRec, root, makeRootNodeReqSP(root));
    // The root request's log holds a single ok line carrying the workgroup name.
    EXPECT_EQ(QStringList{QStringLiteral("ok Newsroom")}, root->log); // no finished handler
    // value(0) gives a null pointer on an empty list, so a missing root fails the comparison here
    // instead of crashing on nodes[0]; later checks use the same guard.
    EXPECT_EQ(m(Root), root->nodes.value(0) ? root->nodes[0]->getMoniker() : QString());
    ZEL_ASK(NodeRec, children, makeGetChildrenReqSP(mk(m(Footage)), children));
    // Media by mime type rank, then by name without regard to case.
    EXPECT_EQ(okLog({"City Hall Exterior", "Interview Mayor", "traffic b-roll", "Crowd Atmosphere", "Mayor Soundbite"}),
              children->log);
    // Index 1 is Interview Mayor in the order checked just above. Its path is joined with "/" from
    // the project down, and its mob ID must equal the MayorMob constant.
    const NodeSP mayor = children->nodes[1];
    EXPECT_EQ(QStringLiteral("/Evening News/Footage/Interview Mayor"),
              mayor->getPath().toZelString(QStringLiteral("/")));
    EXPECT_EQ(QLatin1String(MayorMob), mayor->getMobID().toZelString());
    // nodes[4] is Mayor Soundbite; its master moniker is Interview Mayor's moniker.
    EXPECT_EQ(m(Mayor), children->nodes[4]->getMasterMoniker());
    // ChildrenRec logs each child with a flag; all four bins of the project carry " +" here.
    ZEL_ASK(ChildrenRec, flags, makeChildrenReqSP(mk(m(News)), flags));
    EXPECT_EQ(okLog({"Archive +", "Effects +", "Footage +", "Sequences +"}), flags->log);
    // Each child of a listing carries its own number of children (the SQL
    // stores read them apart from the children's rows).
    ZEL_ASK(NodeRec, folders, makeGetChildrenReqSP(mk(m(News)), folders));
    // The expected counts are Archive 1, Effects 2, Footage 5 and Sequences 2. Footage's 5 matches
    // the five media listed above.
    QStringList counts;
    for (const NodeSP& folder : folders->nodes)
        counts << folder->getName() + QLatin1Char(' ') + QString::number(folder->getChildrenCount());
    EXPECT_EQ(QStringList({QStringLiteral("Archive 1"), QStringLiteral("Effects 2"), QStringLiteral("Footage 5"),
                           QStringLiteral("Sequences 2")}),
              counts);
    // A child the user may not read is left out.
    const boost::shared_ptr<Zel_MemorySession> assistant = newSession(QStringLiteral("assistant"));
    // Archive drops out of the assistant's listing, leaving three of the four bins the editor
    // sees.
    auto readable = rec<NodeRec>();
    run(assistant->makeGetChildrenReqSP(mk(m(News)), readable), assistant);
    EXPECT_EQ(okLog({"Effects", "Footage", "Sequences"}), readable->log);
    // Sequences is listed three ways: by path, by moniker, and by moniker with the parent node
    // handed back. All must give the same two children.
    ZEL_ASK(ChildrenAtRec, at,
            makeChildrenAtReqSP(Zel_Directory(QStringLiteral("/Evening News/Sequences"), QStringLiteral("/")), at));
    EXPECT_EQ(okLog({"Evening News 18-00", "Teaser"}), at->log);
    ZEL_ASK(ChildrenAtMonikerRec, atMoniker, makeChildrenAtMonikerReqSP(mk(m(Sequences)), atMoniker));
    EXPECT_EQ(okLog({"Evening News 18-00", "Teaser"}), atMoniker->log);
    EXPECT_EQ(m(Sequences), atMoniker->getParentNode() ? atMoniker->getParentNode()->getMoniker() : QString());
    // A path lookup reaches into another project of the tree, not just the one the other requests
    // browse.
    ZEL_ASK(NodeCBRec, byPath,
            makeNodeReqSP(Zel_Directory(QStringLiteral("/Sports Tonight/Highlights"), QStringLiteral("/")), byPath));
    EXPECT_EQ(okLog({"Highlights"}), byPath->log);
    // A path is turned into the moniker of the node at its end; the log line is that moniker.
    ZEL_ASK(MonikerRec, moniker,
            makeMonikerReqSP(Zel_Directory(QStringLiteral("/Evening News/Effects/Lower Third"), QStringLiteral("/")),
                             moniker));
    EXPECT_EQ(okLog({"zel-mem://E-LOWERTHIRD"}), moniker->log);
    // The reverse of the path lookup: a moniker yields the node's full path.
    ZEL_ASK(DirRec, dir, makeDirReqSP(mk(m(CityHall)), dir));
    EXPECT_EQ(okLog({"/Evening News/Footage/City Hall Exterior"}), dir->log);
    // Footage is linked to the Sports Tonight project; a clip of that project (C-GOAL) reports
    // Sports Tonight as its synced project root.
    ZEL_ASK(NodeRec, linked, makeGetLinkedProjectsReqSP(mk(m(Footage)), linked));
    EXPECT_EQ(okLog({"Sports Tonight"}), linked->log);
    ZEL_ASK(NodeRec, synced, makeGetSyncedProjRootReqSP(mk(QStringLiteral("zel-mem://C-GOAL")), synced));
    EXPECT_EQ(okLog({"Sports Tonight"}), synced->log);
    // The associations of Interview Mayor are its media locations: the card path and the proxy
    // folder.
    ZEL_ASK(AssociationsRec, associations, makeAssociationsReqSP(mk(m(Mayor)), associations));
    EXPECT_EQ(okLog({"/media/newsroom/CARD-0417", "/media/newsroom/proxy"}), associations->log);
    // A query spec built from a single search text; the query matches without regard to case,
    // since "mayor" finds names spelled "Mayor".
    boost::shared_ptr<Zel_QuerySpec> spec(new Zel_QuerySpec(QStringLiteral("mayor")));
    ZEL_ASK(QueryRec, query, makeQueryReqSP(spec, query));
    // Names and text-searchable properties ("Comments" of the soundbite does not say mayor; its name does).
    EXPECT_EQ(okLog({"Interview Mayor", "Mayor Soundbite"}), query->log);
}

// The SQL stores read a listing's parts and counts along the range of its
// children's numbers when few other nodes lie in it: the nodes of other
// folders in that range lend the children nothing.
TEST_P(Zel_MemorySessionTest, ListingsTakeNothingFromOtherFoldersNodesNumberedAmongTheChildren)
{
    // Stores number nodes depth first: Dense's children come 4, 5 and 8, and
    // Hidden (6, unreadable, with parts of every kind) and Deep (7) lie
    // between them. Sparse's children come 9 and 14, too far apart.
    const QByteArray json = R"({"users": [{"name": "editor", "password": "editor"},
 {"name": "admin", "password": "admin", "admin": true}],
"root": {"id": "R", "name": "Root", "mimeType": "workspace", "permissions": {"*": ["All"]}, "children": [
 {"id": "P", "name": "Project", "mimeType": "project", "children": [
  {"id": "A", "name": "Dense", "mimeType": "bin", "children": [
   {"id": "A1", "name": "One", "mimeType": "masterclip", "properties": {"Tape": "A1"}},
   {"id": "A2", "name": "Two", "mimeType": "bin", "properties": {"Tape": "A2", "Comments": "two"}, "children": [
    {"id": "G", "name": "Hidden", "mimeType": "bin", "permissions": {"editor": []},
     "properties": {"Tape": "G", "Comments": "hidden"},
     "locators": [{"id": "L1", "properties": {"Color": "red"}}],
     "media": [{"path": "/media/G", "resolution": "proxy"}],
     "children": [{"id": "H", "name": "Deep", "mimeType": "masterclip", "properties": {"Tape": "H"}}]}]},
   {"id": "A3", "name": "Three", "mimeType": "masterclip", "properties": {"Tape": "A3"}}]},
  {"id": "B", "name": "Sparse", "mimeType": "bin", "children": [
   {"id": "B1", "name": "First", "mimeType": "bin", "properties": {"Tape": "B1"}, "children": [
    {"id": "B1a", "name": "a", "mimeType": "masterclip"}, {"id": "B1b", "name": "b", "mimeType": "masterclip"},
    {"id": "B1c", "name": "c", "mimeType": "masterclip"}, {"id": "B1d", "name": "d", "mimeType": "masterclip"}]},
   {"id": "B2", "name": "Second", "mimeType": "masterclip", "properties": {"Tape": "B2"}}]}]}]}}
)";
    // The fixture's tree is replaced by this small one. The old session belongs to the replaced
    // store, so a new one is made on the loaded tree.
    store = load(json);
    ASSERT_TRUE(store);
    session = newSession();
    // Each child is formatted as name, Tape, [Comments] and child count. A Tape of G or a Comments
    // of "hidden" borrowed from Hidden would show up in these lines.
    const auto listing = [&](const QString& path, const boost::shared_ptr<Zel_MemorySession>& as) {
        auto children = rec<NodeRec>();
        run(as->makeGetChildrenReqSP(mk(store->monikerAt(path)), children), as);
        QStringList lines;
        for (const NodeSP& child : children->nodes)
            lines << QStringLiteral("%1 %2 [%3] %4")
                         .arg(child->getName(), child->getPropertyValue(QStringLiteral("Tape")),
                              child->getPropertyValue(QStringLiteral("Comments")))
                         .arg(child->getChildrenCount());
        return lines;
    };
    // One and Three (master clips) come before Two (a bin). Two still counts one child although
    // Hidden is unreadable to this user, so counts include children the user cannot see.
    EXPECT_EQ(
        QStringList({QStringLiteral("One A1 [] 0"), QStringLiteral("Three A3 [] 0"), QStringLiteral("Two A2 [two] 1")}),
        listing(QStringLiteral("/Project/Dense"), session));
    // Second, a master clip, precedes the bin First, and First counts its four clips.
    EXPECT_EQ(QStringList({QStringLiteral("Second B2 [] 0"), QStringLiteral("First B1 [] 4")}),
              listing(QStringLiteral("/Project/Sparse"), session));
    // Hidden keeps its own parts: hidden from the editor, whole to the admin.
    EXPECT_EQ(QStringList(), listing(QStringLiteral("/Project/Dense/Two"), session));
    // The admin sees Hidden with its own Tape and Comments and one child, Deep; the editor's
    // listing of the same bin above is empty.
    EXPECT_EQ(QStringList{QStringLiteral("Hidden G [hidden] 1")},
              listing(QStringLiteral("/Project/Dense/Two"), newSession(QStringLiteral("admin"))));
}

TEST_P(Zel_MemorySessionTest, PropertiesPermissionsAndResolutions)
{
    // The full property list of a node starts with Name. Color's custom values are the choices
    // separated by semicolons.
    ZEL_ASK(PropertiesRec, list, makePropertyListReqSP(mk(m(Mayor)), list));
    EXPECT_EQ(QStringLiteral("Name"), list->last.value(0).key());
    EXPECT_EQ(QStringLiteral("darkred;darkgreen;darkblue"),
              list->last.findByKey(QStringLiteral("Color")).customValues());
    // Asking for named keys answers only those; the log line is the number of properties returned,
    // 2 here.
    ZEL_ASK(
        PropertiesRec, some,
        makeGetPropertiesReqSP(mk(m(Mayor)), QStringList{QStringLiteral("Tape"), QStringLiteral("Story_ID")}, some));
    EXPECT_EQ(okLog({"2"}), some->log);
    EXPECT_EQ(QStringLiteral("NEWS-0302-TRAM"), some->last.findByKey(QStringLiteral("Story_ID")).value());
    // A request naming a key that does not exist is refused as a whole with UnknownProperty rather
    // than answering fewer properties.
    ZEL_REFUSED(UnknownProperty, PropertiesRec, unknown,
                makeGetPropertiesReqSP(mk(m(Mayor)), QStringList{QStringLiteral("Nonsense")}, unknown));
    // The whole permissions line is compared, so any change in the set or order of the listed
    // privilege abbreviations, or in the moniker, fails this check.
    ZEL_ASK(PermissionsRec, permissions, makeNodePermissionsReqSP(mk(m(Archive)), permissions));
    // The editor may only read and copy in the archive.
    EXPECT_EQ((QStringList{QStringLiteral(
                               "ok { a o stp ral hr lr ar uam cc mc mpa R C fi fo wa wua wnv wl wd dela desa desm res "
                               "ovres pm cl ml cr mr } zel-mem://B-ARCHIVE"),
                           QStringLiteral("finished")}),
              permissions->log);
    // Another user's privileges are the admin's to ask.
    ZEL_ASK(PermissionsRec, others, makeGetUserPriviledgesReqSP(QStringLiteral("producer"), mk(m(Footage)), others));
    // The editor asking for producer's privileges fails PermissionDenied, and the recorder's
    // privilege flag is true. A reservation conflict, checked in another test, leaves that flag
    // false.
    EXPECT_EQ(QList<int>{Zel_MemoryErrorCodes::PermissionDenied}, others->codes);
    EXPECT_TRUE(others->privilege);
    // Only one entry of the resolution list is checked, through its whole Zel_PropertyKeyInfo
    // text.
    ZEL_ASK(ResolutionsRec, resolutions, makeMediaResolutionsReqSP(resolutions));
    EXPECT_TRUE(resolutions->log.value(0).contains(
        QStringLiteral("Zel_PropertyKeyInfo(9001:PCM 48 kHz:PCM 48 kHz:F:T:3:F:F)")));
    // Each of Interview Mayor's three resolutions is logged as the mob ID and the resolution name,
    // in this order.
    ZEL_ASK(NodeResolutionsRec, nodeResolutions, makeNodeResolutionsReqSP(mk(m(Mayor)), nodeResolutions));
    const QString mob = QLatin1String(MayorMob);
    EXPECT_EQ(okLog({mob + " DNxHD 145", mob + " PCM 48 kHz", mob + " H.264 Proxy"}), nodeResolutions->log);
    // A folder has no resolutions, so the request is refused NotMedia.
    ZEL_REFUSED(NotMedia, NodeResolutionsRec, notMedia, makeNodeResolutionsReqSP(mk(m(Footage)), notMedia));
}

TEST_P(Zel_MemorySessionTest, ChangesAnswerTheChangedNodesAndReachFolderListenersInOrder)
{
    // The listener on Footage is set up before any change, so its events cover every change below
    // in the order they happened.
    FolderRec footage(m(Footage), session);
    // The node count is taken before the changes so the total can be checked at the end.
    const int before = store->nodeCount();
    ZEL_ASK(CreateFolderRec, created, makeCreateFolderReqSP(mk(m(Footage)), QStringLiteral("Rushes"), created));
    ASSERT_EQ(1, created->nodes.size());
    const QString rushes = created->nodes[0]->getMoniker();
    // "Created By" is filled from the session's user, here the editor.
    EXPECT_EQ(QStringLiteral("editor"), created->nodes[0]->getPropertyValue(QStringLiteral("Created By")));
    // The folder's number of children follows the change.
    ZEL_ASK(RefreshNodeRec, footageNode, makeRefreshNodeReqSP(mk(m(Footage)), footageNode));
    EXPECT_EQ(6ul, footageNode->nodes.value(0) ? footageNode->nodes[0]->getChildrenCount() : 0);
    // A second folder with the same name under the same parent is refused NameExists.
    ZEL_REFUSED(NameExists, CreateFolderRec, again,
                makeCreateFolderReqSP(mk(m(Footage)), QStringLiteral("Rushes"), again));
    // The unique form appends a number instead of failing: "Rushes" exists, so the new folder is
    // "Rushes 2".
    ZEL_ASK(CreateFolderUniqueRec, unique,
            makeCreateFolderUniqueReqSP(mk(m(Footage)), QStringLiteral("Rushes"), unique));
    EXPECT_EQ(okLog({"Rushes 2"}), unique->log);
    // Setting "Mime Type" at creation makes the new node a sequence, as the check on getMimeType
    // below shows.
    Zel_PropertyList props;
    props.append(Zel_Property(QStringLiteral("Mime Type"), QStringLiteral("sequence"), QString()));
    props.append(Zel_Property(QStringLiteral("Comments"), QStringLiteral("draft"), QString()));
    // Cut 1 is created inside Rushes, not in Footage itself, so the Footage listener hears nothing
    // of it.
    ZEL_ASK(NodeRec, node, makeCreateNodeUniqueReqSP(mk(rushes), QStringLiteral("Cut 1"), props, node));
    ASSERT_EQ(1, node->nodes.size());
    EXPECT_EQ(QStringLiteral("sequence"), node->nodes[0]->getMimeType());
    // A new sequence is given a mob ID by the server even though the properties carried none.
    EXPECT_FALSE(node->nodes[0]->getMobID().isEmpty());
    // The rename keeps the moniker, so `rushes` still names the folder, now called Dailies.
    ZEL_ASK(RenameNodeRec, renamed, makeRenameNodeReqSP(mk(rushes), QStringLiteral("Dailies"), renamed));
    EXPECT_EQ(okLog({"Dailies"}), renamed->log);
    // Renaming "Rushes 2" to the taken name Dailies with the unique form gives "Dailies 2".
    ZEL_ASK(RenameUniqueRec, renamedUnique,
            makeRenameUniqueReqSP(mk(unique->nodes[0]->getMoniker()), QStringLiteral("Dailies"), renamedUnique));
    EXPECT_EQ(okLog({"Dailies 2"}), renamedUnique->log);
    // City Hall Exterior moves from Footage into Dailies; the answered node already has the new
    // path.
    ZEL_ASK(MoveNodeRec, moved, makeMoveNodeReqSP(mk(m(CityHall)), mk(rushes), moved));
    EXPECT_EQ(QStringLiteral("/Evening News/Footage/Dailies/City Hall Exterior"),
              moved->nodes.value(0) ? moved->nodes[0]->getPath().toZelString(QStringLiteral("/")) : QString());
    // The copy into Footage must not take the names Dailies or Dailies 2, so it becomes "Dailies
    // 3".
    ZEL_ASK(CopyRec, copied, makeCopyNodeReqSP(mk(rushes), mk(m(Footage)), copied));
    EXPECT_EQ(okLog({"Dailies -> Dailies 3"}), copied->log);
    EXPECT_EQ((QList<unsigned long>{3, 3}), copied->progressCalls); // the bin, the sequence and the clip
    // Deleting the empty "Dailies 2" answers true.
    ZEL_ASK(BoolRec, deleted, makeDeleteNodeReqSP(mk(unique->nodes[0]->getMoniker()), deleted));
    EXPECT_EQ(okLog({"true"}), deleted->log);
    EXPECT_EQ(before + 3 + 3 - 1, store->nodeCount()); // three created, three copied, one deleted
    // The expected events run in order. Two adds are followed by two updates, for the renames. The
    // move out of Footage is a removal, the copy is one add for the new bin only, and the deletion
    // is a final removal.
    const QString copy = copied->nodes[0]->getMoniker();
    EXPECT_EQ(
        (QStringList{QStringLiteral("added ") + rushes, QStringLiteral("added ") + unique->nodes[0]->getMoniker(),
                     QStringLiteral("updated ") + rushes, QStringLiteral("updated ") + unique->nodes[0]->getMoniker(),
                     QStringLiteral("removed ") + m(CityHall), QStringLiteral("added ") + copy,
                     QStringLiteral("removed ") + unique->nodes[0]->getMoniker()}),
        footage.events());
}

TEST_P(Zel_MemorySessionTest, FailuresAreDataAndLeaveTheTreeUnchanged)
{
    // The tree's JSON is taken before the failing requests so it can be compared whole at the end.
    const QByteArray before = store->toJson();
    // The listener must stay empty: no failed request may report a change.
    FolderRec footage(m(Footage), session);
    // An unknown moniker fails UnknownMoniker, and the message quotes the moniker exactly.
    ZEL_ASK(RenameNodeRec, unknown,
            makeRenameNodeReqSP(mk(QStringLiteral("zel-mem://NOPE")), QStringLiteral("X"), unknown));
    EXPECT_EQ(QList<int>{Zel_MemoryErrorCodes::UnknownMoniker}, unknown->codes);
    EXPECT_EQ(QStringLiteral("No node has the moniker \"zel-mem://NOPE\"."), unknown->messages.value(0));
    // A name holding "/" is refused InvalidName.
    ZEL_REFUSED(InvalidName, RenameNodeRec, badName, makeRenameNodeReqSP(mk(m(Mayor)), QStringLiteral("a/b"), badName));
    // The editor may not delete C-ELECTION. The failure is a privilege one, and its message names
    // the DeleteAssets privilege it lacks.
    ZEL_ASK(BoolRec, denied, makeDeleteNodeReqSP(mk(QStringLiteral("zel-mem://C-ELECTION")), denied));
    EXPECT_EQ(QList<int>{Zel_MemoryErrorCodes::PermissionDenied}, denied->codes);
    EXPECT_TRUE(denied->privilege);
    EXPECT_TRUE(denied->messages.value(0).contains(QStringLiteral("DeleteAssets")))
        << denied->messages.value(0).toStdString();
    // Bulletin is reserved by another user. A change to it fails ReservedByOtherUser, and the
    // privilege flag stays false, unlike a permission failure.
    auto reserved = rec<SetPropertiesRec>();
    Zel_PropertyList comments;
    comments.append(Zel_Property(QStringLiteral("Comments"), QStringLiteral("mine now"), QString()));
    run(session->makeSetPropertiesReqSP(mk(m(Bulletin)), comments, reserved));
    EXPECT_EQ(QList<int>{Zel_MemoryErrorCodes::ReservedByOtherUser}, reserved->codes);
    EXPECT_FALSE(reserved->privilege);
    // A folder holding a node reserved by another user goes with it: refused.
    ZEL_REFUSED(ReservedByOtherUser, BoolRec, deleteReservedBin,
                makeDeleteNodeReqSP(mk(m(Sequences)), deleteReservedBin));
    // Footage lies inside News, so moving News into Footage would put a folder inside itself; it
    // is refused InvalidTarget.
    ZEL_REFUSED(InvalidTarget, MoveNodeRec, intoItself, makeMoveNodeReqSP(mk(m(News)), mk(m(Footage)), intoItself));
    // A media node cannot hold children, so creating a folder in Interview Mayor is refused
    // NotAFolder.
    ZEL_REFUSED(NotAFolder, CreateFolderRec, notFolder,
                makeCreateFolderReqSP(mk(m(Mayor)), QStringLiteral("Inside"), notFolder));
    // Duration is a property the client may not set; the request fails PropertyNotModifiable.
    auto fixed = rec<SetPropertiesRec>();
    Zel_PropertyList duration;
    duration.append(Zel_Property(QStringLiteral("Duration"), QStringLiteral("1"), QString()));
    run(session->makeSetPropertiesReqSP(mk(m(Mayor)), duration, fixed));
    EXPECT_EQ(QList<int>{Zel_MemoryErrorCodes::PropertyNotModifiable}, fixed->codes);
    // A deletion of several assets: the denied one is reported, nothing else changes.
    ZEL_ASK(DeleteRec, many,
            makeDeleteReqSP(QStringList{QStringLiteral("zel-mem://C-ELECTION"), QStringLiteral("zel-mem://NOPE")}, true,
                            true, many));
    // Each failing asset gets its own failure line in the order given, and both counts are zero.
    // The request asked to delete media too, yet nothing was removed.
    EXPECT_EQ((QStringList{QStringLiteral("fail %1").arg(Zel_MemoryErrorCodes::PermissionDenied),
                           QStringLiteral("fail %1").arg(Zel_MemoryErrorCodes::UnknownMoniker),
                           QStringLiteral("assets 0"), QStringLiteral("records 0"), QStringLiteral("finished")}),
              many->log);
    // The JSON comparison proves that none of the refused requests changed the tree, on any store.
    EXPECT_EQ(before, store->toJson());
    // On failure the events are printed joined by commas.
    EXPECT_TRUE(footage.events().isEmpty()) << footage.events().join(QLatin1Char(',')).toStdString();
}

TEST_P(Zel_MemorySessionTest, ReservationsLocatorsDependenciesAndConditionalSets)
{
    // A reservation ending an hour from now; a successful reservation logs an empty ok line.
    ZEL_ASK(CreateReservationRec, reserve,
            makeCreateReservationReqSP(mk(m(Mayor)), QDateTime::currentDateTimeUtc().addSecs(3600), reserve));
    EXPECT_EQ(okLog({""}), reserve->log);
    // The node is read while the reservation holds, before the release below.
    ZEL_ASK(NodeRec, reserved, makeGetNodeReqSP(mk(m(Mayor)), reserved));
    ZEL_ASK(RemoveReservationRec, release, makeRemoveReservationReqSP(mk(m(Mayor)), release));
    EXPECT_EQ(okLog({""}), release->log);
    // A node's properties are built when first asked, from what its request
    // saw: the release after it does not show until it is decached.
    ASSERT_EQ(1, reserved->nodes.size());
    EXPECT_EQ(QStringLiteral("editor"), reserved->nodes[0]->getPropertyValue(QStringLiteral("Locked By")));
    // Decaching makes the next property read rebuild from the server. The release has happened by
    // then, so "Locked By" comes back empty.
    reserved->nodes[0]->decacheProperties();
    EXPECT_TRUE(reserved->nodes[0]->getPropertyValue(QStringLiteral("Locked By")).isEmpty());
    // A second release of a node no longer reserved is refused NotReserved.
    ZEL_REFUSED(NotReserved, RemoveReservationRec, releaseAgain,
                makeRemoveReservationReqSP(mk(m(Mayor)), releaseAgain));
    // Releasing a reservation another user holds is refused ReservedByOtherUser.
    ZEL_REFUSED(ReservedByOtherUser, RemoveReservationRec, notMine,
                makeRemoveReservationReqSP(mk(m(Bulletin)), notMine));
    ZEL_ASK(LocatorsRec, locators, makeGetFrameLocatorListReqSP(mk(m(Mayor)), locators));
    EXPECT_EQ(QStringLiteral("Mayor enters"), locators->last.value(0).getValue(QStringLiteral("Comment")));
    Zel_FrameLocator locator;
    locator.setValue(QStringLiteral("Frame"), QStringLiteral("500"));
    // The answered list holds every locator ID on the node after the add, so the one new locator
    // makes three.
    ZEL_ASK(LocatorsRec, added, makeAddFrameLocatorListReqSP(mk(m(Mayor)), QList<Zel_FrameLocator>{locator}, added));
    EXPECT_EQ(okLog({"L-1,L-2,L-3"}), added->log);
    Zel_FrameLocator first;
    first.setID(QStringLiteral("L-1"));
    Zel_FrameLocator missing;
    missing.setID(QStringLiteral("L-9"));
    // One missing ID refuses the whole delete with NotFound. The next delete of L-1 alone still
    // finds it, so the refused request removed nothing.
    ZEL_REFUSED(NotFound, LocatorsRec, removedNone,
                makeDeleteFrameLocatorListReqSP(mk(m(Mayor)), QList<Zel_FrameLocator>{first, missing}, removedNone));
    ZEL_ASK(LocatorsRec, removed,
            makeDeleteFrameLocatorListReqSP(mk(m(Mayor)), QList<Zel_FrameLocator>{first}, removed));
    EXPECT_EQ(okLog({"L-2,L-3"}), removed->log);
    // Restrictions share the markers' code; their requests reach their own list.
    ZEL_ASK(RestrictionsRec, restriction,
            makeAddFrameRestrictionListReqSP(mk(m(CityHall)), QList<Zel_FrameLocator>{locator}, restriction));
    EXPECT_EQ(okLog({"R-1,R-2"}), restriction->log);
    Zel_DependencySPList dependencies;
    dependencies.append(boost::shared_ptr<Zel_Dependency>(new Zel_Dependency(
        mk(m(CityHall)), QStringLiteral("video"), static_cast<Zel_Dependency::Zel_DependencyType>(1))));
    // The dependency is added to the Teaser sequence; the log names it, and the recorder counts
    // one dependency in the answer.
    ZEL_ASK(DependencyRec, dependency,
            makeAddDependencyReqSP(mk(QStringLiteral("zel-mem://Q-TEASER")), dependencies, dependency));
    EXPECT_EQ(okLog({"Teaser"}), dependency->log);
    EXPECT_EQ(1, dependency->dependencies);
    // Creating a property that Interview Mayor lacks answers the new key's info.
    ZEL_ASK(CreatePropertyRec, create,
            makeCreatePropertyReqSP(
                mk(m(Mayor)), Zel_Property(QStringLiteral("Rights"), QStringLiteral("cleared"), QString()), create));
    EXPECT_EQ(okLog({"Zel_PropertyKeyInfo(Rights:Rights:rights:T:T:1:T:F)"}), create->log);
    // Creating the same key again is refused PropertyExists, whatever value is given.
    ZEL_REFUSED(
        PropertyExists, CreatePropertyRec, twice,
        makeCreatePropertyReqSP(mk(m(Mayor)), Zel_Property(QStringLiteral("Rights"), QString(), QString()), twice));
    // Conditional set: the custom values text holds the expected current value.
    Zel_PropertyList stale;
    // The expected current value CARD-1 does not match the stored CARD-0417. The set fails with
    // conditionFailed, and the recorder receives the current properties instead.
    stale.append(Zel_Property(QStringLiteral("Tape"), QStringLiteral("CARD-9"), QStringLiteral("CARD-1")));
    ZEL_ASK(ConditionalRec, conditional, makeSetPropertiesReqSP(mk(m(Mayor)), stale, conditional));
    EXPECT_EQ((QStringList{QStringLiteral("conditionFailed"), QStringLiteral("finished")}), conditional->log);
    EXPECT_EQ(QStringLiteral("CARD-0417"), conditional->current.findByKey(QStringLiteral("Tape")).value());
    Zel_PropertyList current;
    // This time the expected value matches the stored one, so the set is applied and the node
    // comes back with CARD-9.
    current.append(Zel_Property(QStringLiteral("Tape"), QStringLiteral("CARD-9"), QStringLiteral("CARD-0417")));
    ZEL_ASK(ConditionalRec, applied, makeSetPropertiesReqSP(mk(m(Mayor)), current, applied));
    ASSERT_EQ(1, applied->nodes.size());
    EXPECT_EQ(QStringLiteral("CARD-9"), applied->nodes[0]->getPropertyValue(QStringLiteral("Tape")));
}

TEST_P(Zel_MemorySessionTest, MediaCheckInDeletionAndBinaryForms)
{
    FolderRec footage(m(Footage), session);
    // Of the two files, only the .mxf is media. It yields one description, and the .txt fails
    // InvalidMedia without stopping the other.
    ZEL_ASK(AnalyzeRec, analyze,
            makeAnalyzeReqSP(QStringList{QStringLiteral("/ingest/storm.mxf"), QStringLiteral("/ingest/notes.txt")},
                             analyze));
    ASSERT_EQ(1, analyze->descs.size());
    EXPECT_EQ((QList<int>{Zel_MemoryErrorCodes::InvalidMedia}), analyze->codes);
    // The second description reuses Interview Mayor's mob ID with another path.
    Zel_MobDescList mobs;
    mobs.add(analyze->descs[0]);
    mobs.add(Zel_MobDesc(QLatin1String(MayorMob), QStringLiteral("/x/again.mxf"), QString()));
    // Items are judged one by one. The new media checks in, named after its file ("storm"), while
    // the reused mob ID fails InvalidMedia; then finished follows.
    ZEL_ASK(CheckinRec, checkin, makeCheckinReqSP(mobs, mk(m(Footage)), checkin));
    EXPECT_EQ(
        (QStringList{QStringLiteral("ok checked in as \"storm\""),
                     QStringLiteral("fail %1").arg(Zel_MemoryErrorCodes::InvalidMedia), QStringLiteral("finished")}),
        checkin->log);
    ASSERT_EQ(1, checkin->nodes.size());
    const QString storm = checkin->nodes[0]->getMoniker();
    // A local bin file checks in under News as a bin named after the file, without its extension.
    ZEL_ASK(CheckinRec, bin, makeCheckinLocalBinReqSP(QStringLiteral("/local/Storm Coverage.avb"), mk(m(News)), bin));
    EXPECT_EQ(okLog({"checked in bin \"Storm Coverage\""}), bin->log);
    // A check-in update matches by mob ID. The known one succeeds and the unknown one fails
    // NotFound, each on its own line.
    Zel_MobDescList updates;
    updates.add(Zel_MobDesc(analyze->descs[0]->getMobID(), QStringLiteral("/ingest/storm_v2.mxf"), QString()));
    updates.add(Zel_MobDesc(QStringLiteral("no-such-mob"), QStringLiteral("/x.mxf"), QString()));
    ZEL_ASK(CheckinUpdateRec, update, makeCheckinUpdateReqSP(updates, update));
    EXPECT_EQ((QStringList{QStringLiteral("ok "), QStringLiteral("fail %1").arg(Zel_MemoryErrorCodes::NotFound),
                           QStringLiteral("finished")}),
              update->log);
    // A mob ID alone finds its node; the binary form holds the node as JSON text carrying its
    // name.
    boost::shared_ptr<Zel_MobID> mayorMob(new Zel_MobID(QLatin1String(MayorMob)));
    ZEL_ASK(MobNodeRec, mobNode, makeMobNodeReqSP(mayorMob, mobNode));
    EXPECT_EQ(okLog({"Interview Mayor"}), mobNode->log);
    ZEL_ASK(MobBinaryRec, binary, makeMobBinaryReqSP(mayorMob, binary));
    EXPECT_TRUE(binary->last.contains("\"name\":\"Interview Mayor\"")) << binary->last.constData();
    // Dragged mobs are answered one by one: the known one with its ID, the missing one with
    // NotFound.
    Zel_MobIDList dnd;
    dnd.add(Zel_MobID(QLatin1String(MayorMob)));
    dnd.add(Zel_MobID(QStringLiteral("missing")));
    ZEL_ASK(MobBinaryDnDRec, dragged, makeMobBinaryDnDReqSP(dnd, dragged));
    EXPECT_EQ((QStringList{QStringLiteral("ok ") + QLatin1String(MayorMob),
                           QStringLiteral("fail %1").arg(Zel_MemoryErrorCodes::NotFound), QStringLiteral("finished")}),
              dragged->log);
    ZEL_ASK(HeadframeRec, head, makeMobHeadframeReqSP(mayorMob, head));
    // The headframe is a binary PPM of 16 by 9 pixels. Its header "P6\n16 9\n255\n" is 2+1+4+1+3+1
    // = 12 bytes, so byte 12 is the first pixel's red value.
    EXPECT_TRUE(head->last.startsWith("P6\n16 9\n255\n"));
    EXPECT_EQ(static_cast<char>(0x80), head->last.at(12)); // darkred: 0x800000
    // Delete with media: the editor may not destroy media, so the server keeps the files.
    ZEL_ASK(DeleteRec, deletion, makeDeleteReqSP(QStringList{storm, m(Mayor)}, true, true, deletion));
    // One remote media error is logged per remote media entry: one for storm and three for
    // Interview Mayor, which has three resolutions. Each is followed by its local media line. Both
    // nodes are still deleted: two assets, two records.
    EXPECT_EQ((QStringList{QStringLiteral("remote media error ") + analyze->descs[0]->getMobID(),
                           QStringLiteral("local media ") + analyze->descs[0]->getMobID(),
                           QStringLiteral("remote media error ") + QLatin1String(MayorMob),
                           QStringLiteral("remote media error ") + QLatin1String(MayorMob),
                           QStringLiteral("remote media error ") + QLatin1String(MayorMob),
                           QStringLiteral("local media ") + QLatin1String(MayorMob), QStringLiteral("assets 2"),
                           QStringLiteral("records 2"), QStringLiteral("finished")}),
              deletion->log);
    // The four codes are the four remote media errors: the editor lacks the right to destroy
    // media.
    EXPECT_EQ((QList<int>{Zel_MemoryErrorCodes::PermissionDenied, Zel_MemoryErrorCodes::PermissionDenied,
                          Zel_MemoryErrorCodes::PermissionDenied, Zel_MemoryErrorCodes::PermissionDenied}),
              deletion->codes);
    // Storm's check-in adds it, the check-in update reports an update, and the deletion removes
    // both nodes. The local bin went under News, so it raises no event here.
    EXPECT_EQ((QStringList{QStringLiteral("added ") + storm, QStringLiteral("updated ") + storm,
                           QStringLiteral("removed ") + storm, QStringLiteral("removed ") + m(Mayor)}),
              footage.events());
}

TEST_P(Zel_MemorySessionTest, SettingsRoundTripAsXml)
{
    // Startup answers an ok line with empty text.
    ZEL_ASK(StartupRec, startup, makeStartupReqSP(startup));
    EXPECT_EQ(QStringList{QStringLiteral("ok ")}, startup->log);
    // The round trips of every kind of settings on every store: in
    // HostileTextRoundTripsExactly.
    ZEL_ASK(SetApplicationSettingsRec, malformed,
            makeSetApplicationSettingsReqSP(QStringLiteral("zel-demo"), QStringLiteral("<Settings><a></Settings>"),
                                            malformed));
    EXPECT_EQ(QList<int>{Zel_MemoryErrorCodes::InvalidArgument}, malformed->codes);
    EXPECT_TRUE(malformed->messages.value(0).contains(QStringLiteral("line 1")))
        << malformed->messages.value(0).toStdString();
    // UserSettingsUnknown is not a settings type the server keeps, so the request is refused
    // InvalidArgument.
    ZEL_REFUSED(InvalidArgument, UserSettingsRec, badType,
                makeGetUserSettingsReqSP(Zel_GetUserSettingsCB::UserSettingsUnknown, badType));
    ZEL_ASK(SettingsRec, workgroup, makeGetWorkgroupSettingsReqSP(workgroup));
    EXPECT_TRUE(workgroup->log.value(0).contains(QStringLiteral("<Name>Newsroom</Name>")));

    // A settings document that was never saved is refused NotFound.
    ZEL_REFUSED(NotFound, GetSettingsRec, none, makeGetSettingsReqSP(QStringLiteral("Nothing"), none));
}

TEST_P(Zel_MemorySessionTest, SessionStateAndClose)
{
    // The version string is built from the three version macros.
    EXPECT_EQ(
        QStringLiteral("zel-memory %1.%2.%3").arg(ZEL_VERSION_MAJOR).arg(ZEL_VERSION_MINOR).arg(ZEL_VERSION_PATCH),
        session->getServerVersion());
    // After close the session is logged out, its factories return null requests, and submitting a
    // null request returns false.
    session->close();
    EXPECT_FALSE(session->isLoggedIn());
    EXPECT_FALSE(session->makeGetNodeReqSP(mk(m(Mayor)), rec<NodeRec>()));
    EXPECT_FALSE(session->submitRequest(boost::shared_ptr<Orv_Request>()));
}

TEST_P(Zel_MemorySessionTest, CancelAllReachesEveryLiveRequestAmongManyMadeAndDropped)
{
    // The session forgets requests that are gone only now and then; however
    // many were made and dropped in between, every request still alive is
    // cancelled, and one made afterwards runs.
    auto cancelled = rec<NodeRec>();
    // One request in seven is kept alive: i = 0, 7, …, 994 gives 143 requests. The other 857 are
    // dropped at the end of their iteration.
    std::vector<boost::shared_ptr<Zel_GetNodeReq>> kept;
    for (int i = 0; i < 1000; ++i) {
        boost::shared_ptr<Zel_GetNodeReq> request = session->makeGetNodeReqSP(mk(m(Mayor)), cancelled);
        if (i % 7 == 0)
            kept.push_back(request);
    }
    // Cancelling marks every live request, and only those; the request made after the cancel is
    // not touched.
    session->cancelAllRequests();
    auto after = rec<NodeRec>();
    boost::shared_ptr<Zel_GetNodeReq> later = session->makeGetNodeReqSP(mk(m(Mayor)), after);
    // All kept requests share one recorder, so its log holds 143 pairs of a Cancelled failure and
    // finished.
    for (const boost::shared_ptr<Zel_GetNodeReq>& request : kept)
        run(request);
    run(later);
    QStringList expected;
    for (std::size_t i = 0; i < kept.size(); ++i)
        expected << QStringLiteral("fail %1").arg(Zel_MemoryErrorCodes::Cancelled) << QStringLiteral("finished");
    EXPECT_EQ(expected, cancelled->log);
    EXPECT_EQ(QStringLiteral("The request was cancelled before it ran."), cancelled->messages.value(0));
    // The request made after cancelAllRequests runs normally.
    EXPECT_EQ(okLog({"Interview Mayor"}), after->log);
}

TEST_P(Zel_MemorySessionTest, PropertyManagerStaysRegisteredWhileAnySessionLives)
{
    // The session registered the tree's property manager.
    const boost::shared_ptr<Zel_PropertyManager> own = Zel_Property::getPropertyManagerSP();
    EXPECT_EQ(QStringLiteral("Tape Name"), Zel_Property::getDisplayName(QStringLiteral("Tape")));
    // A second session on the same tree comes and goes: the first keeps its
    // manager. A session on another tree takes over while it lives and hands
    // back after.
    newSession(QStringLiteral("assistant")).reset();
    // Dropping the second session on the same tree leaves the first session's manager registered.
    EXPECT_EQ(own, Zel_Property::getPropertyManagerSP());
    {
        // The other store holds a separate tree loaded from the sample JSON. Its session registers
        // that tree's property manager while it lives.
        const std::unique_ptr<StoreUnderTest> otherStore = load(Zel_MemoryTree::sampleJson());
        const boost::shared_ptr<Zel_MemorySession> other = otherStore->newSession(&engine, QStringLiteral("other"));
        EXPECT_NE(own, Zel_Property::getPropertyManagerSP());
    }
    // Leaving the block destroys the other session and its store, and the first manager is
    // registered again.
    EXPECT_EQ(own, Zel_Property::getPropertyManagerSP());
    session.reset();

    // Only after the engine has delivered what was queued is the manager expected to be gone, with
    // no session left.
    engine.DeliverAll();
    EXPECT_FALSE(Zel_Property::getPropertyManagerSP());
}

TEST_P(Zel_MemorySessionTest, ReservationsEndWhenTheStoreClockPassesTheirEnd)
{
    // The store's clock, moved by the test between requests: expiry is judged
    // by each request's transaction time, not by the machine's clock.
    const QDateTime start(QDate(2030, 1, 1), QTime(10, 0), Qt::UTC);
    const QDateTime end = start.addSecs(3600);
    // Worker threads read the clock while the test writes it, hence the atomic. The lambda holds a
    // shared_ptr, so the clock lives as long as the store keeps the function.
    const std::shared_ptr<std::atomic<qint64>> clock = std::make_shared<std::atomic<qint64>>(start.toMSecsSinceEpoch());
    store->setClock([clock] { return QDateTime::fromMSecsSinceEpoch(clock->load(), Qt::UTC); });
    const boost::shared_ptr<Zel_MemorySession> producer = newSession(QStringLiteral("producer"));
    auto reserve = rec<CreateReservationRec>();
    run(producer->makeCreateReservationReqSP(mk(m(Mayor)), end, reserve), producer);
    EXPECT_EQ(okLog({""}), reserve->log);
    // The reservation is listed with its holder and its end in UTC.
    ZEL_ASK(ReservationsRec, held, makeGetReservationsReqSP(mk(m(Mayor)), held));
    EXPECT_EQ(okLog({"producer 2030-01-01T11:00:00Z"}), held->log);
    // A second before its end the reservation still holds.
    clock->store(end.addSecs(-1).toMSecsSinceEpoch());
    // At 10:59:59 the producer's reservation still blocks the editor's rename.
    ZEL_REFUSED(ReservedByOtherUser, RenameNodeRec, renamed,
                makeRenameNodeReqSP(mk(m(Mayor)), QStringLiteral("Mayor later"), renamed));
    // At its end the node is free, shown free, and taken at the store's time.
    clock->store(end.toMSecsSinceEpoch());
    ZEL_ASK(ReservationsRec, free, makeGetReservationsReqSP(mk(m(Mayor)), free));
    EXPECT_EQ(QStringList{QStringLiteral("finished")}, free->log);
    // At 11:00 store time, a reservation ending at 10:59:59 is already over, so it is refused
    // InvalidArgument.
    ZEL_REFUSED(InvalidArgument, CreateReservationRec, late,
                makeCreateReservationReqSP(mk(m(Mayor)), end.addSecs(-1), late));
    // A null end is accepted. The lock date is the store's time (11:00), not the machine's clock,
    // as the last check shows.
    ZEL_ASK(CreateReservationRec, taken, makeCreateReservationReqSP(mk(m(Mayor)), QDateTime(), taken));
    EXPECT_EQ(okLog({""}), taken->log);
    ZEL_ASK(NodeRec, mine, makeGetNodeReqSP(mk(m(Mayor)), mine));
    ASSERT_EQ(1, mine->nodes.size());
    EXPECT_EQ(QStringLiteral("editor"), mine->nodes[0]->getPropertyValue(QStringLiteral("Locked By")));
    EXPECT_EQ(QStringLiteral("2030-01-01T11:00:00Z"), mine->nodes[0]->getPropertyValue(QStringLiteral("Locked On")));
}

TEST_P(Zel_MemorySessionTest, NamesTheServerMakesStayWithinTheNameLimit)
{
    // The number that makes a name unique replaces its end.
    const QString longest(session->getMaxNameLength(), QLatin1Char('x'));
    ZEL_ASK(CreateFolderUniqueRec, first, makeCreateFolderUniqueReqSP(mk(m(Footage)), longest, first));
    EXPECT_EQ(okLog({longest}), first->log);
    ZEL_ASK(CreateFolderUniqueRec, second, makeCreateFolderUniqueReqSP(mk(m(Footage)), longest, second));
    // The second name must be unique but stay at the limit: the last two units give way to " 2".
    // With a limit of 10, eight x and " 2" make 10.
    EXPECT_EQ(okLog({QString(session->getMaxNameLength() - 2, QLatin1Char('x')) + QStringLiteral(" 2")}), second->log);
}

TEST_P(Zel_MemorySessionTest, FoldersNestOnlyToTheDepthLimit)
{
    using Zel_MemoryLimits::MaxDepth;
    // A chain of bins below Footage (depth 2), the last at the limit.
    QStringList chain{m(News), m(Footage)};
    for (int depth = 3; depth <= MaxDepth; ++depth) {
        ZEL_ASK(CreateFolderRec, created,
                makeCreateFolderReqSP(mk(chain.last()), QStringLiteral("Level %1").arg(depth), created));
        // On failure the depth and the server's message are printed, so the level that broke is
        // shown.
        ASSERT_EQ(1, created->nodes.size()) << "depth " << depth << ": " << created->messages.value(0).toStdString();
        chain << created->nodes[0]->getMoniker();
    }
    const QString deepest = chain.last();
    // The message names depth 128 as the limit. A bin under the deepest one would be at 129, so it
    // is refused TooDeep.
    ZEL_ASK(CreateFolderRec, folder, makeCreateFolderReqSP(mk(deepest), QStringLiteral("Below"), folder));
    EXPECT_EQ(QList<int>{Zel_MemoryErrorCodes::TooDeep}, folder->codes);
    EXPECT_EQ(
        QStringLiteral(
            "Nodes added to \"Level 128\" (%1) would lie 129 levels below the root; the server allows at most 128.")
            .arg(deepest),
        folder->messages.value(0));
    // Effects holds two effects: a move or copy counts the subtree's height.
    const QString aboveDeepest = chain.at(chain.size() - 2);
    // aboveDeepest is at depth MaxDepth − 1. Moving Effects there puts it at MaxDepth and its
    // effects one below the limit, so the move is refused.
    ZEL_REFUSED(TooDeep, MoveNodeRec, moved, makeMoveNodeReqSP(mk(m("B-EFFECTS")), mk(aboveDeepest), moved));

    // One level higher they fit, the effects at the limit.
    ZEL_ASK(CopyRec, copiedHigher, makeCopyNodeReqSP(mk(m("B-EFFECTS")), mk(chain.at(chain.size() - 3)), copiedHigher));
    EXPECT_EQ(okLog({"Effects -> Effects"}), copiedHigher->log);
}

TEST_P(Zel_MemorySessionTest, CreateNodeUniqueRefusesAMediaObjectIdInUse)
{
    const QByteArray before = store->toJson();
    Zel_PropertyList props;
    // Passing MobID as a property asks for a specific media object ID, here one Interview Mayor
    // already has.
    props.append(Zel_Property(QStringLiteral("MobID"), QLatin1String(MayorMob), QString()));
    ZEL_ASK(NodeRec, taken, makeCreateNodeUniqueReqSP(mk(m(Footage)), QStringLiteral("Mayor again"), props, taken));
    EXPECT_EQ(QList<int>{Zel_MemoryErrorCodes::MobIDExists}, taken->codes);
    // The message names the owner by name and moniker.
    EXPECT_EQ(QStringLiteral("The media object ID \"%1\" belongs to \"Interview Mayor\" (%2) already.")
                  .arg(QLatin1String(MayorMob), m(Mayor)),
              taken->messages.value(0));
    // The refused creation leaves the tree's JSON exactly as it was.
    EXPECT_EQ(before, store->toJson());
}

TEST_P(Zel_MemorySessionTest, SettingsBeyondTheLimitsAreRefused)
{
    using namespace Zel_MemoryLimits;
    // Concatenates text times times; used to build the deep and the huge documents.
    const auto repeated = [](const QString& text, int times) {
        QString result;
        for (int i = 0; i < times; ++i)
            result += text;
        return result;
    };
    // Each refused document is sent as general user settings through the fixture's session.
    const auto setUser = [this](const QString& xml) {
        ZEL_ASK(SetUserSettingsRec, set,
                makeSetUserSettingsReqSP(Zel_GetUserSettingsCB::UserSettingsGeneral, xml, set));
        return set;
    };
    // The general settings read back must be the value line plus finished; the value line is
    // returned.
    const auto general = [this]() {
        ZEL_ASK(UserSettingsRec, get, makeGetUserSettingsReqSP(Zel_GetUserSettingsCB::UserSettingsGeneral, get));
        EXPECT_EQ(2, get->log.size());
        return get->log.value(0);
    };
    // Each limit: the document and the start of the message. Refused before
    // anything is stored, so the settings read back as they were.
    QString wide = QStringLiteral("<S><") + QString(1000, QLatin1Char('p')) + QLatin1Char('>');
    for (int i = 0; i < 1100; ++i)
        wide += QStringLiteral("<k%1/>").arg(i);
    wide += QStringLiteral("</") + QString(1000, QLatin1Char('p')) + QStringLiteral("></S>");
    // "<k>value</k>" is 12 units, so MaxSettingsSize / 12 + 1 copies alone exceed MaxSettingsSize.
    const QString huge = QStringLiteral("<S>") + repeated(QStringLiteral("<k>value</k>"), MaxSettingsSize / 12 + 1)
        + QStringLiteral("</S>");
    QString many = QStringLiteral("<S>");
    // i runs from 0 to MaxSettingsCount inclusive, giving one key more than the limit.
    for (int i = 0; i <= MaxSettingsCount; ++i)
        many += QStringLiteral("<k%1/>").arg(i);
    // Each row pairs a document with the start of its expected message. The wide and many rows end
    // at "column ", so their positions are not pinned.
    const struct
    {
        QString xml;
        QString message;
    } refused[] = {
        // 20,000 levels (140 KB).
        {QStringLiteral("<S>") + repeated(QStringLiteral("<a>"), 20000) + QStringLiteral("v")
             + repeated(QStringLiteral("</a>"), 20000) + QStringLiteral("</S>"),
         QStringLiteral("The settings nest deeper than 64 levels below the root (line 1, column 198).")},
        {huge,
         QStringLiteral("The settings document has %1 characters; the server accepts at most 1048576.")
             .arg(huge.size())},
        // A short document whose keys repeat a long parent's name.
        {wide, QStringLiteral("The settings keys and values come to more than 1048576 characters (line 1, column ")},
        {QStringLiteral("<S><") + QString(MaxSettingsKeyLength + 1, QLatin1Char('k')) + QStringLiteral("/></S>"),
         QStringLiteral("The settings have a key longer than 1024 characters (line 1, column 1031).")},
        {many + QStringLiteral("</S>"), QStringLiteral("The settings hold more than 10000 keys (line 1, column ")},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.message.toStdString());
        auto set = setUser(row.xml);
        EXPECT_EQ(QList<int>{Zel_MemoryErrorCodes::InvalidArgument}, set->codes);
        // Only the start of each message is compared, so rows can leave out positions that vary.
        EXPECT_TRUE(set->messages.value(0).startsWith(row.message)) << set->messages.value(0).toStdString();
    }
    // A TrackHeight of 48 is still read back: none of the refused documents replaced the stored
    // settings.
    EXPECT_TRUE(general().contains(QStringLiteral("<TrackHeight>48</TrackHeight>")));
}

TEST_P(Zel_MemorySessionTest, ChangeEventsReachOnlySessionsWhoseUserMayReadTheParent)
{
    // The assistant may read the project but not its Archive bin (an empty
    // entry there); the editor may read it.
    boost::shared_ptr<Zel_MemorySession> admin = newSession(QStringLiteral("admin"));
    boost::shared_ptr<Zel_MemorySession> assistant = newSession(QStringLiteral("assistant"));
    FolderRec editorArchive(m(Archive), session);
    // An empty moniker gives a listener for changes anywhere in the tree, as the editorAll events
    // show.
    FolderRec editorAll(QString(), session);
    FolderRec assistantArchive(m(Archive), assistant);
    FolderRec assistantAll(QString(), assistant);

    // Returns the new folder's moniker, or an empty string if the creation failed.
    const auto create = [&](const QString& parent, const QString& name) {
        auto created = rec<CreateFolderRec>();
        run(admin->makeCreateFolderReqSP(mk(parent), name, created), admin);
        return created->nodes.value(0) ? created->nodes[0]->getMoniker() : QString();
    };
    // Vault goes in Archive and Inner in Vault; Rushes goes in Footage. The election clip moves
    // from Archive to Footage, and Vault is deleted with Inner in it.
    const QString v = create(m(Archive), QStringLiteral("Vault"));
    const QString i = create(v, QStringLiteral("Inner"));
    const QString r = create(m(Footage), QStringLiteral("Rushes"));
    const QString election = QStringLiteral("zel-mem://C-ELECTION");
    auto moved = rec<MoveNodeRec>();
    run(admin->makeMoveNodeReqSP(mk(election), mk(m(Footage)), moved), admin);
    auto deleted = rec<BoolRec>();
    run(admin->makeDeleteNodeReqSP(mk(v), deleted), admin);

    // Joins events with commas so a failed comparison prints them as one line.
    const auto text = [](const QStringList& events) { return events.join(QLatin1Char(',')).toStdString(); };
    // The editor sees all six changes in order. Deleting Vault reports only Vault, not Inner
    // within it.
    EXPECT_EQ(text({QStringLiteral("added ") + v, QStringLiteral("added ") + i, QStringLiteral("added ") + r,
                    QStringLiteral("removed ") + election, QStringLiteral("added ") + election,
                    QStringLiteral("removed ") + v}),
              text(editorAll.events()));
    // The Archive listener hears only changes whose parent is Archive: Vault added, the election
    // clip moved out, and Vault removed.
    EXPECT_EQ(
        text({QStringLiteral("added ") + v, QStringLiteral("removed ") + election, QStringLiteral("removed ") + v}),
        text(editorArchive.events()));
    // Nothing of the bin the assistant may not read, nor of the bin inside
    // it; the changes under readable parents arrive, in order.
    EXPECT_EQ(text({QStringLiteral("added ") + r, QStringLiteral("added ") + election}), text(assistantAll.events()));
    EXPECT_EQ(std::string(), text(assistantArchive.events()));
}

// The session may outlive its engine: it then refuses requests, and neither
// that nor its end touches the engine that is gone.
TEST_P(Zel_MemorySessionTest, SessionOutlivingItsEngineRefusesRequestsAndEndsCleanly)
{
    // The session gets an engine of its own, so the test can destroy it while the session lives
    // on.
    std::unique_ptr<Orv_Engine> ownEngine(new Orv_Engine(2));
    boost::shared_ptr<Zel_MemorySession> orphan = store->newSession(ownEngine.get(), QStringLiteral("zel"));
    ASSERT_EQ(QStringList{QStringLiteral("ok editor")}, logIn(*ownEngine, orphan, QStringLiteral("editor")));
    // The listener is kept on the heap so it can be destroyed before the session, after the engine
    // is gone.
    std::unique_ptr<FolderRec> footage(new FolderRec(m(Footage), orphan));
    ownEngine.reset();
    auto node = rec<NodeRec>();
    // With its engine gone, the session refuses the request: submitRequest returns false.
    EXPECT_FALSE(orphan->submitRequest(orphan->makeGetNodeReqSP(mk(m(Mayor)), node)));
    // Another session on the same store, on an engine of its own, changes the
    // bin the first one listens to: the report goes nowhere near the old engine.
    {
        // A second engine drives a producer session on the same store. Its folder creation in
        // Footage is a change the orphan's listener would hear.
        Orv_Engine other(1);
        boost::shared_ptr<Zel_MemorySession> producer = store->newSession(&other, QStringLiteral("zel"));
        EXPECT_EQ(QStringList{QStringLiteral("ok producer")}, logIn(other, producer, QStringLiteral("producer")));
        auto created = rec<CreateFolderRec>();
        producer->submitRequest(producer->makeCreateFolderReqSP(mk(m(Footage)), QStringLiteral("Late"), created));
        other.DeliverAll();
        // The creation itself succeeded: the recorder counts one ok answer.
        EXPECT_EQ(1, created->ok);
    }
    EXPECT_TRUE(footage->events().isEmpty()); // nobody delivers the first session's results any more
    // The listener is destroyed before the session, and the session last; neither may reach the
    // destroyed engine.
    footage.reset();
    orphan.reset();
    // The refused request never called its recorder; on failure the log is printed joined by
    // commas.
    EXPECT_TRUE(node->log.isEmpty()) << node->log.join(QLatin1Char(',')).toStdString();
}

TEST_P(Zel_MemorySessionTest, EveryExceptionOfTheWorkIsAnsweredWithOneFailureAndTheEnd)
{
    // Whatever the server's work throws, the callback hears exactly one
    // failure (Internal, naming the exception where it has a text) and then
    // finished(), through the engine; the tree is unchanged and later
    // requests run normally.
    const std::vector<std::pair<std::function<void()>, QString>> throwers = {
        {[] { throw std::bad_alloc(); }, QStringLiteral("The server failed: std::bad_alloc.")},
        {[] { throw std::runtime_error("disk on fire"); }, QStringLiteral("The server failed: disk on fire.")},
        {[] { throw 42; }, QStringLiteral("The server failed.")},
    };
    const QByteArray before = store->toJson();
    for (const auto& thrower : throwers) {
        // The hook ignores its text argument and throws the current exception during the server's
        // work.
        session->setFaultHook([&thrower](const QString&) { thrower.first(); });
        ZEL_ASK(NodeRec, get, makeGetNodeReqSP(mk(m(Mayor)), get));
        EXPECT_EQ(failLog(Zel_MemoryErrorCodes::Internal), get->log);
        EXPECT_EQ(thrower.second, get->messages.value(0));
        // A change fails in the same way as a read, and the tree comparison below proves it left
        // nothing behind.
        ZEL_ASK(RenameNodeRec, rename, makeRenameNodeReqSP(mk(m(Mayor)), QStringLiteral("Renamed"), rename));
        EXPECT_EQ(failLog(Zel_MemoryErrorCodes::Internal), rename->log);
    }
    EXPECT_EQ(before, store->toJson());
    // With the hook cleared, the same read succeeds again: the session is not left broken.
    session->setFaultHook(nullptr);
    ZEL_ASK(NodeRec, get, makeGetNodeReqSP(mk(m(Mayor)), get));
    EXPECT_EQ(okLog({"Interview Mayor"}), get->log);
    // The engine itself counts no failed request; the exceptions reached the callback only as
    // Internal failures.
    EXPECT_EQ(0u, engine.failedRequestCount());
}

// --- Hostile text ---------------------------------------------------------------

namespace {

// At most max UTF-16 units of text, never half of a surrogate pair.
QString cut(const QString& text, int max)
{
    // left(max) may end on the first half of a pair. If a character spanning units 40 and 41 is
    // cut at 40, unit 40 is dropped and 39 units remain.
    QString part = text.left(max);
    if (!part.isEmpty() && part.at(part.size() - 1).isHighSurrogate())
        part.chop(1);
    return part;
}

// The text of the first element of that name in an XML document.
QString elementText(const QString& xml, const QString& name)
{
    // Reads events until the first start element of that name and returns its text.
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name)
            return reader.readElementText();
    }
    // When no such element is found, a visible diagnostic naming the element and the reader's
    // error is returned, so a comparison fails with a readable message.
    return QStringLiteral("<no element %1: %2>").arg(name, reader.errorString());
}

// The sample tree with one more user, allowed what the editor is, whose
// name and password are the text.
QByteArray sampleWithUser(const QString& user)
{
    // QJsonObject and QJsonArray are values: each changed level (users, the root's permissions,
    // the root) must be inserted back into its parent to reach the output.
    QJsonObject top = QJsonDocument::fromJson(Zel_MemoryTree::sampleJson()).object();
    QJsonArray users = top.value(QStringLiteral("users")).toArray();
    users.append(QJsonObject{{QStringLiteral("name"), user}, {QStringLiteral("password"), user}});
    top.insert(QStringLiteral("users"), users);
    QJsonObject root = top.value(QStringLiteral("root")).toObject();
    QJsonObject permissions = root.value(QStringLiteral("permissions")).toObject();
    // The new user gets the same permission entry on the root as the editor.
    permissions.insert(user, permissions.value(QStringLiteral("editor")));
    root.insert(QStringLiteral("permissions"), permissions);
    top.insert(QStringLiteral("root"), root);
    return QJsonDocument(top).toJson();
}

} // namespace

// Every changing operation with each hostile text in each of its text
// arguments: what is read back, through the session and through a new store
// object on what was stored, is that text exactly. The texts break SQL built
// from pieces, LIKE patterns or a careless encoding: quotes, statement ends,
// comments, wildcards, escapes, other scripts (one character beyond the BMP)
// and 100,000 units of text.
TEST_P(Zel_MemorySessionTest, HostileTextRoundTripsExactly)
{
    QStringList texts{QStringLiteral("'"), QStringLiteral("\""), QStringLiteral("%"),
                      QStringLiteral("_"), QStringLiteral("\\"), QStringLiteral("'); DROP TABLE nodes; --")};
    // A mixed text joins the special characters with characters of other scripts, given as UTF-8
    // bytes.
    texts << QString::fromUtf8("a'b\"c;d--e%f_g\\h \xd0\x96\xe5\xad\x97\xd8\xb9\xf0\x9f\x98\x80");
    QString longText;
    // The mixed text is repeated until it reaches 100,000 units. cut then trims it to at most that
    // many without splitting a surrogate pair.
    while (longText.size() < 100000)
        longText += texts.last();
    texts << cut(longText, 100000);
    for (int i = 0; i < texts.size(); ++i) {
        const QString text = texts.at(i);
        // The trace shows at most 40 units of the text, so the 100,000-unit text is not printed
        // whole.
        SCOPED_TRACE("text " + std::to_string(i) + ": " + cut(text, 40).toStdString());
        // The user's name, the asset names and the keys carry the text too,
        // after a letter (names need one) and within the limits of names.
        const QString user = QStringLiteral("u") + cut(text, 200);
        const QString key = QStringLiteral("k") + cut(text, 200);
        const QString application = QStringLiteral("a") + cut(text, 200);
        const QString document = QStringLiteral("d") + cut(text, 200);

        // The old session belongs to the previous store, so it is dropped before the store is
        // replaced by one holding the hostile user.
        session.reset();
        store = load(sampleWithUser(user));
        ASSERT_TRUE(store);
        session = newSession(user);
        // The hostile user name must have survived loading and login unchanged.
        ASSERT_EQ(user, session->getUserName());
        // Asset names hold the text without the characters the session
        // refuses in them.
        QString nameText = text;
        // Characters the session refuses in asset names are removed, so the text can be stored as
        // a name at all.
        for (const QChar c : session->illegalAssetNameCharacters())
            nameText.remove(c);
        // The letter prefix plus MaxNameLength − 1 units keeps the name within the limit.
        const QString name = QStringLiteral("n") + cut(nameText, Zel_MemoryLimits::MaxNameLength - 1);
        const QString renamed = QStringLiteral("r") + cut(nameText, Zel_MemoryLimits::MaxNameLength - 1);

        const int nodes = store->nodeCount();
        ZEL_ASK(CreateFolderRec, created, makeCreateFolderReqSP(mk(m(Footage)), name, created));
        // Asserted, because every later step works on this folder.
        ASSERT_EQ(okLog({name}), created->log);
        const QString folder = created->nodes[0]->getMoniker();
        ZEL_ASK(RenameNodeRec, rename, makeRenameNodeReqSP(mk(folder), renamed, rename));
        EXPECT_EQ(okLog({renamed}), rename->log);
        // The hostile text is used as both the key's suffix and the new property's value; the
        // answer must be one ok line and finished, with no codes.
        ZEL_ASK(CreatePropertyRec, create,
                makeCreatePropertyReqSP(mk(folder), Zel_Property(key, text, QString()), create));
        EXPECT_EQ(2, create->log.size());
        EXPECT_TRUE(create->codes.isEmpty()) << create->messages.value(0).toStdString();
        Zel_PropertyList properties;
        properties.append(Zel_Property(QStringLiteral("Comments"), text, QString()));
        // The key is set to the text plus "+", so the read-back tells this set apart from the
        // creation's value.
        properties.append(Zel_Property(key, text + QStringLiteral("+"), QString()));
        ZEL_ASK(SetPropertiesRec, set, makeSetPropertiesReqSP(mk(folder), properties, set));
        EXPECT_EQ(okLog({renamed}), set->log);
        // The locator carries the text in its comment and under the hostile key. Interview Mayor
        // had two locators, so this one is read back at index 2.
        Zel_FrameLocator locator;
        locator.setValue(QStringLiteral("Frame"), QStringLiteral("7"));
        locator.setValue(QStringLiteral("Comment"), text);
        locator.setValue(key, text);
        ZEL_ASK(LocatorsRec, added,
                makeAddFrameLocatorListReqSP(mk(m(Mayor)), QList<Zel_FrameLocator>{locator}, added));
        EXPECT_EQ(okLog({"L-1,L-2,L-3"}), added->log);
        // One setting holds the text. The same list is written as application settings, as general
        // user settings and as a saved document, under three root names.
        Zel_SettingList settings;
        settings.addIfKeyNotInList(Zel_Setting(QStringLiteral("Hostile.Value"), text));
        ZEL_ASK(
            SetApplicationSettingsRec, setApplication,
            makeSetApplicationSettingsReqSP(application, settings.toXML(QStringLiteral("Settings")), setApplication));
        EXPECT_EQ(okLog({""}), setApplication->log);
        ZEL_ASK(SetUserSettingsRec, setUser,
                makeSetUserSettingsReqSP(Zel_GetUserSettingsCB::UserSettingsGeneral,
                                         settings.toXML(QStringLiteral("S")), setUser));
        EXPECT_EQ(okLog({""}), setUser->log);
        const QString documentXml = settings.toXML(QStringLiteral("Doc"));
        ZEL_ASK(SaveSettingsRec, save, makeSaveSettingsReqSP(document, documentXml, save));
        EXPECT_EQ(okLog({""}), save->log);

        // Read back through the session, and through a session on a new
        // store object: the same texts, exactly.
        const auto readBack = [&](const boost::shared_ptr<Zel_MemorySession>& through) {
            QStringList read;
            auto node = rec<NodeRec>();
            run(through->makeGetNodeReqSP(mk(folder), node), through);
            EXPECT_EQ(2, node->log.size());
            if (node->nodes.size() == 1) {
                read << node->nodes[0]->getName() << node->nodes[0]->getPropertyValue(QStringLiteral("Comments"))
                     << node->nodes[0]->getPropertyValue(key);
            }
            auto locators = rec<LocatorsRec>();
            run(through->makeGetFrameLocatorListReqSP(mk(m(Mayor)), locators), through);
            read << locators->last.value(2).getValue(QStringLiteral("Comment"))
                 << locators->last.value(2).getValue(key);
            auto application_ = rec<AppSettingsRec>();
            run(through->makeGetApplicationSettingsReqSP(application, application_), through);
            // mid(3) skips the recorder's "ok " prefix and mid(5) the user settings recorder's
            // five-unit prefix, leaving the XML to search.
            read << elementText(application_->log.value(0).mid(3), QStringLiteral("Value"));
            auto userSettings = rec<UserSettingsRec>();
            run(through->makeGetUserSettingsReqSP(Zel_GetUserSettingsCB::UserSettingsGeneral, userSettings), through);
            read << elementText(userSettings->log.value(0).mid(5), QStringLiteral("Value"));
            auto saved = rec<GetSettingsRec>();
            run(through->makeGetSettingsReqSP(document, saved), through);
            read << saved->log.value(0);
            return read;
        };
        // The expected list in read-back order: the renamed name, Comments, the key's value with
        // "+", both locator values and both settings values. Last comes the saved document whole.
        QStringList expected{renamed, text, text + QStringLiteral("+"), text, text, text, text};
        expected << QStringLiteral("ok ") + documentXml;
        // Compared text by text: a long text is not printed whole.
        const auto expectSame = [&expected](const QStringList& read, const char* what) {
            ASSERT_EQ(expected.size(), read.size()) << what;
            for (int k = 0; k < expected.size(); ++k)
                EXPECT_TRUE(expected.at(k) == read.at(k))
                    << what << ", text " << k << ": " << cut(read.at(k), 80).toStdString();
        };
        expectSame(readBack(session), "through the session");
        // Properties, locators and settings add no nodes; only the one folder counts.
        EXPECT_EQ(nodes + 1, store->nodeCount()); // the new folder, nothing else
        // The store's JSON must equal that of a new store object opened on what was stored.
        EXPECT_EQ(store->toJson().toStdString(), store->reopen()->toJson().toStdString());
        const std::unique_ptr<StoreUnderTest> again = store->reopen();
        // A fresh session on the reopened store logs in as the hostile user, so the user name
        // round-trips too.
        boost::shared_ptr<Zel_MemorySession> fresh = again->newSession(&engine, QStringLiteral("zel-demo"));
        ASSERT_EQ(QStringList{QStringLiteral("ok ") + user}, logIn(engine, fresh, user));
        expectSame(readBack(fresh), "through a new store object");
        // Both sessions are dropped before the next text replaces the store.
        fresh.reset();
        session.reset();
    }
}

// Text no store keeps alike: the character U+0000 (a PostgreSQL text cannot
// hold it) and a lone UTF-16 surrogate (no UTF-8 text can). Each place that
// checks text refuses it with InvalidArgument and a message that says what
// was wrong, on every store, and the tree stays as it was; a lookup of such a
// name finds nothing (and never reaches a store that would choke on it).
TEST_P(Zel_MemorySessionTest, TextNoStoreCanKeepIsRefusedAndChangesNothing)
{
    const QByteArray before = store->toJson();
    // Each bad text is "Tape", one character no store keeps, and "x". QChar(0xd83d) is a high
    // surrogate with no low half after it.
    const QString nul = QStringLiteral("Tape") + QChar(0) + QStringLiteral("x");
    const QString surrogate = QStringLiteral("Tape") + QChar(0xd83d) + QStringLiteral("x");
    for (const QString& bad : {nul, surrogate}) {
        SCOPED_TRACE(bad == nul ? "NUL" : "lone surrogate");
        // Every refusal's message must end with this wording for the bad character.
        const QString ending = bad == nul
            ? QStringLiteral("contains the character U+0000 (NUL), which text may not hold.")
            : QStringLiteral("contains a lone UTF-16 surrogate (U+D83D), which is not a character.");
        // Exactly one message is expected: the joined messages must equal "The <what> " followed
        // by the ending.
        const auto expectRefused = [&](const Record& record, const QString& what) {
            EXPECT_EQ(QList<int>{Zel_MemoryErrorCodes::InvalidArgument}, record.codes) << what.toStdString();
            EXPECT_EQ((QStringLiteral("The ") + what + QLatin1Char(' ') + ending).toStdString(),
                      record.messages.join(QLatin1Char('\n')).toStdString());
        };

        // The bad text is refused as a folder name.
        ZEL_ASK(CreateFolderRec, folder, makeCreateFolderReqSP(mk(m(Footage)), bad, folder));
        expectRefused(*folder, QStringLiteral("name"));
        // The bad text is refused as a property key.
        Zel_PropertyList badKey;
        badKey.append(Zel_Property(bad, QStringLiteral("v"), QString()));
        ZEL_ASK(SetPropertiesRec, setKey, makeSetPropertiesReqSP(mk(m(Mayor)), badKey, setKey));
        expectRefused(*setKey, QStringLiteral("property key"));
        // The bad text is refused inside user settings text.
        ZEL_ASK(SetUserSettingsRec, user,

                makeSetUserSettingsReqSP(Zel_GetUserSettingsCB::UserSettingsGeneral,
                                         QStringLiteral("<S><A>") + bad + QStringLiteral("</A></S>"), user));
        expectRefused(*user, QStringLiteral("settings text"));
        // The bad text is refused as a settings document name, while the document itself is fine.
        ZEL_ASK(SaveSettingsRec, document, makeSaveSettingsReqSP(bad, QStringLiteral("<Doc/>"), document));
        expectRefused(*document, QStringLiteral("settings name"));

        // Two descriptions: one with the bad text in its file path, one with it as its mob ID.
        // Each fails on its own, and the messages name the path and the ID.
        Zel_MobDescList mobs;
        mobs.add(Zel_MobDesc(QString(), QStringLiteral("/ingest/") + bad + QStringLiteral(".mxf"), QString()));
        mobs.add(Zel_MobDesc(bad, QStringLiteral("/ingest/fine.mxf"), QString()));
        ZEL_ASK(CheckinRec, checkin, makeCheckinReqSP(mobs, mk(m(Footage)), checkin));
        EXPECT_EQ((QStringList{QStringLiteral("fail %1").arg(Zel_MemoryErrorCodes::InvalidArgument),
                               QStringLiteral("fail %1").arg(Zel_MemoryErrorCodes::InvalidArgument),
                               QStringLiteral("finished")}),
                  checkin->log);
        EXPECT_EQ((QStringList{QStringLiteral("The media file path ") + ending,
                               QStringLiteral("The media object ID ") + ending}),
                  checkin->messages);

        // Names that cannot be stored name nothing stored: not the name
        // they start with either.
        const QString tail = bad.mid(4);
        // A stored settings name followed by the tail finds nothing: NotFound, not the settings
        // the name starts with.
        ZEL_REFUSED(NotFound, GetSettingsRec, get, makeGetSettingsReqSP(QStringLiteral("Playout") + tail, get));
        // Interview Mayor's moniker with the tail names no node: UnknownMoniker.
        ZEL_REFUSED(UnknownMoniker, NodeRec, mayor, makeGetNodeReqSP(mk(m(Mayor) + tail), mayor));
        boost::shared_ptr<Zel_MemorySession> other = store->newSession(&engine, QStringLiteral("zel-demo"));
        auto login = rec<LoginRec>();
        // A user name with the tail fails LoginFailed rather than logging in as the editor.
        run(other->makeLoginReqSP(QStringLiteral("editor") + tail, QStringLiteral("editor"), {}, login), other);
        EXPECT_EQ(QList<int>{Zel_MemoryErrorCodes::LoginFailed}, login->codes);
    }
    // Neither the store object in use nor one reopened on what was stored shows any change after
    // all the refusals.
    EXPECT_EQ(before.toStdString(), store->toJson().toStdString());
    EXPECT_EQ(before.toStdString(), store->reopen()->toJson().toStdString());
    // A tree file with such text is refused as a whole, saying where.
    QJsonObject top = QJsonDocument::fromJson(Zel_MemoryTree::sampleJson()).object();
    QJsonObject settings = top.value(QStringLiteral("settings")).toObject();
    settings.insert(QStringLiteral("workgroup"), QJsonObject{{QStringLiteral("Bad"), nul}});
    top.insert(QStringLiteral("settings"), settings);
    QString error;
    // Loading such a tree through the store kind under test fails, and the error says why.
    EXPECT_FALSE(GetParam().load(QJsonDocument(top).toJson(), &error));
    // Only the end is compared: the file name, the JSON path of the bad value and the reason.
    EXPECT_TRUE(error.endsWith(QStringLiteral(
        "tree.json: settings.workgroup.Bad: the text contains the character U+0000 (NUL), which text may not hold.")))
        << error.toStdString();
}
