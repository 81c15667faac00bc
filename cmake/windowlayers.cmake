# Windows reach the account set only through their subsystem's services:
# a file under a listed window folder that calls the data module, includes
# its header, runs a statement or names a table fails this check.
#   cmake -DROOT=<source dir> "-DFOLDERS=src/x/ui;src/y/ui" -P windowlayers.cmake
cmake_policy(SET CMP0057 NEW)
set(_patterns "dm\\(\\)" "core/datamodule\\.h" "qsqlquery" "jxc_[a-z0-9_]+"
  "\"select " "\"insert into " "\"update " "\"delete from ")
# The folders whose windows are opened through typed entries also hand no
# window SQL text or a statement (a `…Sql()` or `…Statement()` function, a
# `Statement`). No window reads or writes a program-wide value left for the
# next window: a window is opened on a request and answers a result.
set(_typed_folders src/finance/ui src/accounts/ui src/inventory/ui src/masterdata/ui src/members/ui src/system/ui src/shell/ui
  src/statistics/ui src/purchasing/ui src/ui src/sales/ui src/documents/ui)
set(_typed_patterns "[a-z0-9_]sql\\(" "[^a-z_]statement[^a-z_]" "statement\\(\\)")
set(_found "")
foreach(folder ${FOLDERS})
  set(_checks ${_patterns})
  if(folder IN_LIST _typed_folders)
    list(APPEND _checks ${_typed_patterns})
  endif()
  list(APPEND _checks "ui/handoff\\.h"
    "[^a-z_]g(openertag|pickermode|lineeditmode|selgoodssn|selsuppliersn|selpartysn|querykey|selwarehouse|settlemode|editdocno|partykind|allowclose)[^a-z_]")
  file(GLOB _files ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  foreach(f ${_files})
    file(READ ${f} _text)
    string(TOLOWER "${_text}" _text)
    file(RELATIVE_PATH _rel ${ROOT} ${f})
    foreach(p ${_checks})
      if(_text MATCHES "${p}")
        file(RELATIVE_PATH _rel ${ROOT} ${f})
        list(APPEND _found "${_rel}: ${CMAKE_MATCH_0}")
      endif()
    endforeach()
  endforeach()
endforeach()
# Every window is built for one opening and gone when it closes, in every
# window folder, the window kit and the program's own folder: nothing fetches
# a window kept for the run or looks one up by a name string
# (`Forms::instance`, `get`, `form`, `showModal`, `destroyAll` are gone and
# stay gone), and a window is built with `Windows::run<T>`/
# `Windows::answer<T>`/`Windows::Opening<T>` only beside T itself: in the
# file that declares T or defines its members (its own entry), or in a
# helper templated on T. The
# catalogue of every window (ui/formregistry.h) is read only by the tests
# that walk every window; the tests and benchmarks open windows through their
# entries, never by a name string, and wipe no registry.
file(GLOB _window_dirs LIST_DIRECTORIES true ${ROOT}/src/*/ui)
list(APPEND _window_dirs ${ROOT}/src/ui ${ROOT}/src/app)
set(_registry_patterns "Forms::instance<" "Forms::showModal" "Forms::get<" "Forms::form\\(" "Forms::isRegistered"
  "Forms::registerEntry" "destroyAll")
set(_catalogue_readers tests/shell/ui/tst_figurefit.cpp tests/shell/ui/tst_skinfit.cpp tests/ui/tst_windowentry.cpp)
foreach(dir ${_window_dirs})
  file(GLOB _files ${dir}/*.cpp ${dir}/*.h)
  foreach(f ${_files})
    file(READ ${f} _text)
    file(RELATIVE_PATH _rel ${ROOT} ${f})
    foreach(p ${_registry_patterns} "Forms::catalogue\\(")
      if(_text MATCHES "${p}")
        list(APPEND _found "${_rel}: ${CMAKE_MATCH_0}")
      endif()
    endforeach()
    string(REGEX MATCHALL "Windows::(run|answer|Opening)<[A-Za-z_][A-Za-z0-9_]*>" _builds "${_text}")
    list(REMOVE_DUPLICATES _builds)
    foreach(b ${_builds})
      string(REGEX REPLACE ".*<([A-Za-z0-9_]+)>" "\\1" _class "${b}")
      if(NOT _text MATCHES "(class|struct) ${_class}[ :\n{]"
         AND NOT _text MATCHES "\n([^ \t\n/#][^\n]*[ *&])?${_class}::[A-Za-z_~][A-Za-z0-9_]*\\("
         AND NOT _text MATCHES "template <[^>]*(class|typename) ${_class}[,>]")
        list(APPEND _found "${_rel}: ${b} outside the entry of ${_class}")
      endif()
    endforeach()
  endforeach()
endforeach()
file(GLOB_RECURSE _tests ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h)
foreach(f ${_tests})
  file(READ ${f} _text)
  file(RELATIVE_PATH _rel ${ROOT} ${f})
  set(_checks ${_registry_patterns})
  if(NOT _rel IN_LIST _catalogue_readers)
    list(APPEND _checks "Forms::catalogue\\(")
  endif()
  foreach(p ${_checks})
    if(_text MATCHES "${p}")
      list(APPEND _found "${_rel}: ${CMAKE_MATCH_0}")
    endif()
  endforeach()
endforeach()
if(_found)
  list(JOIN _found "\n  " _lines)
  message(FATAL_ERROR "A window reaches the account set itself, finds a window by name or keeps one for the run; move it into a service or a typed entry:\n  ${_lines}")
endif()
