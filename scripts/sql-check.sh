#!/usr/bin/env bash
# Fails when a SQL statement of the stores may be built from data: a string
# literal that holds SQL, followed by .arg( or joined with + to anything.
# Values are bound (QSqlQuery::addBindValue, PQexecParams) instead. A line
# whose inserted part is a constant of the program (a table name from a fixed
# list, a savepoint number) says so with the comment "sql: constant" (on the
# line or the one above) and the
# reason; one whose inserted part went through the server's own escaping
# (PQescapeIdentifier for a LISTEN channel) says "sql: escaped".
# Usage: scripts/sql-check.sh [DIR...]   (backends/stores by default)
set -euo pipefail
cd "$(dirname "$0")/.."

dirs=("$@")
[ ${#dirs[@]} -gt 0 ] || dirs=(backends/stores)
# A statement's text starts with its keyword; messages that merely name one
# ("the connection was lost during COMMIT") are not statements.
keywords='SELECT|INSERT|UPDATE|DELETE|CREATE|ALTER|DROP|GRANT|REVOKE|NOTIFY|LISTEN|UNLISTEN|SAVEPOINT|ROLLBACK|RELEASE|BEGIN|COMMIT|PRAGMA|SET|WITH| WHERE| AND| VALUES| FROM'
literal="\"($keywords)[^\"]*\""
pattern="($literal\)?\.arg\()|($literal\)? *\+)|(\+ *(QStringLiteral|QLatin1String)?\(?$literal)"
# The marker may stand on the line itself or on the comment line above it.
found="$(find "${dirs[@]}" -name '*.cpp' -o -name '*.h' | sort | xargs awk -v pattern="$pattern" '
  FNR == 1 { previous = "" }
  $0 ~ pattern && $0 !~ /sql: (constant|escaped)/ && previous !~ /sql: (constant|escaped)/ {
    print FILENAME ":" FNR ": " $0
  }
  { previous = $0 }')"
if [ -n "$found" ]; then
  echo "SQL built from values (bind them, or mark a program constant with \"// sql: constant, <why>\"):" >&2
  echo "$found" >&2
  exit 1
fi
echo "sql-check: every SQL statement in ${dirs[*]} binds its values"
