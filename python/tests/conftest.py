"""Stores for the tests: memory:, a fresh SQLite file, and a scratch database
on the PostgreSQL server of ZEL_TEST_POSTGRESQL_URL (skipped without one)."""
import os
import re
import subprocess
import time
import uuid

import pytest
import zel


def _postgresql_store():
    base = os.environ.get("ZEL_TEST_POSTGRESQL_URL")
    if not base:
        pytest.skip("no PostgreSQL server: ZEL_TEST_POSTGRESQL_URL is not set (scripts/test.sh starts one)")
    name = "zelpy_" + uuid.uuid4().hex[:12]
    subprocess.run(["psql", base, "-qc", f"CREATE DATABASE {name}"], check=True)
    owner = re.sub(r"(://[^/]*/)[^?]*", lambda m: m.group(1) + name, base, count=1)
    zel.init_store(owner)
    # Sessions connect as the user they log in as (a role of the server).
    yield re.sub(r"://[^@/]*@", "://editor:editor@", owner, count=1)
    subprocess.run(["psql", base, "-qc", f"DROP DATABASE {name} WITH (FORCE)"], check=True)


def _stores(kind, tmp_path):
    """Yields the URL of a store of the kind holding the sample tree, and drops it afterwards."""
    if kind == "memory":
        yield "memory:"
    elif kind == "sqlite":
        zel.init_store(f"sqlite:{tmp_path}/store.zel")
        yield f"sqlite:{tmp_path}/store.zel"
    else:
        yield from _postgresql_store()


@pytest.fixture(params=["memory", "sqlite", "postgresql"])
def store_url(request, tmp_path):
    yield from _stores(request.param, tmp_path)


@pytest.fixture(params=["sqlite", "postgresql"])
def shared_store_url(request, tmp_path):
    """A store that two sessions of this process share (memory: is one tree per session)."""
    yield from _stores(request.param, tmp_path)


def wait_until(session, condition, timeout=10.0):
    """Delivers the session's events until condition() holds or the timeout passes."""
    deadline = time.monotonic() + timeout
    while not condition() and time.monotonic() < deadline:
        session.wait_events(0.05)
    return condition()
