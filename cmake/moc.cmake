# Qt's meta-object code for the libraries' classes (Q_OBJECT, Q_GADGET,
# Q_NAMESPACE), made by moc from each header alone and compiled in the same
# unity batch as the header's own .cpp.
#
# moc needs nothing from a header's includes to write its output (the output
# is the same with them, bar an include the batch has already read), yet,
# handed the include folders as CMake's automatic moc step does, it reads
# every Qt and project header each one includes: about half a second per
# header against a fiftieth, and the automatic step's own file of all moc
# outputs then parsed every such header a second time. A header gets its
# moc step when it holds one of the macros at the start of a line; each
# library header is a configure dependency, so adding the macro to one re-runs
# cmake, which gives it the step.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dM -E -x c++ -std=gnu++20 /dev/null
  OUTPUT_FILE ${CMAKE_BINARY_DIR}/moc_predefs.h)
set(QILAN_MOC_DEFINES -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB -DQT_SQL_LIB
  -DQT_PRINTSUPPORT_LIB -DQT_CHARTS_LIB -DQT_NO_DEBUG)

# Puts target `name`'s .cpp files in unity groups of `size`, in name order,
# and each header's moc output in the group of the .cpp of the same name (so
# the batch has read the header already), or in the last group.
function(qilan_batches_with_moc name size)
  get_target_property(_srcs ${name} SOURCES)
  set(_cpp ${_srcs})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  list(SORT _cpp)
  set(_i 0)
  set(_group ${name}_0)
  foreach(f ${_cpp})
    math(EXPR _g "${_i} / ${size}")
    set(_group ${name}_${_g})
    get_filename_component(_base ${f} NAME_WE)
    set(_group_of_${_base} ${_group})
    set_source_files_properties(${f} PROPERTIES UNITY_GROUP ${_group})
    math(EXPR _i "${_i} + 1")
  endforeach()
  set(_headers ${_srcs})
  list(FILTER _headers INCLUDE REGEX "\\.h$")
  set(_out_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_moc)
  foreach(h ${_headers})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${h})
    file(STRINGS ${h} _macro REGEX "^[ \t]*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)")
    if(NOT _macro)
      continue()
    endif()
    get_filename_component(_base ${h} NAME_WE)
    set(_out ${_out_dir}/moc_${_base}.cpp)
    add_custom_command(OUTPUT ${_out}
      COMMAND Qt6::moc ${QILAN_MOC_DEFINES} --include ${CMAKE_BINARY_DIR}/moc_predefs.h -o ${_out} ${h}
      DEPENDS ${h} Qt6::moc
      COMMENT "moc ${_base}.h" VERBATIM)
    target_sources(${name} PRIVATE ${_out})
    set_property(GLOBAL APPEND PROPERTY QILAN_MOC_OUTPUTS ${_out})
    if(DEFINED _group_of_${_base})
      set_source_files_properties(${_out} PROPERTIES UNITY_GROUP ${_group_of_${_base}})
    else()
      set_source_files_properties(${_out} PROPERTIES UNITY_GROUP ${_group})
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# Runs every moc step of the folder as soon as the build starts. A custom
# command waits for every library its target links to be built first (CMake
# cannot know the command does not run one of them), so a library's moc
# steps, and with them its compiles, waited for the whole floor below it: a
# cold build on two cores ran one compile at a time for a quarter of its
# length. A command that also serves a target linking nothing waits only for
# what that target and its others share: nothing. Called once, after the
# folder's last library.
function(qilan_moc_early target property)
  get_property(_outs GLOBAL PROPERTY ${property})
  add_custom_target(${target} DEPENDS ${_outs})
endfunction()
