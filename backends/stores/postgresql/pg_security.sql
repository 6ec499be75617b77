-- The server's guard of a shared zel store: applied by the store's owner role
-- (the role that owns its tables, which applications never use) after the
-- tables exist. Each zel user is a PostgreSQL login role and a member of the
-- store's user role (:user_role below, named in zel_meta as "user_role").
-- That role may read through row-level security policies that apply the
-- tree's read permission, and may change data only through the SECURITY
-- DEFINER functions below, which check the caller's rights first. The caller
-- is always session_user, the role the server authenticated: no function
-- takes a user name it trusts.
--
-- Rights follow the tree's rules: an admin holds all; otherwise the nearest
-- node (the node itself, then upwards) with an entry for the user or for "*"
-- decides, the user's own entry winning over "*" on the same node.
--
-- The text runs whole, in the transaction that creates or upgrades the
-- store; :user_role is replaced by the quoted name of the user role first.

CREATE FUNCTION zel_is_admin() RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$ SELECT coalesce((SELECT admin FROM users WHERE name = session_user), false) $f$;

CREATE FUNCTION zel_bits(p_nid bigint) RETURNS bigint
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
DECLARE
    n bigint := p_nid;
    own bigint;
    everyone bigint;
BEGIN
    IF zel_is_admin() THEN
        RETURN 1073741823;
    END IF;
    WHILE n IS NOT NULL LOOP
        SELECT max(bits) FILTER (WHERE principal = session_user), max(bits) FILTER (WHERE principal = '*')
            INTO own, everyone FROM node_permissions WHERE nid = n;
        IF own IS NOT NULL THEN
            RETURN own;
        END IF;
        IF everyone IS NOT NULL THEN
            RETURN everyone;
        END IF;
        SELECT parent_nid INTO n FROM nodes WHERE nid = n;
    END LOOP;
    RETURN 0;
END
$f$;

CREATE FUNCTION zel_can_read(p_nid bigint) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$ SELECT (zel_bits(p_nid) & 2048) <> 0 $f$;

-- True when ancestor is node or lies above it.
CREATE FUNCTION zel_is_self_or_ancestor(p_ancestor bigint, p_nid bigint) RETURNS boolean
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
DECLARE
    n bigint := p_nid;
BEGIN
    WHILE n IS NOT NULL LOOP
        IF n = p_ancestor THEN
            RETURN true;
        END IF;
        SELECT parent_nid INTO n FROM nodes WHERE nid = n;
    END LOOP;
    RETURN false;
END
$f$;

-- A node's row (its name and place) is visible when the node is readable, or
-- when a readable node lies below it: the path to what a user may read is
-- part of reading it. A readable node below an unreadable one holds an entry
-- of its own for the user or "*", so only those entries are looked at.
CREATE FUNCTION zel_visible(p_nid bigint) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
SELECT zel_can_read(p_nid)
    OR EXISTS (SELECT 1 FROM node_permissions p
               WHERE p.principal IN (session_user, '*') AND p.nid <> p_nid AND (p.bits & 2048) <> 0
                 AND zel_is_self_or_ancestor(p_nid, p.nid) AND zel_can_read(p.nid))
$f$;

CREATE FUNCTION zel_can_read_moniker(p_moniker text) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$ SELECT coalesce((SELECT zel_can_read(nid) FROM nodes WHERE moniker = p_moniker), false) $f$;

-- Refuses with insufficient_privilege unless the caller holds every bit of
-- need on the node.
CREATE FUNCTION zel_require(p_nid bigint, p_need bigint, p_action text) RETURNS void
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
BEGIN
    IF (zel_bits(p_nid) & p_need) <> p_need THEN
        RAISE EXCEPTION 'zel: user "%" may not % node %', session_user, p_action, p_nid
            USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$f$;

-- Refuses while someone else holds an active reservation on the node (and,
-- with p_below, on any node below it).
CREATE FUNCTION zel_require_unreserved(p_nid bigint, p_below boolean, p_action text) RETURNS void
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
DECLARE
    now_ms bigint := (extract(epoch FROM clock_timestamp()) * 1000)::bigint;
    holder text;
