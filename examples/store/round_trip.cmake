# Tests zel-store end to end: a tree file imported into a store and exported
# again gives the same bytes; info tells the store's kind, schema and counts;
# a second import is refused and leaves the store alone, --replace replaces;
# refusals say why and write nothing.
#   STORE_TOOL  the zel-store program
#   WORK_DIR    a folder it may empty and use
#   KIND        memory (a tree file, memory:WORK_DIR/b.json; the default),
#               sqlite or postgresql
#   STORE_URL   the database store for sqlite and postgresql
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(problems "")
if(NOT KIND)
  set(KIND memory)
endif()

# Runs zel-store with the arguments after the expected status and output
# patterns; records a problem when the status or an output does not match.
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

# The same but for the users' passwords, which a PostgreSQL store does not
# keep (its users are the server's login roles).
function(expect_same_but_passwords a b)
  file(READ "${a}" content_a)
  file(READ "${b}" content_b)
  string(REGEX REPLACE ",\n *\"password(Hash)?\": \"[^\"]*\"" "" stripped_a "${content_a}")
  if(NOT stripped_a STREQUAL content_b OR content_a STREQUAL "")
    set(problems "${problems}${b} differs from ${a} (passwords aside)\n" PARENT_SCOPE)
  endif()
endfunction()

set(a "${WORK_DIR}/a.json")
set(b "${WORK_DIR}/b.json")
set(c "${WORK_DIR}/c.json")
if(KIND STREQUAL "memory")
  set(STORE_URL "memory:${b}")
  set(schema "none [^\n]*")
  set(server "[^\n]+")
  set(replace "")
else()
  set(schema "version [1-9][0-9]*")
  set(server "Newsroom Asset Server \\(in memory\\)")
  # A PostgreSQL database of an earlier run may hold a tree.
  set(replace "--replace")
endif()
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" url_regex "${STORE_URL}")

run(0 "^zel-store: exported memory: to [^\n]*a\\.json\n$" "^$" export memory: "${a}")
run(0 "^zel-store: imported [^\n]*a\\.json into ${url_regex}: ([0-9]+) nodes, 4 users, [0-9]+ keys, [0-9]+ settings\n$" "^$"
  import ${replace} "${a}" "${STORE_URL}")
string(REGEX MATCH ": ([0-9]+) nodes" imported "${last_stdout}")
set(nodes "${CMAKE_MATCH_1}")
if(NOT KIND STREQUAL "memory")
  run(0 "^zel-store: exported ${url_regex} to [^\n]*b\\.json\n$" "^$" export "${STORE_URL}" "${b}")
endif()
if(KIND STREQUAL "postgresql")
  expect_same_but_passwords("${a}" "${b}")
else()
  expect_same_file("${a}" "${b}")
endif()
run(0 "^store:    ${url_regex}\nkind:     ${KIND}\nserver:   ${server}\nschema:   ${schema}\nnodes:    ${nodes}\nusers:    4\nkeys:     [0-9]+\nsettings: [0-9]+\n$"
  "^$" info "${STORE_URL}")

# A store that holds a tree is refused and left alone; --replace replaces it.
run(1 "^$" "^zel-store: ${url_regex} holds a tree already \\(${nodes} nodes\\); --replace replaces it\n$"
  import "${a}" "${STORE_URL}")
if(KIND STREQUAL "memory")
  expect_same_file("${a}" "${b}")
endif()
run(0 "imported" "^$" import --replace "${a}" "${STORE_URL}")
run(0 "exported" "^$" export "${STORE_URL}" "${c}")
if(KIND STREQUAL "postgresql")
  expect_same_but_passwords("${a}" "${c}")
  # What the store exports it imports again as it was.
  run(0 "imported" "^$" import --replace "${b}" "${STORE_URL}")
  run(0 "exported" "^$" export "${STORE_URL}" "${c}")
  expect_same_file("${b}" "${c}")
else()
  expect_same_file("${a}" "${c}")
endif()

# Refusals: the reason on stderr, nothing written.
# Users: added with the password on standard input, made an admin, removed.
file(WRITE "${WORK_DIR}/password.txt" "Tr0ub4dor&3\n")
execute_process(COMMAND "${STORE_TOOL}" user add "${STORE_URL}" zel_round_trip_user --full-name "Round Trip"
  INPUT_FILE "${WORK_DIR}/password.txt" RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT got STREQUAL "0" OR NOT out STREQUAL "zel-store: set the user zel_round_trip_user\n")
  set(problems "${problems}user add: status ${got}\n${out}${err}\n")
endif()
run(0 "\nusers:    5\n" "^$" info "${STORE_URL}")
run(0 "^zel-store: changed the user zel_round_trip_user \\(admin\\)\n$" "^$" user admin "${STORE_URL}" zel_round_trip_user yes)
run(0 "^zel-store: removed the user zel_round_trip_user\n$" "^$" user remove "${STORE_URL}" zel_round_trip_user)
run(0 "\nusers:    4\n" "^$" info "${STORE_URL}")
run(1 "^$" "^zel-store: ${url_regex}: has no user \"zel_round_trip_user\"\n$" user remove "${STORE_URL}" zel_round_trip_user)
run(2 "^$" "^zel-store: user admin needs a store URL, a user name and yes or no" user admin "${STORE_URL}" x maybe)

if(KIND STREQUAL "memory")
  run(1 "^$" "^zel-store: bad store URL \"nosuch:x\": unknown store type \"nosuch\"" info nosuch:x)
  run(1 "^$" "^zel-store: [^\n]*missing\\.json: cannot be read" import "${WORK_DIR}/missing.json" "memory:${WORK_DIR}/d.json")
  run(1 "^$" "^zel-store: [^\n]*nothing\\.json: cannot be read" export "memory:${WORK_DIR}/nothing.json" "${WORK_DIR}/e.json")
  if(EXISTS "${WORK_DIR}/d.json" OR EXISTS "${WORK_DIR}/e.json")
    set(problems "${problems}a refused command wrote a file\n")
  endif()
  run(2 "^$" "^zel-store: unknown command 'frobnicate'" frobnicate)
  run(2 "^$" "^zel-store: import needs a tree file and a store URL" import "${a}")
endif()

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
