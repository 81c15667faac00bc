# Windows reach the account set only through their subsystem's services:
# a file under a listed window folder that calls the data module, includes
# its header, runs a statement or names a table fails this check.
#   cmake -DROOT=<source dir> "-DFOLDERS=src/x/ui;src/y/ui" -P windowlayers.cmake
set(_patterns "dm\\(\\)" "core/datamodule\\.h" "qsqlquery" "jxc_[a-z0-9_]+"
  "\"select " "\"insert into " "\"update " "\"delete from ")
set(_found "")
foreach(folder ${FOLDERS})
  file(GLOB _files ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  foreach(f ${_files})
    file(READ ${f} _text)
    string(TOLOWER "${_text}" _text)
    foreach(p ${_patterns})
      if(_text MATCHES "${p}")
        file(RELATIVE_PATH _rel ${ROOT} ${f})
        list(APPEND _found "${_rel}: ${CMAKE_MATCH_0}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(_found)
  list(JOIN _found "\n  " _lines)
  message(FATAL_ERROR "A window reaches the account set itself; move it into a service:\n  ${_lines}")
endif()