BEGIN
    WITH RECURSIVE sub(nid) AS (
        SELECT p_nid
        UNION ALL
        SELECT n.nid FROM nodes n JOIN sub ON n.parent_nid = sub.nid WHERE p_below)
    SELECT n.reserved_by INTO holder FROM nodes n JOIN sub ON n.nid = sub.nid
    WHERE n.reserved_by IS NOT NULL AND n.reserved_by <> session_user
      AND (n.reserved_until_ms IS NULL OR n.reserved_until_ms > now_ms)
    LIMIT 1;
    IF holder IS NOT NULL THEN
        RAISE EXCEPTION 'zel: cannot % node %: it is reserved by "%"', p_action, p_nid, holder
            USING ERRCODE = 'insufficient_privilege';
    END IF;
END
$f$;

CREATE FUNCTION zel_is_container(p_mime text) RETURNS boolean
    LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, public, pg_temp
    AS $f$ SELECT lower(p_mime) IN ('project', 'bin', 'folder', 'catalog', 'workspace', 'playbackdevices') $f$;

-- Part rows as JSON arrays, in the shapes the change functions take.
CREATE FUNCTION zel_properties_of(p_nid bigint) RETURNS jsonb
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
SELECT coalesce(jsonb_agg(jsonb_build_array(key, value, custom_values) ORDER BY position), '[]'::jsonb)
FROM node_properties WHERE nid = p_nid
$f$;

CREATE FUNCTION zel_permissions_of(p_nid bigint) RETURNS jsonb
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
SELECT coalesce(jsonb_agg(jsonb_build_array(principal, bits) ORDER BY principal), '[]'::jsonb)
FROM node_permissions WHERE nid = p_nid
$f$;

CREATE FUNCTION zel_markers_of(p_nid bigint, p_kind smallint) RETURNS jsonb
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
SELECT coalesce(jsonb_agg(jsonb_build_array(m.marker_id,
           (SELECT coalesce(jsonb_agg(jsonb_build_array(p.key, p.value) ORDER BY p.position), '[]'::jsonb)
            FROM marker_properties p
            WHERE p.nid = m.nid AND p.kind = m.kind AND p.marker_position = m.position))
       ORDER BY m.position), '[]'::jsonb)
FROM node_markers m WHERE m.nid = p_nid AND m.kind = p_kind
$f$;

CREATE FUNCTION zel_dependencies_of(p_nid bigint) RETURNS jsonb
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
SELECT coalesce(jsonb_agg(jsonb_build_array(moniker, usage, type) ORDER BY position), '[]'::jsonb)
FROM node_dependencies WHERE nid = p_nid
$f$;

CREATE FUNCTION zel_media_of(p_nid bigint) RETURNS jsonb
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
SELECT coalesce(jsonb_agg(jsonb_build_array(path, resolution) ORDER BY position), '[]'::jsonb)
FROM node_media WHERE nid = p_nid
$f$;

-- Writes the parts given (a NULL part is left as it is). Each part is a JSON
-- array in the shape of the zel_*_of functions above.
CREATE FUNCTION zel_store_parts(p_nid bigint, p_properties jsonb, p_permissions jsonb, p_locators jsonb,
                                p_restrictions jsonb, p_dependencies jsonb, p_media jsonb) RETURNS void
    LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, public, pg_temp
    AS $f$
DECLARE
    marker_kind smallint;
    markers jsonb;
