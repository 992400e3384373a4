# Builds one man page: its scdoc source with the shared sections it names
# filled in (OUT.scd), the page in roff (OUT) and gzipped (OUT.gz).
# A line "@include_NAME@" in the page stands for shared/NAME.scd (dashes in
# the file name become underscores); "@PROGRAM@", "@SUITE_PACKAGE_NAME@" and
# "@SUITE_VERSION@" are filled in everywhere.
#
#   cmake -DPAGE=<page.scd> -DOUT=<name.1> -DPROGRAM=<name> -DSCDOC=<scdoc>
#         -DGZIP=<gzip> -DSUITE_PACKAGE_NAME=<name> -DSUITE_VERSION=<x.y.z>
#         -P build_page.cmake
foreach(var PAGE OUT PROGRAM SCDOC GZIP SUITE_PACKAGE_NAME SUITE_VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compose.cmake needs -D${var}=")
  endif()
endforeach()

get_filename_component(here "${CMAKE_CURRENT_LIST_FILE}" DIRECTORY)
file(GLOB shared "${here}/shared/*.scd")
foreach(section ${shared})
  get_filename_component(stem "${section}" NAME_WE)
  string(REPLACE "-" "_" stem "${stem}")
  file(READ "${section}" text)
  string(STRIP "${text}" text)
  string(CONFIGURE "${text}" include_${stem} @ONLY)
endforeach()

file(READ "${PAGE}" page)
string(REGEX MATCHALL "@include_[a-z_]+@" wanted "${page}")
foreach(w ${wanted})
  string(REGEX REPLACE "^@(.*)@$" "\\1" w "${w}")
  if(NOT DEFINED ${w})
    message(FATAL_ERROR "${PAGE}: no shared section for @${w}@")
  endif()
endforeach()
configure_file("${PAGE}" "${OUT}.scd" @ONLY)

execute_process(COMMAND "${SCDOC}" INPUT_FILE "${OUT}.scd" OUTPUT_FILE "${OUT}"
  RESULT_VARIABLE failed)
if(failed)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "scdoc could not turn ${OUT}.scd into a man page")
endif()
# -n leaves the time and name out of the archive, so a rebuild is identical.
execute_process(COMMAND "${GZIP}" -9nkf "${OUT}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed on ${OUT}")
endif()
