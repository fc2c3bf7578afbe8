# The fuzz targets: the only list of them. Each NAME is the harness fuzz_NAME (harness.cpp), seeded
# from fuzz/corpus/NAME/; scripts/fuzz.sh reads the list back from the build directory, and the
# regression tests replay the seeds and tests/fixtures/regressions/NAME/ through the same input.
# A target of QB_FUZZ_TARGETS runs qbfuzz::NAME_input from fuzz_support.h: a new one is a line
# here, its NAME_input and its seeds. A picture type's target comes from its row (its seeds too).
set(QB_FUZZ_TARGETS
  config        # QUIZBELL.INI on arbitrary bytes
  screen_image  # show_file of a .BIN or .BSV text-screen image
  console       # the ANSI console driver
  picture_check # kit_check_picture of a .PCX, .GIF, .PNG or .JPG file
  record        # a press record read back for --resume
  script        # the scripted frontend's script of timed inputs
  command_line  # the real program's command line, arguments between NUL bytes
  buzzer_events # FIFO and event-device report assembly, and the merge of every device's reports
)

# One target for each picture type, named by the fuzz_target of its row in the kit's table:
# show_picture of a file named X and the type's first extension (X.PCX, X.GIF, X.PNG).
set(qb_picture_types ${CMAKE_CURRENT_LIST_DIR}/../src/kit/picture_types.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qb_picture_types})
file(STRINGS ${qb_picture_types} qb_rows REGEX "^ *\\.fuzz_target = \"[a-z0-9_]+\",$")
set(QB_FUZZ_PICTURE_TARGETS)
foreach(row IN LISTS qb_rows)
  string(REGEX REPLACE "^ *\\.fuzz_target = \"([a-z0-9_]+)\",$" "\\1" target "${row}")
  list(APPEND QB_FUZZ_PICTURE_TARGETS ${target})
endforeach()
if(NOT QB_FUZZ_PICTURE_TARGETS)
  message(FATAL_ERROR "fuzz/targets.cmake: no .fuzz_target lines in ${qb_picture_types}")
endif()
list(APPEND QB_FUZZ_TARGETS ${QB_FUZZ_PICTURE_TARGETS})

# Writes the list into DIR/fuzz_targets.h for C++ to expand: QB_FUZZ_TARGET(NAME) lines, and
# QB_FUZZ_PICTURE_TARGET(NAME) for the picture types' targets.
function(qb_fuzz_targets_header dir)
  set(lines "// Written by fuzz/targets.cmake from QB_FUZZ_TARGETS.\n")
  foreach(target IN LISTS QB_FUZZ_TARGETS)
    if(target IN_LIST QB_FUZZ_PICTURE_TARGETS)
      string(APPEND lines "QB_FUZZ_PICTURE_TARGET(${target})\n")
    else()
      string(APPEND lines "QB_FUZZ_TARGET(${target})\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${dir}/fuzz_targets.h CONTENT "${lines}" @ONLY)
endfunction()
