#!/bin/sh
# Runs a command against a fresh database of the test cluster, dropped after.
#   with-scratch-database.sh NAME COMMAND [ARG...]
# Every argument "@URL@" (or containing it) is given the database's URL. The
# cluster is the one ZEL_TEST_POSTGRESQL_URL names (scripts/with-postgresql.sh
# sets it); without it the command is skipped with status 77, saying why.
set -u
name=$1
shift
if [ -z "${ZEL_TEST_POSTGRESQL_URL:-}" ]; then
  echo "skipped: no PostgreSQL server: ZEL_TEST_POSTGRESQL_URL is not set (run the tests under scripts/test.sh, which starts one)"
  exit 77
fi
admin=$ZEL_TEST_POSTGRESQL_URL
# postgresql://USER@HOST/DATABASE?PARAMS -> the same with DATABASE replaced.
url=$(printf '%s\n' "$admin" | sed 's|^\(postgresql://[^/]*/\)[^?]*|\1'"$name"'|')
psql "$admin" -q -v ON_ERROR_STOP=1 -c "DROP DATABASE IF EXISTS $name" -c "CREATE DATABASE $name" >/dev/null || {
  echo "with-scratch-database: cannot make the database $name" >&2
  exit 1
}
# The URL as a sed replacement (its "&" and "|" taken literally).
replacement=$(printf '%s' "$url" | sed 's/[&|\\]/\\&/g')
for arg in "$@"; do
  shift
  set -- "$@" "$(printf '%s' "$arg" | sed "s|@URL@|$replacement|g")"
done
"$@"
status=$?
psql "$admin" -q -c "DROP DATABASE IF EXISTS $name" >/dev/null 2>&1
exit $status
