# The libraries stack bottom to top, and docs/design.md says how. This check
# keeps the two in step and the includes honest:
#  1. the link table in docs/design.md (one row per library folder, its
#     "links" column naming in backticks the folders it links directly)
#     lists exactly the project libraries each library links;
#  2. a file of a library includes headers only of its own library or of one
#     it reaches through its links (nothing runs back up a floor);
#  3. every library folder has a README.md, whose "Links:" line agrees too.
#   cmake -DROOT=<source dir> -DLINKS=<links file written at configure> -P layers.cmake
# The links file sets QILAN_LIBS (library names), and for each library
# <name>_DIR (its folder under src/) and <name>_LINKS (its direct project links).
cmake_policy(VERSION 3.25)
include(${LINKS})
set(_found "")

function(_lib_of_folder folder out)
  set(_r "")
  foreach(l ${QILAN_LIBS})
    if("${${l}_DIR}" STREQUAL "${folder}")
      set(_r ${l})
    endif()
  endforeach()
  set(${out} "${_r}" PARENT_SCOPE)
endfunction()

# Compares the folders named in backticks in `text` with what library `lib`
# links; what disagrees goes to _found, each message starting with `who`.
function(_check_links who text lib)
  set(_f ${_found})
  string(REGEX MATCHALL "`[a-z/]+`" _named "${text}")
  set(_said "")
  foreach(n ${_named})
    string(REGEX REPLACE "[`]|/$" "" n "${n}")
    _lib_of_folder(${n} dep)
    if(NOT dep)
      list(APPEND _f "${who} names `${n}`, no library folder")
    else()
      list(APPEND _said ${dep})
    endif()
  endforeach()
  set(_real ${${lib}_LINKS})
  list(SORT _said)
  list(REMOVE_DUPLICATES _said)
  list(SORT _real)
  if(NOT "${_said}" STREQUAL "${_real}")
    string(REPLACE "qilan_" "" _s "${_said}")
    string(REPLACE "qilan_" "" _r "${_real}")
    list(APPEND _f "${who} says it links [${_s}], CMakeLists.txt links [${_r}]")
  endif()
  set(_found ${_f} PARENT_SCOPE)
endfunction()

# 1. The table.
file(STRINGS ${ROOT}/docs/design.md _rows REGEX "^\\| `[a-z/]+/` \\|")
set(_listed "")
foreach(row ${_rows})
  string(REGEX MATCH "^\\| `([a-z/]+)/` \\|" _m "${row}")
  set(folder ${CMAKE_MATCH_1})
  _lib_of_folder(${folder} lib)
  if(NOT lib)
    list(APPEND _found "docs/design.md: `${folder}/` is no library folder")
    continue()
  endif()
  list(APPEND _listed ${lib})
  # The last cell: the folders it links, each in backticks.
  string(REGEX REPLACE "^.*\\|([^|]*)\\|[ ]*$" "\\1" _cell "${row}")
  _check_links("docs/design.md: `${folder}/`" "${_cell}" ${lib})
endforeach()
foreach(l ${QILAN_LIBS})
  if(NOT l IN_LIST _listed)
    list(APPEND _found "docs/design.md: no row for `${${l}_DIR}/`")
  endif()
endforeach()

# 2. The includes. What each library reaches: itself and all below it.
foreach(l ${QILAN_LIBS})
  set(_reach ${l})
  set(_queue ${${l}_LINKS})
  while(_queue)
    list(POP_FRONT _queue d)
    if(NOT d IN_LIST _reach)
      list(APPEND _reach ${d})
      list(APPEND _queue ${${d}_LINKS})
    endif()
  endwhile()
  file(GLOB _files ${ROOT}/src/${${l}_DIR}/*.cpp ${ROOT}/src/${${l}_DIR}/*.h)
  foreach(f ${_files})
    file(STRINGS ${f} _incs REGEX "^#include \"[a-z]+/")
    foreach(i ${_incs})
      string(REGEX REPLACE "^#include \"([^\"]+)/[^/\"]+\".*" "\\1" _dir "${i}")
      _lib_of_folder(${_dir} dep)
      if(dep AND NOT dep IN_LIST _reach)
        file(RELATIVE_PATH _rel ${ROOT} ${f})
        string(REPLACE "qilan_" "" _d "${dep}")
        list(APPEND _found "${_rel}: includes ${_dir}/, which its library does not link (${_d} is not below it)")
      endif()
    endforeach()
  endforeach()
endforeach()

# 3. Every library folder has a README.md: what lives there, where to start
#    reading, the stems of its file names, and one line "Links: ..." naming in
#    backticks the folders it links directly, as the table does (no backticks:
#    it links no project library).
foreach(l ${QILAN_LIBS})
  set(_readme src/${${l}_DIR}/README.md)
  if(NOT EXISTS ${ROOT}/${_readme})
    list(APPEND _found "src/${${l}_DIR}/ has no README.md: say what lives there, what it links, where to start reading and the stems of its file names (src/documents/README.md is one)")
    continue()
  endif()
  file(STRINGS ${ROOT}/${_readme} _line REGEX "^Links: ")
  if(NOT _line)
    list(APPEND _found "${_readme}: no line \"Links: ...\" naming the folders it links")
    continue()
  endif()
  list(GET _line 0 _line)
  _check_links("${_readme}:" "${_line}" ${l})
endforeach()

if(_found)
  list(JOIN _found "\n  " _msg)
  message(FATAL_ERROR "The layers disagree with docs/design.md or with the links, or a folder lacks its README:\n  ${_msg}")
endif()