BEGIN
    IF p_properties IS NOT NULL THEN
        DELETE FROM node_properties WHERE nid = p_nid;
        INSERT INTO node_properties (nid, position, key, value, custom_values)
            SELECT p_nid, e.i - 1, e.v ->> 0, e.v ->> 1, coalesce(e.v ->> 2, '')
            FROM jsonb_array_elements(p_properties) WITH ORDINALITY AS e(v, i);
    END IF;
    IF p_permissions IS NOT NULL THEN
        DELETE FROM node_permissions WHERE nid = p_nid;
        INSERT INTO node_permissions (nid, principal, bits)
            SELECT p_nid, e.v ->> 0, (e.v ->> 1)::bigint FROM jsonb_array_elements(p_permissions) AS e(v);
    END IF;
    FOR marker_kind, markers IN VALUES (0::smallint, p_locators), (1::smallint, p_restrictions) LOOP
        IF markers IS NOT NULL THEN
            DELETE FROM node_markers m WHERE m.nid = p_nid AND m.kind = marker_kind;
            INSERT INTO node_markers (nid, kind, position, marker_id)
                SELECT p_nid, marker_kind, e.i - 1, e.v ->> 0 FROM jsonb_array_elements(markers) WITH ORDINALITY AS e(v, i);
            INSERT INTO marker_properties (nid, kind, marker_position, position, key, value)
                SELECT p_nid, marker_kind, e.i - 1, q.j - 1, q.p ->> 0, q.p ->> 1
                FROM jsonb_array_elements(markers) WITH ORDINALITY AS e(v, i),
                     jsonb_array_elements(e.v -> 1) WITH ORDINALITY AS q(p, j);
        END IF;
    END LOOP;
    IF p_dependencies IS NOT NULL THEN
        DELETE FROM node_dependencies WHERE nid = p_nid;
        INSERT INTO node_dependencies (nid, position, moniker, usage, type)
            SELECT p_nid, e.i - 1, e.v ->> 0, e.v ->> 1, (e.v ->> 2)::bigint
            FROM jsonb_array_elements(p_dependencies) WITH ORDINALITY AS e(v, i);
    END IF;
    IF p_media IS NOT NULL THEN
        DELETE FROM node_media WHERE nid = p_nid;
        INSERT INTO node_media (nid, position, path, resolution)
            SELECT p_nid, e.i - 1, e.v ->> 0, e.v ->> 1 FROM jsonb_array_elements(p_media) WITH ORDINALITY AS e(v, i);
    END IF;
END
$f$;

-- A fresh node ID: "N" and at least six digits, as the other stores make them.
CREATE FUNCTION zel_next_node_serial() RETURNS bigint
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$ UPDATE counters SET value = value + 1 WHERE name = 'node_id' RETURNING value $f$;

-- True when the node was inserted by the caller's own transaction: a row
-- the caller sees whose inserting transaction is still in progress can only
-- be its own. (Copying a subtree fills the copies it has just made.)
CREATE FUNCTION zel_is_fresh(p_nid bigint) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
SELECT coalesce((SELECT pg_xact_status((((pg_current_xact_id()::text::bigint >> 32) << 32)
                                        | n.xmin::text::bigint)::text::xid8) = 'in progress'
                 FROM nodes n WHERE n.nid = p_nid), false)
$f$;

