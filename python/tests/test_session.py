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
        assert s.delete(copy) is True and "Selects" not in names(s.children(sequences))
        # The library's ordering: by type rank, then by name without regard to case.
        order = s.create_folder(footage, "Order")
        made = [s.create_folder(order, name) for name in ["b", "C", "a"]]
        assert names(sorted(reversed(made))) == ["a", "b", "C"] and max(made).name == "C"


def test_failures_raise_their_classes_and_change_nothing(store_url):
    with zel.open(store_url) as s:
        footage = s.node_at("/Evening News/Footage")
        before = s.children(footage)
        s.create_folder(footage, "Twice")
        with pytest.raises(zel.NameExistsError) as caught:
            s.create_folder(footage, "Twice")
        assert caught.value.code == 1008 and "Twice" in caught.value.message
        with pytest.raises(zel.PermissionDeniedError):
            s.create_folder(s.node_at("/Evening News/Archive"), "Not allowed")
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
        with pytest.raises(zel.Error) as caught:
            s.set_properties(clip, {"Comments": "lost", "No such key": "x"})
        assert caught.value.code == 1012
        assert s.get_node(clip).property("Comments") == "golden hour"

        s.reserve(clip, datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(hours=1))
        assert s.get_node(clip).is_reserved
        s.release(clip)
        assert not s.get_node(clip).is_reserved

        s.set_user_settings(zel.SettingList({"Bins.View": "list"}).to_xml("UserSettings"))
        assert "<View>list</View>" in s.user_settings()
        s.set_application_settings(zel.SettingList({"Export.Format": "mxf"}).to_xml("Application"))
        assert "<Format>mxf</Format>" in s.application_settings()

        assert clip in s.query("Sunset")
        assert s.query(zel.QuerySpec("no such text anywhere")) == []

        # Check-in answers per object: a failed one is an error value, the others go in.
        sunset, second, empty = s.checkin(footage, ["/media/sunset.mxf", {"mob_id": "m-42", "aaf": "/m/b.aaf"}, {}])
        assert (sunset.name, sunset.mime_type, str(second.mob_id)) == ("sunset", "masterclip", "m-42")
        assert type(empty) is zel.Error and empty.code == 1019 and "Media object 3" in empty.message
        with pytest.raises(ValueError):
            s.checkin(footage, [{"aaf": "/m/c.aaf", "typo": 1}])

        permissions = s.permissions(footage)
        assert permissions.add_folders and not permissions.is_admin and permissions.to_dict()["read"] is True
        assert not s.permissions(s.node_at("/Evening News/Archive")).add_folders


def test_asyncio_forms_answer_on_the_loop_thread():
    with zel.open("memory:") as s:
        async def main():
            news, sports = await asyncio.gather(
                s.children_async(s.node_at("/Evening News")), s.children_async(s.node_at("/Sports Tonight")))
            with pytest.raises(zel.NotFoundError):
                await s.get_node_async("zel-mem://NO-SUCH-NODE")
            return news, sports, await s.create_folder_async(s.node_at("/Evening News/Footage"), "Async")

        news, sports, folder = asyncio.run(main())
        assert news == s.children(s.node_at("/Evening News")) and sports == s.children(s.node_at("/Sports Tonight"))
        assert s.get_node(folder).name == "Async"

