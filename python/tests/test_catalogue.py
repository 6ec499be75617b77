"""The rest of the request catalogue, on the sample tree in memory: exact answers, one failure per family."""
import json

import pytest
import zel

MAYOR_MOB = "060a2b340101010101010f00.13000000.0001"
CITYHALL_MOB = "060a2b340101010101010f00.13000000.0002"
FOOTAGE = "/Evening News/Footage"


def ids(locators):
    return [locator.id for locator in locators]


def test_addressing_and_listing():
    with zel.open("memory:") as s:
        s.startup()
        footage = s.node_at(FOOTAGE)
        mayor = s.node_at(FOOTAGE + "/Interview Mayor")
        assert s.moniker_at(FOOTAGE) == footage.moniker == "zel-mem://B-FOOTAGE"
        assert s.path_of(mayor) == FOOTAGE + "/Interview Mayor" and s.get_node(mayor, refresh=True) == mayor
        assert s.children_with_parent(footage.moniker) == (footage, s.children_at(FOOTAGE))
        assert [(node.name, flag) for node, flag in s.children_with_flags(s.node_at("/Evening News"))] == [
            ("Archive", True), ("Effects", True), ("Footage", True), ("Sequences", True)]
        assert [p.name for p in s.linked_projects(mayor)] == ["Sports Tonight"]
        assert s.synced_project_root(s.node_at("/Sports Tonight/Highlights/Late Winner")).name == "Sports Tonight"
        assert s.associations(mayor) == ["/media/newsroom/CARD-0417", "/media/newsroom/proxy"]
        assert s.reservations(s.node_at("/Evening News/Sequences/Evening News 18-00")) == [("producer", None)]
        with pytest.raises(zel.NotAFolderError):
            s.children_with_flags(mayor)


def test_unique_names_properties_dependencies_and_privileges():
    with zel.open("memory:") as s:
        footage = s.node_at(FOOTAGE)
        first = s.create_folder(footage, "Selects", unique=True)
        second = s.create_folder(footage, "Selects", unique=True)
        assert (first.name, second.name) == ("Selects", "Selects 2")
        assert s.rename(second, "Interview Mayor", unique=True).name == "Interview Mayor 2"

        mayor = s.node_at(FOOTAGE + "/Interview Mayor")
        info = s.create_property(mayor, "Shot_Type", "wide")
        assert (info.key, info.display_name, info.internal_name) == ("Shot_Type", "Shot_Type", "shot_type")
        assert s.get_node(mayor).property("Shot_Type") == "wide"

        teaser = s.node_at("/Evening News/Sequences/Teaser")
        added = s.add_dependencies(teaser, [zel.Dependency(mayor, "video", 1), zel.Dependency("zel-mem://E-SLOWMO")])
        assert [(d.moniker, d.usage, d.type) for d in added] == [
            ("zel-mem://C-MAYOR", "video", 1), ("zel-mem://E-SLOWMO", "", 0)]
        assert repr(added[0]) == "<zel.Dependency Zel_Dependency(zel-mem://C-MAYOR video 1)>"

        with pytest.raises(zel.PermissionDeniedError):
            s.permissions(mayor, user="producer")
    with zel.open("memory:", "admin") as admin:
        producer = admin.permissions("zel-mem://C-MAYOR", user="producer")
        assert producer.override_reservation and not producer.write_new_versions