-- A new node under p_parent with its parts (after the parent's last child
-- when p_position is NULL). The caller needs the right to add
-- files or folders (by the node's type) to the parent, which nobody else may
-- hold reserved; permission entries on the new node may not grant any right
-- the caller lacks at the parent (for a node inserted into one this
-- transaction made, at the first one above that it did not make).
CREATE FUNCTION zel_insert_node(p_id text, p_moniker text, p_parent bigint, p_position bigint, p_name text,
                                p_mime text, p_master text, p_mob_id text, p_user_placed boolean,
                                p_created_ms bigint, p_modified_ms bigint, p_properties jsonb, p_permissions jsonb,
                                p_locators jsonb, p_restrictions jsonb, p_dependencies jsonb, p_media jsonb)
    RETURNS bigint
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
DECLARE
    parent_bits bigint;
    above bigint;
    new_nid bigint;
BEGIN
    IF p_parent IS NULL OR NOT EXISTS (SELECT 1 FROM nodes WHERE nid = p_parent) THEN
        RAISE EXCEPTION 'zel: no parent node %', p_parent USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF NOT zel_is_container((SELECT mime_type FROM nodes WHERE nid = p_parent)) THEN
        RAISE EXCEPTION 'zel: node % is not a folder', p_parent USING ERRCODE = 'insufficient_privilege';
    END IF;
    -- Into a node made by this transaction (a copy being filled), the right
    -- that made it suffices; grants are measured where the work began.
    above := p_parent;
    WHILE zel_is_fresh(above) LOOP
        above := (SELECT parent_nid FROM nodes WHERE nid = above);
    END LOOP;
    IF above = p_parent THEN
        PERFORM zel_require(p_parent, CASE WHEN zel_is_container(p_mime) THEN 16384 ELSE 8192 END, 'add to');
        PERFORM zel_require_unreserved(p_parent, false, 'add to');
    END IF;
    parent_bits := zel_bits(above);
    IF EXISTS (SELECT 1 FROM jsonb_array_elements(coalesce(p_permissions, '[]'::jsonb)) AS e(v)
               WHERE ((e.v ->> 1)::bigint & ~parent_bits) <> 0) THEN
        RAISE EXCEPTION 'zel: user "%" may not grant rights it does not hold at node %', session_user, p_parent
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    INSERT INTO nodes (id, moniker, parent_nid, position, name, mime_type, master_moniker, mob_id, user_placed,
                       created_ms, modified_ms)
        VALUES (p_id, p_moniker, p_parent,
                coalesce(p_position, (SELECT coalesce(max(position), -1) + 1 FROM nodes WHERE parent_nid = p_parent)), p_name, p_mime, p_master, p_mob_id, p_user_placed,
                p_created_ms, p_modified_ms)
        RETURNING nid INTO new_nid;
    PERFORM zel_store_parts(new_nid, p_properties, p_permissions, p_locators, p_restrictions, p_dependencies,
                            p_media);
    RETURN new_nid;
END
$f$;

-- Changes a node's row; each change is checked against the right it needs:
-- a move needs the right to delete the node and to add it to the new parent
-- (neither held reserved by someone else, nor below the node itself); a
-- rename or another attribute the right to write attributes (media changes
-- the right to write new versions); taking a reservation the right to
-- reserve, for the caller only; releasing someone else's active one the
-- right to override reservations.
CREATE FUNCTION zel_update_node(p_nid bigint, p_parent bigint, p_position bigint, p_name text, p_mime text,
                                p_master text, p_mob_id text, p_user_placed boolean, p_modified_ms bigint,
                                p_reserved_by text, p_reserved_since_ms bigint, p_reserved_until_ms bigint)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
DECLARE
    old nodes%ROWTYPE;
    now_ms bigint := (extract(epoch FROM clock_timestamp()) * 1000)::bigint;
    old_active boolean;
    changed boolean := false;
BEGIN
    SELECT * INTO old FROM nodes WHERE nid = p_nid FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'zel: no node %', p_nid USING ERRCODE = 'insufficient_privilege';
    END IF;
    -- No parent given: the node stays where it is. A new parent and no
    -- position: after the parent's last child (counting those the caller
    -- cannot see).
    IF p_parent IS NULL THEN
        p_parent := old.parent_nid;
        p_position := coalesce(p_position, old.position);
    ELSIF p_position IS NULL THEN
        p_position := (SELECT coalesce(max(position), -1) + 1 FROM nodes WHERE parent_nid = p_parent);
    END IF;
    PERFORM zel_require(p_nid, 2048, 'read');
    IF p_parent IS DISTINCT FROM old.parent_nid THEN
        IF old.parent_nid IS NULL OR p_parent IS NULL THEN
            RAISE EXCEPTION 'zel: the root cannot be moved' USING ERRCODE = 'insufficient_privilege';
        END IF;
        IF zel_is_self_or_ancestor(p_nid, p_parent) THEN
            RAISE EXCEPTION 'zel: node % cannot be moved below itself', p_nid USING ERRCODE = 'insufficient_privilege';
        END IF;
        IF NOT zel_is_container((SELECT mime_type FROM nodes WHERE nid = p_parent)) THEN
            RAISE EXCEPTION 'zel: node % is not a folder', p_parent USING ERRCODE = 'insufficient_privilege';
        END IF;
        PERFORM zel_require(p_nid, 1048576, 'move');
        PERFORM zel_require(p_parent, CASE WHEN zel_is_container(old.mime_type) THEN 16384 ELSE 8192 END,
                            'move nodes into');
        PERFORM zel_require_unreserved(p_nid, true, 'move');
        PERFORM zel_require_unreserved(p_parent, false, 'move into');
        changed := true;
    ELSIF p_position IS DISTINCT FROM old.position THEN
        PERFORM zel_require(p_nid, 32768, 'reorder');
        changed := true;
    END IF;
    IF p_name IS DISTINCT FROM old.name OR p_master IS DISTINCT FROM old.master_moniker
       OR p_user_placed IS DISTINCT FROM old.user_placed THEN
        PERFORM zel_require(p_nid, 32768, 'change the attributes of');
        changed := true;
    END IF;
    IF p_mime IS DISTINCT FROM old.mime_type OR p_mob_id IS DISTINCT FROM old.mob_id THEN
        PERFORM zel_require(p_nid, 131072, 'update the media of');
        changed := true;
    END IF;
    IF changed OR p_modified_ms IS DISTINCT FROM old.modified_ms THEN
        IF NOT changed AND (zel_bits(p_nid) & (32768 | 65536 | 131072 | 67108864 | 134217728 | 268435456
                                               | 536870912)) = 0 THEN
            RAISE EXCEPTION 'zel: user "%" may not change node %', session_user, p_nid
                USING ERRCODE = 'insufficient_privilege';
        END IF;
        PERFORM zel_require_unreserved(p_nid, false, 'change');
    END IF;
    IF p_reserved_by IS DISTINCT FROM old.reserved_by OR p_reserved_since_ms IS DISTINCT FROM old.reserved_since_ms
       OR p_reserved_until_ms IS DISTINCT FROM old.reserved_until_ms THEN
        old_active := old.reserved_by IS NOT NULL
                      AND (old.reserved_until_ms IS NULL OR old.reserved_until_ms > now_ms);
        IF p_reserved_by IS NOT NULL THEN
            IF p_reserved_by <> session_user THEN
                RAISE EXCEPTION 'zel: user "%" may not reserve for "%"', session_user, p_reserved_by
                    USING ERRCODE = 'insufficient_privilege';
            END IF;
            PERFORM zel_require(p_nid, 8388608, 'reserve');
            PERFORM zel_require_unreserved(p_nid, false, 'reserve');
        ELSIF old_active AND old.reserved_by <> session_user THEN
            PERFORM zel_require(p_nid, 16777216, 'release the reservation of another user on');
        END IF;
    END IF;
    UPDATE nodes SET parent_nid = p_parent, position = p_position, name = p_name, mime_type = p_mime,
                     master_moniker = p_master, mob_id = p_mob_id, user_placed = p_user_placed,
                     modified_ms = p_modified_ms, reserved_by = p_reserved_by,
                     reserved_since_ms = p_reserved_since_ms, reserved_until_ms = p_reserved_until_ms
        WHERE nid = p_nid;
