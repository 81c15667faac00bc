# Windows reach the account set only through their subsystem's services:
# a file under a listed window folder that calls the data module, includes
# its header, runs a statement or names a table fails this check.
#   cmake -DROOT=<source dir> "-DFOLDERS=src/x/ui;src/y/ui" -P windowlayers.cmake
cmake_policy(SET CMP0057 NEW)
set(_patterns "dm\\(\\)" "core/datamodule\\.h" "qsqlquery" "jxc_[a-z0-9_]+"
  "\"select " "\"insert into " "\"update " "\"delete from ")
# The folders whose windows are opened through typed entries also hand no
# window SQL text or a statement (a `…Sql()` or `…Statement()` function, a
# `Statement`), and find no window by a name string (the
# menu's table, which is data, opens the windows of its items by class
# name). No window reads or writes a program-wide value left for the next
# window: a window is opened on a request and answers a result.
set(_typed_folders src/finance/ui src/accounts/ui src/inventory/ui src/masterdata/ui src/members/ui src/system/ui src/shell/ui
  src/statistics/ui src/purchasing/ui src/ui src/sales/ui src/documents/ui)
set(_menu_table src/system/ui/menutable.cpp)
set(_typed_patterns "[a-z0-9_]sql\\(" "[^a-z_]statement[^a-z_]" "statement\\(\\)" "forms::get<" "forms::form\\("
  "forms::showmodal\\(" "forms::isregistered\\(")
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
    set(_file_checks ${_checks})
    if(_rel IN_LIST _menu_table)
      list(REMOVE_ITEM _file_checks "forms::form\\(" "forms::showmodal\\(" "forms::isregistered\\(")
    endif()
    foreach(p ${_file_checks})
      if(_text MATCHES "${p}")
        file(RELATIVE_PATH _rel ${ROOT} ${f})
        list(APPEND _found "${_rel}: ${CMAKE_MATCH_0}")
      endif()
    endforeach()
  endforeach()
endforeach()
# The folders whose windows are each built for one opening (a list that
# grows folder by folder): no window there is fetched from the run-long
# registry (`Forms::instance`, `Forms::showModal<…>`), and a window is built
# with `Windows::run<T>`/`Windows::Opening<T>` only beside T itself (its own
# entry, in the file that declares or defines T). Their tests open windows
# through the entries: no look-up by a name string, no kept window fetched,
# no wiping of the registry.
set(_entry_folders finance members inventory documents masterdata accounts sales)
# The tests that walk every menu item or every registered window reach the
# windows by class name until the menu's table maps items to entries.
set(_walking_tests tests/shell/ui/tst_mainform.cpp tests/shell/ui/tst_skinfit.cpp
  tests/shell/ui/tst_figurefit.cpp)
# The statistics, system and shell windows.
list(APPEND _entry_folders statistics system shell)
# The purchase windows.
list(APPEND _entry_folders purchasing)
foreach(sub ${_entry_folders})
  file(GLOB _files ${ROOT}/src/${sub}/ui/*.cpp ${ROOT}/src/${sub}/ui/*.h)
  foreach(f ${_files})
    file(READ ${f} _text)
    file(RELATIVE_PATH _rel ${ROOT} ${f})
    foreach(p "Forms::instance<" "Forms::showModal<" "Forms::get<" "Forms::form\\(")
      if(_text MATCHES "${p}")
        list(APPEND _found "${_rel}: ${CMAKE_MATCH_0}")
      endif()
    endforeach()
    string(REGEX MATCHALL "Windows::(run|Opening)<TF_[A-Za-z0-9_]+>" _builds "${_text}")
    foreach(b ${_builds})
      string(REGEX REPLACE ".*<([A-Za-z0-9_]+)>" "\\1" _class "${b}")
      if(NOT _text MATCHES "class ${_class}[ :\n]" AND NOT _text MATCHES "${_class}::")
        list(APPEND _found "${_rel}: ${b} outside the entry of ${_class}")
      endif()
    endforeach()
  endforeach()
  file(GLOB_RECURSE _tests ${ROOT}/tests/${sub}/*.cpp ${ROOT}/tests/${sub}/*.h)
  foreach(f ${_tests})
    file(READ ${f} _text)
    file(RELATIVE_PATH _rel ${ROOT} ${f})
    if(_rel IN_LIST _walking_tests)
      continue()
    endif()
    foreach(p "Forms::get<" "Forms::form\\(" "Forms::showModal\\(\"" "Forms::instance<" "destroyAll")
      if(_text MATCHES "${p}")
        list(APPEND _found "${_rel}: ${CMAKE_MATCH_0}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(_found)
  list(JOIN _found "\n  " _lines)
  message(FATAL_ERROR "A window reaches the account set itself, finds a window by name or keeps one for the run; move it into a service or a typed entry:\n  ${_lines}")
endif()
