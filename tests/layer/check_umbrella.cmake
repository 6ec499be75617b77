# Fails when an umbrella header misses a public header: every class header of
# the library (include/headers.cmake), the engine's headers
# (platform/sources.cmake) and the generated request headers must be included
# by zel/Zel.h; every header of the in-memory backend (MEMORY_HEADERS, names
# separated by '|') by zel/ZelMemory.h.
#
#   cmake -DSOURCE_DIR=<source> -DMEMORY_UMBRELLA=<path> -DMEMORY_HEADERS=<a.h|b.h> -P check_umbrella.cmake
include(${SOURCE_DIR}/include/headers.cmake)
include(${SOURCE_DIR}/platform/sources.cmake)

set(missing "")
function(check_umbrella umbrella)
  file(READ ${umbrella} text)
  foreach(header IN LISTS ARGN)
    get_filename_component(name ${header} NAME)
    if(name STREQUAL "zel_requests.def" OR name STREQUAL "Zel.h" OR name STREQUAL "ZelMemory.h")
      continue()
    endif()
    string(FIND "${text}" "#include \"${name}\"" at)
    if(at EQUAL -1)
      set(missing "${missing}\n  ${umbrella}: ${name}")
    endif()
  endforeach()
  set(missing "${missing}" PARENT_SCOPE)
endfunction()

check_umbrella(${SOURCE_DIR}/include/zel/Zel.h ${ZEL_PUBLIC_HEADERS} ${ZEL_PLATFORM_HEADERS} zel_request_headers.h
  zel_version.h)
string(REPLACE "|" ";" memory_headers "${MEMORY_HEADERS}")
check_umbrella(${MEMORY_UMBRELLA} ${memory_headers})
file(READ ${MEMORY_UMBRELLA} memory_text)
string(FIND "${memory_text}" "#include \"zel/Zel.h\"" at)
if(at EQUAL -1)
  set(missing "${missing}\n  ${MEMORY_UMBRELLA}: zel/Zel.h")
endif()

if(missing)
  message(FATAL_ERROR "umbrella headers do not include:${missing}")
endif()
message(STATUS "umbrella headers complete")