END
$f$;

-- Replaces parts of a node (a NULL part is left as it is). A part given
-- unchanged needs nothing; a changed one needs: properties, the right to
-- write attributes (or, for added keys only, user attributes); permission
-- entries, admin rights; frame locators or restrictions, the right to create
-- (added) or modify (removed or changed) them; dependencies, the right to
-- write attributes; media, the right to write new versions. Nobody else may
-- hold the node reserved.
CREATE FUNCTION zel_write_parts(p_nid bigint, p_properties jsonb, p_permissions jsonb, p_locators jsonb,
                                p_restrictions jsonb, p_dependencies jsonb, p_media jsonb)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
DECLARE
    old jsonb;
    marker_kind smallint;
    markers jsonb;
    create_bit bigint;
    modify_bit bigint;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM nodes WHERE nid = p_nid) THEN
        RAISE EXCEPTION 'zel: no node %', p_nid USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM zel_require(p_nid, 2048, 'read');
    IF p_properties IS NOT NULL THEN
        old := zel_properties_of(p_nid);
        IF old = p_properties THEN
            p_properties := NULL;
        ELSIF (zel_bits(p_nid) & 32768) = 0 THEN
            -- Without the right to write attributes: only new keys, every old
            -- property kept as it was, with the right to write user attributes.
            IF NOT (p_properties @> old)
               OR EXISTS (SELECT 1 FROM jsonb_array_elements(p_properties) AS e(v)
                          WHERE NOT old @> jsonb_build_array(e.v)
                            AND EXISTS (SELECT 1 FROM jsonb_array_elements(old) AS o(v)
                                        WHERE o.v ->> 0 = e.v ->> 0)) THEN
                PERFORM zel_require(p_nid, 32768, 'change the properties of');
            END IF;
            PERFORM zel_require(p_nid, 65536, 'add properties to');
        END IF;
    END IF;
    IF p_permissions IS NOT NULL THEN
        IF zel_permissions_of(p_nid) = (SELECT coalesce(jsonb_agg(v ORDER BY v ->> 0), '[]'::jsonb)
                                        FROM jsonb_array_elements(p_permissions) AS e(v)) THEN
            p_permissions := NULL;
        ELSIF NOT zel_is_admin() THEN
            RAISE EXCEPTION 'zel: user "%" may not change the permissions of node %', session_user, p_nid
                USING ERRCODE = 'insufficient_privilege';
        END IF;
    END IF;
    FOR marker_kind, markers, create_bit, modify_bit IN
        VALUES (0::smallint, p_locators, 67108864::bigint, 134217728::bigint),
               (1::smallint, p_restrictions, 268435456::bigint, 536870912::bigint) LOOP
        IF markers IS NOT NULL THEN
            old := zel_markers_of(p_nid, marker_kind);
            IF old <> markers THEN
                -- Kept markers keep their place at the front; anything else
                -- (removed, changed or reordered) is a modification.
                IF EXISTS (SELECT 1 FROM jsonb_array_elements(old) WITH ORDINALITY AS o(v, i)
                           WHERE markers -> (o.i::int - 1) IS DISTINCT FROM o.v) THEN
                    PERFORM zel_require(p_nid, modify_bit, 'modify the frame markers of');
                END IF;
                IF jsonb_array_length(markers) > jsonb_array_length(old) THEN
                    PERFORM zel_require(p_nid, create_bit, 'add frame markers to');
                END IF;
            END IF;
        END IF;
    END LOOP;
    IF p_dependencies IS NOT NULL AND zel_dependencies_of(p_nid) <> p_dependencies THEN
        PERFORM zel_require(p_nid, 32768, 'change the dependencies of');
    END IF;
    IF p_media IS NOT NULL AND zel_media_of(p_nid) <> p_media THEN
        PERFORM zel_require(p_nid, 131072, 'update the media of');
    END IF;
    IF p_properties IS NOT NULL OR p_permissions IS NOT NULL OR p_locators IS NOT NULL
       OR p_restrictions IS NOT NULL OR p_dependencies IS NOT NULL OR p_media IS NOT NULL THEN
        PERFORM zel_require_unreserved(p_nid, false, 'change');
    END IF;
    PERFORM zel_store_parts(p_nid, p_properties, p_permissions, p_locators, p_restrictions, p_dependencies, p_media);