def test_frame_locators_restrictions_and_settings_documents():
    with zel.open("memory:") as s:
        mayor = s.node_at(FOOTAGE + "/Interview Mayor")
        assert [l.to_dict() for l in s.frame_locators(mayor)] == [
            {"Frame": "120", "Comment": "Mayor enters", "Color": "yellow"},
            {"Frame": "2210", "Comment": "Quote: on time and on budget", "Color": "green"}]
        assert ids(s.add_frame_locators(mayor, [zel.FrameLocator("", {"Frame": 500})])) == ["L-1", "L-2", "L-3"]
        assert ids(s.delete_frame_locators(mayor, ["L-1"])) == ["L-2", "L-3"]
        assert s.frame_locators(mayor)[1]["Frame"] == "500"

        cityhall = s.node_at(FOOTAGE + "/City Hall Exterior")
        assert s.frame_restrictions(cityhall)[0]["Until"] == "2027-01-01"
        assert ids(s.add_frame_restrictions(cityhall, [zel.FrameLocator("R-7", {"Frame": "9"})])) == ["R-1", "R-7"]
        assert ids(s.delete_frame_restrictions(cityhall, ["R-1"])) == ["R-7"]

        assert "Newsroom" in s.workgroup_settings()
        assert s.settings("Playout") == (
            '<Playout version="1.0"><Server>playout-1</Server><Channel>A</Channel></Playout>\n')
        xml = zel.SettingList({"Channel": "B"}).to_xml("Rundown")
        assert s.save_settings("Rundown", xml) is None and s.settings("Rundown") == xml


def test_media_requests():
    with zel.open("memory:") as s:
        assert [(r.key, r.display_name) for r in s.media_resolutions()] == [
            ("1235", "DNxHD 36"), ("1237", "DNxHD 145"), ("2001", "H.264 Proxy"), ("9001", "PCM 48 kHz")]
        mayor = s.node_at(FOOTAGE + "/Interview Mayor")
        assert s.node_resolutions(mayor) == [(zel.MobID(MAYOR_MOB), label)
                                             for label in ["DNxHD 145", "PCM 48 kHz", "H.264 Proxy"]]
        assert s.mob_node(zel.MobID(MAYOR_MOB)) == mayor
        assert json.loads(s.mob_binary(MAYOR_MOB))["name"] == "Interview Mayor"
        assert s.mob_head_frame(MAYOR_MOB) == b"P6\n16 9\n255\n" + b"\x80\x00\x00" * 144
        both = s.mob_binaries([CITYHALL_MOB, "no-such-mob"])
        assert both[0][0] == zel.MobID(CITYHALL_MOB) and json.loads(both[0][1])["name"] == "City Hall Exterior"
        assert isinstance(both[1], zel.Error) and len(both) == 2

        footage = s.node_at(FOOTAGE)
        desc, failed = s.analyze(["/ingest/goal.mxf", "/ingest/notes.txt"])
        assert (desc.aaf, desc.head_frame, bool(desc.mob_id)) == ("/ingest/goal.mxf", "/ingest/goal.ppm", True)
        assert failed.code == 1019 and "notes.txt" in failed.message
        assert [node.name for node in s.checkin(footage, [desc])] == ["goal"]
        assert repr(zel.MobDesc("m", "/a.mxf")) == "zel.MobDesc(mob_id='m', aaf='/a.mxf')"

        updated = s.checkin_update([{"mob_id": "060a2b340101010101010f00.13000000.0003", "aaf": "/ingest/t2.mxf"},
                                    zel.MobDesc("no-such-mob")])
        assert updated[0] is None and isinstance(updated[1], zel.Error) and len(updated) == 2
        assert s.node_at(FOOTAGE + "/traffic b-roll").property("VersionNumber") == "2"
        bin_node = s.checkin_bin(footage, "/bins/Selects.avb")
        assert (bin_node.name, bin_node.mime_type) == ("Selects", "bin")


def test_delete_assets_reports_each_outcome():
    with zel.open("memory:") as s:
        cityhall = s.node_at(FOOTAGE + "/City Hall Exterior")
        report = s.delete_assets([cityhall, "zel-mem://NOPE"], remote_media=True, local_media=True)
        refused = 'User "editor" may not destroy media; the file is kept.'
        assert report["assets"] == 1 and report["records"] == 1
        assert [type(e) for e in report["failed"]] == [zel.NotFoundError]
        assert [(texts, error.code) for texts, error in report["remote_media_failed"]] == [
            ((CITYHALL_MOB, "City Hall Exterior", "/media/newsroom/CARD-0418/cityhall_v1.mxf", "1237", refused),
             1003)]
        assert report["local_media_deleted"] == [zel.MobID(CITYHALL_MOB)]
        assert report["remote_media_deleted"] == report["metadata_failed"] == report["local_media_failed"] == []
        assert report["local_media_missing"] == []
