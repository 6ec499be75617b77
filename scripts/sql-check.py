#!/usr/bin/env python3
"""Finds SQL statements that may be built from data (scripts/sql-check.sh).

The C++ sources are read statement by statement (text up to ";", "{" or "}"
outside string literals and comments), so that a statement split over lines
is one unit. A string literal holds SQL when its text (adjacent literals
joined) starts with a statement's keyword, in capitals (SELECT, INSERT, ...,
or a clause: WHERE, AND, VALUES, FROM) or in small letters followed by what
makes it a statement ("select ... from", "insert into", "update ... set",
"delete from"). Refused:

- a SQL literal with a placeholder of QString::arg (%1 ... %99): its value
  is put in later with .arg, wherever that happens;
- a statement with a SQL literal that also joins text: .arg(, +, +=, the
  QStringBuilder operator %, .append(, .prepend(, .insert(, asprintf or
  sprintf, outside the literals;
- a statement that joins text (as above) to a variable that an earlier
  statement of the file set from a SQL literal.

Values are bound instead (QSqlQuery::addBindValue, PQexecParams). A statement
whose inserted part is a constant of the program says so with the comment
"sql: constant, <why>", one whose inserted part went through the server's own
escaping says "sql: escaped"; the comment stands on one of the statement's
lines or on the line above its first.
"""
import os
import re
import sys

UPPER = r"(SELECT|INSERT|UPDATE|DELETE|CREATE|ALTER|DROP|GRANT|REVOKE|NOTIFY|LISTEN|UNLISTEN|SAVEPOINT|ROLLBACK|RELEASE|BEGIN|COMMIT|PRAGMA|SET|WITH|WHERE|AND|VALUES|FROM|ORDER BY|GROUP BY|LIMIT|JOIN|ON CONFLICT|RETURNING|EXECUTE|TRUNCATE|VACUUM|ANALYZE|EXPLAIN|COPY|DECLARE|FETCH|PREPARE)\b"
LOWER = r"(select\b.*\bfrom\b|insert\s+into\b|update\s+\w+\s+set\b|delete\s+from\b|create\s+(table|index|unique|function|role|schema)\b|drop\s+(table|index|function|role|schema)\b|alter\s+(table|role)\b|grant\s+\w+|revoke\s+\w+)"
SQL_START = re.compile(r"^\s*(" + UPPER + "|" + LOWER + ")", re.S)
PLACEHOLDER = re.compile(r"%[1-9][0-9]?")
MARK = re.compile(r"sql:\s*(constant|escaped)")


def statements(text):
    """Yields (first line, last line, code without literals, [literal texts])."""
    i, n = 0, len(text)
    line = 1
    start_line = None
    code = []
    literals = []
    pending = None  # the literal being joined with adjacent ones
    depth = 0  # open parentheses and brackets

    def flush_literal():
        nonlocal pending
        if pending is not None:
            code.append('"#%d"' % len(literals))
            literals.append(pending)
            pending = None

    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            code.append(" ")
            i += 1
            continue
        if c.isspace():
            code.append(" ")
            i += 1
            continue
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
            continue
        if start_line is None:
            start_line = line
        raw = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 20])
        if raw:
            close = ")" + raw.group(1) + '"'
            body_start = i + raw.end()
            end = text.find(close, body_start)
            end = n if end < 0 else end
            body = text[body_start:end]
            pending = (pending or "") + body
            line += body.count("\n")
            i = end + len(close)
            continue
        prefix = re.match(r'(?:u8|u|U|L)?"', text[i:i + 3])
        if prefix and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            j = i + prefix.end()
            body = []
            while j < n and text[j] != '"':
                if text[j] == "\\" and j + 1 < n:
                    body.append(text[j:j + 2])
                    j += 2
                    continue
                if text[j] == "\n":
                    line += 1
                body.append(text[j])
                j += 1
            pending = (pending or "") + "".join(body)
            i = j + 1
            continue
        flush_literal()
        if c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            code.append("c")
            i = j + 1
            continue
        if c in "([":
            depth += 1
        elif c in ")]":
            depth = max(depth - 1, 0)
        # Braces end a statement outside parentheses only: an initializer
        # list of bound values is part of its call.
        if c == ";" or (c in "{}" and depth == 0):
            yield start_line or line, line, "".join(code), literals
            start_line, code, literals = None, [], []
            i += 1
            continue
        if c == "#" and "".join(code).strip() == "":
            end = text.find("\n", i)
            i = n if end < 0 else end
            start_line = None
            continue
        code.append(c)
        i += 1
    flush_literal()
    if code or literals:
        yield start_line or line, line, "".join(code), literals


# Text joined to a SQL literal ("S"): .arg, append, prepend or insert on it,
# "+" or "%" (QStringBuilder) right after it (after its macro's closing
# parenthesis) or right before it (before its macro), or a printf of it.
JOINED_SQL = re.compile(
    r'"S"\s*\)?\s*(\.\s*(arg|append|prepend|insert)\s*\(|\+(?!\+)|%)'
    r'|(\+|%)\s*(\w+(::\w+)?\s*\(\s*)?"S"'
    r'|printf\s*\(\s*"S"')
DECLARED = re.compile(r"(\w+)\s*=\s*(\w+(::\w+)?\s*\(\s*)?\"S\"")