END
$f$;

-- Removes a node and everything below it: the right to delete it, no active
-- reservation of someone else on it or below it; never the root. Answers the
-- number of records removed.
CREATE FUNCTION zel_remove_subtree(p_nid bigint) RETURNS integer
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
DECLARE
    removed integer;
BEGIN
    IF (SELECT parent_nid FROM nodes WHERE nid = p_nid) IS NULL THEN
        RAISE EXCEPTION 'zel: node % cannot be deleted', p_nid USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM zel_require(p_nid, 2048 | 1048576, 'delete');
    PERFORM zel_require_unreserved(p_nid, true, 'delete');
    WITH RECURSIVE sub(nid) AS (
        SELECT p_nid UNION ALL SELECT n.nid FROM nodes n JOIN sub ON n.parent_nid = sub.nid)
    SELECT count(*) INTO removed FROM sub;
    DELETE FROM nodes WHERE nid = p_nid;
    RETURN removed;
END
$f$;

-- A new property key, made while adding a property to a node: the right to
-- create columns and to write user attributes there.
CREATE FUNCTION zel_insert_key(p_nid bigint, p_key text, p_position bigint, p_display_name text,
                               p_internal_name text, p_modifiable boolean, p_available boolean, p_type bigint,
                               p_text_searchable boolean, p_has_custom_values boolean) RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
BEGIN
    PERFORM zel_require(p_nid, 256 | 65536, 'create property keys on');
    INSERT INTO property_keys (key, position, display_name, internal_name, modifiable, available, type,
                               text_searchable, has_custom_values)
        VALUES (p_key, p_position, p_display_name, p_internal_name, p_modifiable, p_available, p_type,
                p_text_searchable, p_has_custom_values);
END
$f$;

