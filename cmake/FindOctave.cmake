# Finds GNU Octave's interpreter (Octave_EXECUTABLE) and the folder of its mex.h
# (Octave_INCLUDE_DIR). A module links nothing of Octave: the host resolves its calls on loading it.
find_program(Octave_EXECUTABLE octave-cli)
find_program(Octave_MKOCTFILE mkoctfile)
if(Octave_MKOCTFILE)
  execute_process(COMMAND "${Octave_MKOCTFILE}" -p OCTINCLUDEDIR
                  OUTPUT_VARIABLE octave_headers OUTPUT_STRIP_TRAILING_WHITESPACE)
  find_path(Octave_INCLUDE_DIR mex.h HINTS "${octave_headers}" NO_DEFAULT_PATH)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Octave REQUIRED_VARS Octave_INCLUDE_DIR Octave_EXECUTABLE)
