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
  src/statistics/ui src/purchasing/ui src/platform/ui src/sales/ui src/documents/ui)
set(_menu_table src/system/ui/menutable.cpp)
set(_typed_patterns "[a-z0-9_]sql\\(" "[^a-z_]statement[^a-z_]" "statement\\(\\)" "forms::get<" "forms::form\\("
  "forms::showmodal\\(" "forms::isregistered\\(")
set(_found "")
foreach(folder ${FOLDERS})
  set(_checks ${_patterns})
  if(folder IN_LIST _typed_folders)
    list(APPEND _checks ${_typed_patterns})
  endif()
  list(APPEND _checks "platform/ui/handoff\\.h"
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
if(_found)
  list(JOIN _found "\n  " _lines)
  message(FATAL_ERROR "A window reaches the account set itself, or finds a window by name; move it into a service or a typed entry:\n  ${_lines}")
endif()