-- Settings: pairs are a JSON array of [key, value] in order. A user's own
-- settings are the caller's; naming another user is refused.
CREATE FUNCTION zel_set_user_settings(p_user text, p_type smallint, p_pairs jsonb) RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
BEGIN
    IF p_user IS DISTINCT FROM session_user THEN
        RAISE EXCEPTION 'zel: user "%" may not change the settings of "%"', session_user, p_user
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    DELETE FROM user_settings WHERE user_name = session_user AND settings_type = p_type;
    INSERT INTO user_settings (user_name, settings_type, position, key, value)
        SELECT session_user, p_type, e.i - 1, e.v ->> 0, e.v ->> 1
        FROM jsonb_array_elements(p_pairs) WITH ORDINALITY AS e(v, i);
END
$f$;

CREATE FUNCTION zel_set_application_settings(p_application text, p_pairs jsonb) RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
BEGIN
    DELETE FROM application_settings WHERE application = p_application;
    INSERT INTO application_settings (application, position, key, value)
        SELECT p_application, e.i - 1, e.v ->> 0, e.v ->> 1
        FROM jsonb_array_elements(p_pairs) WITH ORDINALITY AS e(v, i);
END
$f$;

CREATE FUNCTION zel_set_document(p_name text, p_content text) RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
BEGIN
    DELETE FROM documents WHERE name = p_name;
    INSERT INTO documents (name, content) VALUES (p_name, p_content);
END
$f$;

-- Appends the changes of the caller's transaction to the journal and wakes
-- the listeners (the notification carries only the newest number; listeners
-- read the entries through the journal's policy). An entry must name a node
-- the caller may read (the parent, for a removal). Entries are a JSON array
-- of [kind, parent moniker, child moniker].
CREATE FUNCTION zel_append_journal(p_entries jsonb, p_origin text, p_committed_ms bigint, p_channel text)
    RETURNS bigint
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
    AS $f$
DECLARE
    last_seq bigint;
BEGIN
    IF EXISTS (SELECT 1 FROM jsonb_array_elements(p_entries) AS e(v)
               WHERE NOT (zel_can_read_moniker(e.v ->> 1) OR zel_can_read_moniker(e.v ->> 2))) THEN
        RAISE EXCEPTION 'zel: user "%" may not report changes of nodes it cannot read', session_user
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM pg_advisory_xact_lock(34451462936481356);
    WITH added AS (
        INSERT INTO change_journal (kind, parent_moniker, child_moniker, origin, committed_ms)
            SELECT (e.v ->> 0)::smallint, e.v ->> 1, e.v ->> 2, p_origin, p_committed_ms
            FROM jsonb_array_elements(p_entries) WITH ORDINALITY AS e(v, i) ORDER BY e.i
            RETURNING seq)
    SELECT max(seq) INTO last_seq FROM added;
    IF last_seq IS NOT NULL THEN
        PERFORM pg_notify(p_channel, last_seq::text);
    END IF;
    RETURN coalesce(last_seq, 0);
END
$f$;

-- True when p_member is granted p_role itself (not through being a superuser).
CREATE FUNCTION zel_is_member(p_member text, p_role text) RETURNS boolean
    LANGUAGE sql STABLE SET search_path = pg_catalog, public, pg_temp
    AS $f$
SELECT EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.roleid JOIN pg_roles u ON u.oid = m.member
               WHERE r.rolname = p_role AND u.rolname = p_member)
$f$;

-- Administration, for the owner only (no grant below): admits a zel user as
-- a login role of the server and member of the user role. A role that
-- exists keeps its password; a new one gets p_verifier (a SCRAM verifier made
-- by the client, so the clear password never reaches the server's logs). With
-- no verifier (a tree file that holds only a hash) no role is made: the
-- administrator makes it (zel-store user add).
CREATE FUNCTION zel_admit_user(p_name text, p_verifier text) RETURNS void
    LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, public, pg_temp
    AS $f$
DECLARE
    user_role text := (SELECT value FROM zel_meta WHERE key = 'user_role');
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_name) THEN
        IF p_verifier IS NULL THEN
            RETURN; -- no password to make its role with: the administrator makes it
        END IF;
        BEGIN
            EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', p_name, p_verifier);
        EXCEPTION WHEN duplicate_object OR unique_violation THEN
            NULL; -- made by another session meanwhile
        END;
    END IF;
    IF NOT zel_is_member(p_name, user_role) THEN
        EXECUTE format('GRANT %I TO %I', user_role, p_name);
    END IF;
