"""Requests through a session, on every store: answers, failures as zel.Error."""
import asyncio
import datetime

import pytest
import zel


def names(nodes):
    return [node.name for node in nodes]


def test_browse_and_change_the_tree(store_url):
    with zel.open(store_url) as s:
        root = s.root()
        assert (root.name, root.path) == ("Newsroom", "/")
        assert names(s.children(root)) == ["Evening News", "Sports Tonight"]
        footage = s.node_at("/Evening News/Footage")
        assert s.get_node(footage.moniker) == footage and hash(s.get_node(footage)) == hash(footage)
        assert footage in s.children(s.node_at("/Evening News"))

        folder = s.create_folder(footage, "Rough cuts \u00e9\U0001F3AC")
        assert folder.name == "Rough cuts \u00e9\U0001F3AC" and folder.is_folder
        assert s.get_node(folder).path == "/Evening News/Footage/Rough cuts \u00e9\U0001F3AC"
        renamed = s.rename(folder, "Selects")
        assert renamed == folder and renamed.name == "Selects"
        sequences = s.node_at("/Evening News/Sequences")
        copy = s.copy(renamed, sequences)
        assert copy != renamed and names(s.children(sequences)).count("Selects") == 1
        target = s.create_folder(footage, "Target")
        moved = s.move(renamed, target)
        assert "Selects" not in names(s.children(footage)) and s.children(target) == [moved]
        assert s.delete(copy) is True and s.delete(target) is True
        assert "Selects" not in names(s.children(sequences)) and "Target" not in names(s.children(footage))
        # The library's ordering: by type rank, then by name without regard to case.
        made = [s.create_folder(target2, name) for target2 in [s.create_folder(footage, "Order")]
                for name in ["b", "C", "a"]]
        assert names(sorted(reversed(made))) == ["a", "b", "C"] and max(made).name == "C"


def test_failures_raise_their_classes_and_change_nothing(store_url):
    with zel.open(store_url) as s:
        footage = s.node_at("/Evening News/Footage")
        before = s.children(footage)
        s.create_folder(footage, "Twice")
        with pytest.raises(zel.NameExistsError) as caught:
            s.create_folder(footage, "Twice")
        assert caught.value.code == 1008 and "Twice" in caught.value.message
        with pytest.raises(zel.InvalidNameError):
            s.create_folder(footage, "a/b")
        with pytest.raises(zel.NotFoundError):
            s.get_node("zel-mem://NO-SUCH-NODE")
        with pytest.raises(zel.PermissionDeniedError):
            s.create_folder(s.node_at("/Evening News/Archive"), "Not allowed")
        with pytest.raises(zel.InvalidTargetError):
            s.move(footage, footage)
        with pytest.raises(TypeError):
            s.children(42)
        assert len(s.children(footage)) == len(before) + 1
    with pytest.raises(zel.Error, match="closed"):
        s.root()
    with pytest.raises(zel.LoginFailedError):
        zel.open(store_url, "editor", "wrong")
    with pytest.raises(zel.Error, match="nosuchkind"):
        zel.open("nosuchkind:x")


def test_properties_reservations_settings_query_and_permissions(store_url):
    with zel.open(store_url) as s:
        footage = s.node_at("/Evening News/Footage")
        clip = s.create_folder(footage, "Sunset")
        updated = s.set_properties(clip, {"Comments": "golden hour", "Tape": "A001"})
        assert updated.property("Comments") == "golden hour"
        assert s.get_properties(clip, ["Tape"]).to_dict() == {"Tape": "A001"}
        assert s.get_properties(clip).find("Comments").value == "golden hour"
        with pytest.raises(zel.Error) as caught:
            s.set_properties(clip, {"Comments": "lost", "No such key": "x"})
        assert caught.value.code == 1012
        assert s.get_node(clip).property("Comments") == "golden hour"

        until = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(hours=1)
        s.reserve(clip, until)
        assert s.get_node(clip).is_reserved
        s.release(clip)
        assert not s.get_node(clip).is_reserved
        with pytest.raises(zel.Error):
            s.release(clip)

        xml = zel.SettingList({"Bins.View": "list"}).to_xml("UserSettings")
        s.set_user_settings(xml)
        assert "<View>list</View>" in s.user_settings()
        s.set_application_settings(zel.SettingList({"Export.Format": "mxf"}).to_xml("Application"))
        assert "<Format>mxf</Format>" in s.application_settings()

        assert clip in s.query("Sunset")
        assert s.query(zel.QuerySpec("no such text anywhere")) == []

        # Check-in answers per object: a failed one is an error value, the others go in.
        sunset, second, empty = s.checkin(footage, ["/media/sunset.mxf", {"mob_id": "m-42", "aaf": "/m/b.aaf"}, {}])
        assert (sunset.name, sunset.mime_type, str(second.mob_id)) == ("sunset", "masterclip", "m-42")
        assert type(empty) is zel.Error and empty.code == 1019 and "Media object 3" in empty.message
        with pytest.raises(zel.PermissionDeniedError):
            s.checkin(s.node_at("/Evening News/Archive"), ["/media/x.mxf"])
        with pytest.raises(ValueError):
            s.checkin(footage, [{"aaf": "/m/c.aaf", "typo": 1}])

        permissions = s.permissions(footage)
        assert permissions.read and permissions.add_folders and not permissions.is_admin
        assert permissions.to_dict()["read"] is True and permissions.moniker == footage.moniker
        assert not s.permissions(s.node_at("/Evening News/Archive")).add_folders


def test_asyncio_forms_answer_on_the_loop_thread():
    with zel.open("memory:") as s:
        root = s.root()

        async def main():
            news, sports = await asyncio.gather(
                s.children_async(s.node_at("/Evening News")), s.children_async(s.node_at("/Sports Tonight")))
            folder = await s.create_folder_async(s.node_at("/Evening News/Footage"), "Async")
            with pytest.raises(zel.NotFoundError):
                await s.get_node_async("zel-mem://NO-SUCH-NODE")
            return news, sports, folder, await s.root_async()

        news, sports, folder, again = asyncio.run(main())
        assert names(news) == names(s.children(s.node_at("/Evening News")))
        assert sports == s.children(s.node_at("/Sports Tonight")) and again == root
        assert s.get_node(folder).name == "Async"


def test_a_script_sets_a_property_on_ten_thousand_nodes():
    with zel.open("memory:") as s:
        bin_ = s.create_folder(s.node_at("/Evening News/Footage"), "Bulk")
        nodes = [s.create_folder(bin_, f"clip {i:05}") for i in range(10_000)]
        for i, node in enumerate(nodes):
            s.set_properties(node, {"Tape": f"T{i}"})
        children = s.children(bin_)
        assert len(children) == 10_000
        tapes = {node.name: node.property("Tape") for node in children}
        assert all(tapes[f"clip {i:05}"] == f"T{i}" for i in range(10_000))
