"""The value types: conversions, comparisons and text forms are the library's."""
import datetime

import pytest
import zel


def test_mob_id_compares_orders_and_hashes_like_the_library():
    a, b = zel.MobID("060a2b34-01"), zel.MobID("060a2b34-02")
    assert a < b and b > a and a <= a and not (b <= a) and a != b
    assert {a, zel.MobID("060a2b34-01"), b} == {a, b}
    assert str(a) == "060a2b34-01" and repr(a) == "zel.MobID('060a2b34-01')"
    assert not zel.MobID() and zel.MobID("x")


def test_property_lists_convert_from_dicts_and_pairs():
    from_dict = zel.PropertyList({"Comments": "first", "Tape": "A001"})
    from_pairs = zel.PropertyList([("Comments", "first"), zel.Property("Tape", "A001")])
    assert from_dict == from_pairs
    assert from_dict.to_dict() == {"Comments": "first", "Tape": "A001"}
    from_dict.set("Comments", "second")  # replaces, keeps the order
    assert [(p.key, p.value) for p in from_dict] == [("Comments", "second"), ("Tape", "A001")]
    assert from_dict.remove("Tape") and not from_dict.remove("Tape") and from_dict.find("Tape") is None
    assert from_dict[-1] == zel.Property("Comments", "second")
    with pytest.raises(IndexError):
        from_dict[1]
    with pytest.raises(ValueError):
        zel.PropertyList([("only-a-key",)])
    # The library's text form: key, value, display name, internal name.
    assert repr(zel.Property("a", "b", "x|y")) == "<zel.Property Zel_Property(a:b::)>"
    assert zel.Property("a", "b", "x|y").custom_values == "x|y"
    assert repr(zel.PropertyList([("a", "b"), ("c", "d")])) == (
        "<zel.PropertyList [Zel_Property(a:b::), Zel_Property(c:d::)]>")


def test_settings_render_the_library_xml_and_refuse_bad_root_names():
    settings = zel.SettingList({"General.Language": "en", "General.Units": "metric", "Recent": ""})
    moment = datetime.datetime(2024, 1, 2, 3, 4, 5, tzinfo=datetime.timezone.utc)
    xml = settings.to_xml("Settings", moment)
    assert 'modifydateInt="1704164645"' in xml
    assert xml.split("\n", 1)[1] == (
        " <General>\n  <Language>en</Language>\n  <Units>metric</Units>\n </General>\n <Recent></Recent>\n"
        "</Settings>\n")
    assert str(settings) == "General.Language:en\nGeneral.Units:metric\nRecent:"
    assert settings.find("Recent") == zel.Setting("Recent", "") and settings.to_dict()["General.Units"] == "metric"
    with pytest.raises(ValueError):
        settings.to_xml("1 not a name")


def test_key_info_and_locator_values():
    info = zel.PropertyKeyInfo("tape", "Tape", modifiable=True, text_searchable=True)
    assert info != zel.PropertyKeyInfo("tape", "Tape", modifiable=False, text_searchable=True)
    assert str(info) == "Zel_PropertyKeyInfo(tape:Tape::T:T:0:T:F)"
    marker = zel.FrameLocator("L1", {"Color": "red", "Frame": 12})
    assert marker.to_dict() == {"Color": "red", "Frame": "12"} and marker["Frame"] == "12"
    other = zel.FrameLocator("L2", {"Color": "red", "Frame": 12})
    assert marker != other and marker.is_equivalent(other)


def test_errors_compare_by_code_and_message_and_map_to_their_classes():
    error = zel._make_error(1001, "no such node")
    assert type(error) is zel.NotFoundError and isinstance(error, LookupError) and isinstance(error, zel.Error)
    assert error == zel.Error(1001, "no such node") and error != zel.Error(1002, "no such node")
    assert str(error) == "no such node (code 1001)"
    assert repr(error) == "zel.NotFoundError(1001, 'no such node')"
    assert type(zel._make_error(4242, "?")) is zel.Error
