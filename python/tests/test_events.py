"""Folder watches and connection news: delivered when the script delivers."""
import gc
import logging
import threading

import pytest
import zel
from conftest import wait_until


def test_watches_hear_another_session_in_order_as_asked_until_closed_or_collected(shared_store_url):
    with zel.open(shared_store_url) as watcher, zel.open(shared_store_url) as editor:
        footage = watcher.node_at("/Evening News/Footage")
        heard, added, collected = [], [], []
        watch = watcher.watch(footage, on_added=lambda p, c: heard.append(("added", p, c)),
                              on_removed=lambda p, c: heard.append(("removed", p, c)),
                              on_updated=lambda p, c: heard.append(("updated", p, c)))
        kept = watcher.watch(footage, on_added=lambda p, c: added.append(c))  # its mask: added only
        watcher.watch(footage, on_added=lambda p, c: collected.append(c))  # no handle kept
        gc.collect()
        folder = editor.create_folder(footage.moniker, "From elsewhere")
        editor.rename(folder, "Renamed elsewhere")
        editor.delete(folder)
        assert wait_until(watcher, lambda: len(heard) == 3)
        assert heard == [(kind, footage.moniker, folder.moniker) for kind in ("added", "updated", "removed")]
        assert added == [folder.moniker] and collected == []

        watch.close()
        kept.close()
        assert not watch.active
        editor.create_folder(footage, "Unheard")
        watcher.wait_events(0.3)
        assert len(heard) == 3 and len(added) == 1


def test_exceptions_in_callables_are_logged_and_delivery_goes_on(caplog):
    with zel.open("memory:") as s:
        footage = s.node_at("/Evening News/Footage")
        heard = []

        def failing(parent, child):
            heard.append(child)
            raise RuntimeError("callable failed on " + child)

        with s.watch(footage, on_added=failing):
            with caplog.at_level(logging.ERROR, logger="zel"):
                first = s.create_folder(footage, "One")
                second = s.create_folder(footage, "Two")
                s.deliver()
        assert heard == [first.moniker, second.moniker]
        failures = [r for r in caplog.records if r.name == "zel"]
        assert len(failures) == 2 and "on_added" in failures[0].getMessage()
        assert failures[1].exc_info[1].args == ("callable failed on " + second.moniker,)

        news = []

        def broken_connected():
            raise ValueError("connected failed")

        s.on_connection(connected=broken_connected, disconnected=lambda: news.append("disconnected"))
        with caplog.at_level(logging.ERROR, logger="zel"):
            s.simulate_connection_loss()
            s.deliver()
            with pytest.raises(zel.NotConnectedError):
                s.root()
            s.simulate_reconnect()
            s.deliver()
        assert news == ["disconnected"] and s.root().name == "Newsroom"
        assert "connected failed" in str(caplog.records[-1].exc_info[1])
        s.on_connection()  # stops the news
        s.simulate_connection_loss()
        s.deliver()
        assert news == ["disconnected"]


def test_threads_sharing_a_session_each_get_their_own_answers(shared_store_url):
    """Four threads make requests of one session at once, each delivering the others' answers too.
    A callable called during delivery may make requests of the same session."""
    with zel.open(shared_store_url) as s, zel.open(shared_store_url) as other:
        work = s.create_folder(s.node_at("/Evening News"), "Work")
        bins = [s.create_folder(work, f"Thread {t}") for t in range(4)]
        failures = []

        def run(t):
            try:
                for i in range(30):
                    s.set_properties(bins[t], {"Comments": f"{t}:{i}"})
                    assert s.get_node(bins[t].moniker).property("Comments") == f"{t}:{i}"
            except Exception as error:  # reported below, with the thread
                failures.append((t, repr(error)))

        threads = [threading.Thread(target=run, args=(t,)) for t in range(4)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        assert failures == []

        footage = s.node_at("/Evening News/Footage")
        names = []
        with s.watch(footage, on_added=lambda p, c: names.append(s.get_node(c).name)):
            other.create_folder(other.node_at("/Evening News/Footage"), "Heard")
            assert wait_until(s, lambda: names)
        assert names == ["Heard"]
