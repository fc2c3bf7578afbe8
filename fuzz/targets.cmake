# The fuzz targets: the only list of them. Each NAME is the harness fuzz_NAME (harness.cpp around
# qbfuzz::NAME_input from fuzz_support.h), seeded from fuzz/corpus/NAME/; scripts/fuzz.sh reads
# the list back from the build directory, and the regression tests replay the seeds and
# tests/fixtures/regressions/NAME/ through the same input function. A new target is a line here,
# its NAME_input and its seeds.
set(QB_FUZZ_TARGETS
  config        # QUIZBELL.INI on arbitrary bytes
  pcx           # show_picture of a .PCX file
  gif           # show_picture of a .GIF file
  screen_image  # show_file of a .BIN or .BSV text-screen image
  console       # the ANSI console driver
  photo         # show_picture of a .PNG file (PNG, JPEG, BMP or WebP by its content)
  picture_check # kit_check_picture of a .PCX, .GIF, .PNG or .JPG file
  record        # a press record read back for --resume
)

# Writes the list into DIR/fuzz_targets.h as QB_FUZZ_TARGET(NAME) lines, for C++ to expand.
function(qb_fuzz_targets_header dir)
  set(lines "// Written by fuzz/targets.cmake from QB_FUZZ_TARGETS.\n")
  foreach(target IN LISTS QB_FUZZ_TARGETS)
    string(APPEND lines "QB_FUZZ_TARGET(${target})\n")
  endforeach()
  file(CONFIGURE OUTPUT ${dir}/fuzz_targets.h CONTENT "${lines}" @ONLY)
endfunction()
