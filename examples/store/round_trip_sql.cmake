# Tests zel-store end to end on a database store: a tree file imported into
# it and exported again gives the same bytes; info tells its kind, schema and
# counts; a second import is refused, --replace replaces.
#   STORE_TOOL  the zel-store program
#   WORK_DIR    a folder it may empty and use
#   STORE_URL   the store (sqlite:WORK_DIR/..., or a PostgreSQL URL)
#   KIND        sqlite or postgresql
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(problems "")

function(run status stdout_regex stderr_regex)
  execute_process(COMMAND "${STORE_TOOL}" ${ARGN}
    RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(last_stdout "${out}" PARENT_SCOPE)
  if(NOT "${got}" STREQUAL "${status}" OR NOT "${out}" MATCHES "${stdout_regex}" OR NOT "${err}" MATCHES "${stderr_regex}")
    set(problems "${problems}zel-store ${ARGN}: status ${got} (expected ${status})\n--- stdout:\n${out}--- stderr:\n${err}\n" PARENT_SCOPE)
  endif()
endfunction()

function(expect_same_file a b)
  file(READ "${a}" content_a HEX)
  file(READ "${b}" content_b HEX)
  if(NOT content_a STREQUAL content_b OR content_a STREQUAL "")
    set(problems "${problems}${b} differs from ${a}\n" PARENT_SCOPE)
  endif()
endfunction()

set(a "${WORK_DIR}/a.json")
set(b "${WORK_DIR}/b.json")
set(c "${WORK_DIR}/c.json")
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" url_regex "${STORE_URL}")

run(0 "^zel-store: exported memory: to [^\n]*a\\.json\n$" "^$" export memory: "${a}")
# --replace: a PostgreSQL database of an earlier run may hold a tree.
run(0 "^zel-store: imported [^\n]*a\\.json into ${url_regex}: ([0-9]+) nodes, 4 users, [0-9]+ keys, [0-9]+ settings\n$" "^$"
  import --replace "${a}" "${STORE_URL}")
string(REGEX MATCH ": ([0-9]+) nodes" imported "${last_stdout}")
set(nodes "${CMAKE_MATCH_1}")
run(0 "^zel-store: exported ${url_regex} to [^\n]*b\\.json\n$" "^$" export "${STORE_URL}" "${b}")
expect_same_file("${a}" "${b}")

run(0 "^store:    ${url_regex}\nkind:     ${KIND}\nserver:   Newsroom Asset Server \\(in memory\\)\nschema:   version [1-9][0-9]*\nnodes:    ${nodes}\nusers:    4\nkeys:     [0-9]+\nsettings: [0-9]+\n$"
  "^$" info "${STORE_URL}")

# A store that holds a tree is refused and left alone; --replace replaces it.
run(1 "^$" "^zel-store: ${url_regex} holds a tree already \\(${nodes} nodes\\); --replace replaces it\n$"
  import "${a}" "${STORE_URL}")
run(0 "imported" "^$" import --replace "${a}" "${STORE_URL}")
run(0 "exported" "^$" export "${STORE_URL}" "${c}")
expect_same_file("${a}" "${c}")

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
