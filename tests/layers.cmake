# Checks that the includes of src/ form layers: a file includes only headers of its own folder
# or of a folder in a lower layer. Run as: cmake -DSOURCE_DIR=<src> -P layers.cmake
# Layers bottom up; folders joined by '|' are siblings of one layer and include neither each other.
set(layers
    "platform"
    "platform/files"
    "platform/db"
    "platform/dataview/expr"
    "platform/dataview/model"
    "platform/dataview/layout"
    # The on-screen list tells assistive technology the texts an export writes.
    "platform/dataview/export"
    "platform/dataview/render"
    "views"
    "demo"
    "platform/host"
    "platform/host/dialogs"
    "platform/host/desktop|platform/host/web"
    "foundation"
    "reports"
    "screens"
    # The web program reads its connection with the command line's options.
    "app/cli"
    "app/desktop|app/web")

function(layer_of folder out)
  set(rank 0)
  foreach(siblings IN LISTS layers)
    if(folder MATCHES "^(${siblings})$")
      set(${out} ${rank} PARENT_SCOPE)
      return()
    endif()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

set(faults)
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(source IN LISTS sources)
  get_filename_component(folder "${source}" DIRECTORY)
  layer_of("${folder}" rank)
  if(rank EQUAL -1)
    list(APPEND faults "${source}: the folder ${folder} has no layer in tests/layers.cmake")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include \"[^\"]+\"")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${include}")
    if(NOT EXISTS "${SOURCE_DIR}/${header}")
      continue()  # a generated or a test header
    endif()
    get_filename_component(target "${header}" DIRECTORY)
    if(target STREQUAL folder)
      continue()
    endif()
    layer_of("${target}" target_rank)
    if(target_rank EQUAL -1 OR NOT target_rank LESS rank)
      list(APPEND faults "${source} includes ${header}, which is not in a lower layer")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files of src/ include only their own folder and lower layers")
