# The project's own sources build with strict warnings; JUCE's headers are treated as
# system headers there, so warnings from inside the framework stay out of our build log.
set(KORVANE_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers
    -isystem ${JUCE_MODULES_DIR})
function(korvane_strict_warnings)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${KORVANE_WARNINGS}")
endfunction()
