# The program's layers. Each layer is one object library; a layer may use only the layers it
# names, and only the layers named EXTERNAL may include the outside headers of that group.
#
#   qb_layer(NAME [HEADER_ONLY] [DIRS folder...] [FILES path-stem...] [USES layer...] [EXTERNAL group...])
#
# A file of src/ belongs to the layer whose FILES names it (its path below src/ without the
# extension, so x.h and x.cpp go together), else to the layer whose DIRS holds its folder. USES
# links the layer to those below it, which gives it their include paths and libraries; the same
# table is written to the build tree, where the layer check (tests/layers/) reads it against every
# #include of src/. Object libraries that use each other share include paths and libraries, not
# object files: an executable gets the objects of the layers it links directly (qb_bundle).
#
# A HEADER_ONLY layer is an interface library: it has no objects of its own.
#
# Outside header groups: the include prefixes each name stands for. sdl_util/ (our own SDL helpers)
# is guarded with SDL: whoever may include SDL may include it, and nobody else.
set(QB_EXTERNAL_sdl "SDL.h;SDL_;SDL2/;sdl_util/")
set(QB_EXTERNAL_zlib "zlib.h")
set(QB_EXTERNAL_cli11 "CLI/")
set(QB_EXTERNAL_evdev "libevdev")
set(QB_EXTERNAL_udev "libudev.h")
set(QB_EXTERNAL_json "nlohmann/")
set(QB_EXTERNAL_boost "boost/")
set(QB_EXTERNAL_qrencode "qrencode.h")
set(QB_EXTERNAL_heif "libheif/")
set(QB_EXTERNAL_turbojpeg "turbojpeg.h;jpeglib.h")
set(QB_EXTERNAL_webp "webp/")
set(QB_EXTERNAL_csv "csv.h")
set(QB_EXTERNAL_sndfile "sndfile.h")
set(QB_EXTERNAL_x11 "X11/")

set(QB_EXTERNAL_GROUPS sdl zlib cli11 evdev udev json boost qrencode heif turbojpeg webp csv sndfile x11)

set_property(GLOBAL PROPERTY QB_LAYER_ROWS "")

# The include prefixes of these outside header groups, comma-separated, in out.
function(qb_external_prefixes out)
  set(prefixes "")
  foreach(group IN LISTS ARGN)
    if(NOT DEFINED QB_EXTERNAL_${group})
      message(FATAL_ERROR "no outside header group '${group}'")
    endif()
    list(APPEND prefixes ${QB_EXTERNAL_${group}})
  endforeach()
  list(JOIN prefixes "," joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

function(qb_layer name)
  cmake_parse_arguments(arg "HEADER_ONLY" "" "DIRS;FILES;USES;EXTERNAL" ${ARGN})
  if(arg_HEADER_ONLY)
    add_library(qb_${name} INTERFACE)
    target_include_directories(qb_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    set(usage INTERFACE)
  else()
    add_library(qb_${name} OBJECT)
    target_include_directories(qb_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(qb_${name} PRIVATE ${QB_WARNINGS})
    set(usage PUBLIC)
  endif()
  foreach(use IN LISTS arg_USES)
    target_link_libraries(qb_${name} ${usage} qb_${use})
  endforeach()
  list(JOIN arg_DIRS "," dirs)
  list(JOIN arg_FILES "," files)
  list(JOIN arg_USES "," uses)
  qb_external_prefixes(external ${arg_EXTERNAL})
  set_property(GLOBAL APPEND PROPERTY QB_LAYER_ROWS "${name}|${dirs}|${files}|${uses}|${external}")
endfunction()

# Lets one file (path stem below src/) include the outside headers of these groups, beyond what its
# layer may: the kit's picture decoder is the one file of its layer that uses SDL.
function(qb_file_may_include stem)
  qb_external_prefixes(external ${ARGN})
  set_property(GLOBAL APPEND PROPERTY QB_LAYER_ROWS "file|${stem}|${external}")
endfunction()

# Writes the table for the layer check; call once every layer is declared.
function(qb_write_layer_table path)
  get_property(rows GLOBAL PROPERTY QB_LAYER_ROWS)
  qb_external_prefixes(all ${QB_EXTERNAL_GROUPS})
  list(JOIN rows "\n" text)
  file(WRITE ${path} "external|${all}\n${text}\n")
endfunction()

# An interface target that gives whoever links it the objects and the usage of these layers.
function(qb_bundle name)
  add_library(${name} INTERFACE)
  foreach(layer IN LISTS ARGN)
    target_link_libraries(${name} INTERFACE qb_${layer})
    target_sources(${name} INTERFACE $<TARGET_OBJECTS:qb_${layer}>)
  endforeach()
endfunction()