END
$f$;

-- Takes a user's membership of the user role (the login role stays: it may
-- belong to other stores of the server).
CREATE FUNCTION zel_dismiss_user(p_name text) RETURNS void
    LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, public, pg_temp
    AS $f$
DECLARE
    user_role text := (SELECT value FROM zel_meta WHERE key = 'user_role');
BEGIN
    IF zel_is_member(p_name, user_role) THEN
        EXECUTE format('REVOKE %I FROM %I', user_role, p_name);
    END IF;
END
$f$;

-- What the user role may do: read through the policies, change through the
-- functions. PUBLIC (every role of the cluster) gets nothing.
-- Users are server roles: no password of ours is kept.
UPDATE users SET password = '';
REVOKE CREATE ON SCHEMA public FROM PUBLIC;
REVOKE ALL ON ALL TABLES IN SCHEMA public FROM PUBLIC;
REVOKE ALL ON ALL FUNCTIONS IN SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO :user_role;
GRANT SELECT ON zel_meta, nodes, node_properties, node_permissions, node_markers, marker_properties,
    node_dependencies, node_media, property_keys, resolutions, application_settings, user_settings,
    workgroup_settings, documents, linked_projects, counters, change_journal TO :user_role;
GRANT SELECT ON users TO :user_role;
GRANT EXECUTE ON FUNCTION zel_bits(bigint), zel_can_read(bigint), zel_visible(bigint),
    zel_can_read_moniker(text), zel_next_node_serial(),
    zel_insert_node(text, text, bigint, bigint, text, text, text, text, boolean, bigint, bigint, jsonb, jsonb, jsonb,
                    jsonb, jsonb, jsonb),
    zel_update_node(bigint, bigint, bigint, text, text, text, text, boolean, bigint, text, bigint, bigint),
    zel_write_parts(bigint, jsonb, jsonb, jsonb, jsonb, jsonb, jsonb), zel_remove_subtree(bigint),
    zel_insert_key(bigint, text, bigint, text, text, boolean, boolean, bigint, boolean, boolean),
    zel_set_user_settings(text, smallint, jsonb), zel_set_application_settings(text, jsonb),
    zel_set_document(text, text), zel_append_journal(jsonb, text, bigint, text) TO :user_role;

ALTER TABLE nodes ENABLE ROW LEVEL SECURITY;
CREATE POLICY nodes_visible ON nodes FOR SELECT TO :user_role USING (zel_visible(nid));
ALTER TABLE node_permissions ENABLE ROW LEVEL SECURITY;
CREATE POLICY node_permissions_visible ON node_permissions FOR SELECT TO :user_role USING (zel_visible(nid));
ALTER TABLE node_properties ENABLE ROW LEVEL SECURITY;
CREATE POLICY node_properties_readable ON node_properties FOR SELECT TO :user_role USING (zel_can_read(nid));
ALTER TABLE node_markers ENABLE ROW LEVEL SECURITY;
CREATE POLICY node_markers_readable ON node_markers FOR SELECT TO :user_role USING (zel_can_read(nid));
ALTER TABLE marker_properties ENABLE ROW LEVEL SECURITY;
CREATE POLICY marker_properties_readable ON marker_properties FOR SELECT TO :user_role USING (zel_can_read(nid));
ALTER TABLE node_dependencies ENABLE ROW LEVEL SECURITY;
CREATE POLICY node_dependencies_readable ON node_dependencies FOR SELECT TO :user_role USING (zel_can_read(nid));
ALTER TABLE node_media ENABLE ROW LEVEL SECURITY;
CREATE POLICY node_media_readable ON node_media FOR SELECT TO :user_role USING (zel_can_read(nid));
ALTER TABLE user_settings ENABLE ROW LEVEL SECURITY;
CREATE POLICY user_settings_own ON user_settings FOR SELECT TO :user_role USING (user_name = session_user);
ALTER TABLE change_journal ENABLE ROW LEVEL SECURITY;
CREATE POLICY change_journal_readable ON change_journal FOR SELECT TO :user_role
    USING (zel_can_read_moniker(parent_moniker) OR zel_can_read_moniker(child_moniker));