def joined_to(name, code):
    """True when the statement joins text to the variable name."""
    n = re.escape(name)
    return re.search(
        r"\b" + n + r"\s*(\+=|\.\s*(arg|append|prepend|insert)\s*\(|\+(?!\+)|%)"
        r"|(\+|%)\s*" + n + r"\b", code) is not None


def check(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    lines = text.split("\n")
    found = []
    sql_variables = set()
    for first, last, code, literals in statements(text):
        around = lines[max(first - 2, 0):last]
        marked = any(MARK.search(l) for l in around)
        is_sql = [SQL_START.search(l) is not None for l in literals]
        code = re.sub(r'"#(\d+)"', lambda m: '"S"' if is_sql[int(m.group(1))] else '""', code)
        # Variables set from SQL text: x = QStringLiteral("SELECT ...").
        for declared in DECLARED.finditer(code):
            sql_variables.add(declared.group(1))
        if marked:
            continue
        if any(sql and PLACEHOLDER.search(l) for sql, l in zip(is_sql, literals)):
            found.append((first, "a placeholder of QString::arg in SQL text"))
        elif JOINED_SQL.search(code):
            found.append((first, "SQL text joined with other text"))
        else:
            for name in sorted(sql_variables):
                if joined_to(name, code):
                    found.append((first, "text joined to the SQL text of \"%s\"" % name))
                    break
    return [(path, number, why, lines[number - 1].strip()) for number, why in found]


# Statements the check must refuse, and statements it must let pass; run
# before every check, so that a change to the patterns that lets a form of
# built SQL through fails here.
REFUSED = [
    'exec(QStringLiteral("SELECT * FROM nodes WHERE name = \'%1\'").arg(name));',
    'exec(QStringLiteral("SELECT * FROM nodes WHERE name = \'%1\'")\n     .arg(name));',
    'exec(QStringLiteral("SELECT * FROM nodes "\n                 "WHERE name = \'%1\'").arg(name));',
    'exec(QStringLiteral(\n    "DELETE FROM nodes WHERE name = \'%1\'").arg(name));',
    'exec("SELECT * FROM nodes WHERE name = \'" + name + "\'");',
    'exec(QStringLiteral("SELECT * FROM nodes WHERE id = ") + QString::number(id));',
    'exec(name + QStringLiteral(" AND x = 1"));',
    'exec(QStringLiteral("UPDATE nodes SET name = \'") % name % QLatin1String("\'"));',
    'exec(QString("select * from nodes where name = \'%1\'").arg(name));',
    'exec(QStringLiteral("  INSERT INTO t VALUES (\'%1\')").arg(name));',
    'exec(QLatin1String("SELECT \\"key\\" FROM nodes WHERE name = \'%1\'").arg(name));',
    'exec(QString::asprintf("SELECT * FROM nodes WHERE name = \'%s\'", name));',
    'std::string s = "SELECT * FROM nodes WHERE name = \'" + std::string(n) + "\'";',
    'QString sql = QStringLiteral("SELECT * FROM nodes WHERE name = \'");\nsql += name;',
    'QString sql = QStringLiteral("SELECT * FROM nodes WHERE name = \'");\nsql.append(name);',
    'const QString q = QStringLiteral("DELETE FROM %1");',
    'exec(QStringLiteral("SELECT x FROM t").append(name));',
    '// sql: the comment lacks the word that marks a constant\nexec(QStringLiteral("DROP TABLE %1").arg(name));',
]
PASSED = [
    'exec(QStringLiteral("SELECT * FROM nodes WHERE name = ?"), {name});',
    'exec(QStringLiteral("SELECT * FROM nodes WHERE id = ?"), {QVariant(id + 1)});',
    'exec(QStringLiteral("SELECT pg_sleep(?)"), {double(random() % 3) / 1000.0});',
    'throw StoreError(QStringLiteral("%1: the statement failed").arg(name));',
    'message = QStringLiteral("the connection was lost during COMMIT: ") + detail;',
    '// sql: constant, a table of the fixed list above.\nexec(QStringLiteral("DELETE FROM %1").arg(table));',
    'exec(QStringLiteral("DELETE FROM %1")  // sql: constant, a table of the list\n     .arg(table));',
    'const QString select = QStringLiteral("SELECT a FROM t WHERE b = ?");\nexec(select, {value + 1});',
]


def self_test():
    import tempfile
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for expected, cases in ((True, REFUSED), (False, PASSED)):
            for number, case in enumerate(cases):
                path = os.path.join(folder, "case%d_%d.cpp" % (expected, number))
                with open(path, "w", encoding="utf-8") as f:
                    f.write("void f()\n{\n" + case + "\n}\n")
                if bool(check(path)) != expected:
                    failures.append(("not refused: " if expected else "refused: ") + case)
    for failure in failures:
        print("sql-check self-test: " + failure, file=sys.stderr)
    return not failures


def main(argv):
    if not self_test():
        return 2
    roots = argv[1:] or ["."]
    problems = []
    for root in roots:
        for folder, subfolders, files in os.walk(root):
            subfolders[:] = sorted(d for d in subfolders if not d.startswith(".") and not d.startswith("build"))
            for name in sorted(files):
                if name.endswith((".cpp", ".h", ".cc", ".c", ".hpp")):
                    problems.extend(check(os.path.join(folder, name)))
    for path, number, why, text in problems:
        print("%s:%d: %s: %s" % (os.path.normpath(path), number, why, text))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
