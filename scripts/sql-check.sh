#!/usr/bin/env bash
# Fails when a SQL statement may be built from data, anywhere in the sources
# (the stores, the tools, the examples, the tests, the benchmarks): a SQL
# literal with a QString::arg placeholder (%1), SQL text joined with other
# text (.arg, +, +=, %, append, printf), also when the join comes statements
# later through a variable, and statements split over lines alike. Values
# are bound (QSqlQuery::addBindValue, PQexecParams) instead. A statement whose
# inserted part is a constant of the program (a table name from a fixed list,
# a savepoint number) says so with the comment "sql: constant, <why>" (on one
# of its lines or the one above it); one whose inserted part went through the
# server's own escaping (PQescapeIdentifier for a LISTEN channel) says
# "sql: escaped". The scanner (scripts/sql-check.py) first checks itself on
# forms it must refuse and forms it must let pass.
# Usage: scripts/sql-check.sh [DIR...]   (the whole source tree by default)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -eq 0 ]; then
  set -- .
fi
if ! found="$(python3 scripts/sql-check.py "$@")"; then
  if [ -n "$found" ]; then
    echo "SQL built from values (bind them, or mark a program constant with \"// sql: constant, <why>\"):" >&2
    echo "$found" >&2
  fi
  exit 1
fi
echo "sql-check: every SQL statement in $* binds its values"
