# One check of the layers (tests/CMakeLists.txt): a source that includes
# HEADER compiles with OWN, the include roots of the library the header
# belongs to, and fails with LOWER, those of a library of a lower layer,
# because the header is not found there. The first compile shows that the
# header exists and compiles by itself, so the second can fail for no other
# reason.
#   cmake -DCOMPILER=c++ -DHEADER=tui/ui.h -DOWN=dir;... -DLOWER=dir;...
#         -DWORK=folder -P include_probe.cmake
foreach(var COMPILER HEADER WORK)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "include_probe.cmake: ${var} is not given")
  endif()
endforeach()

file(MAKE_DIRECTORY ${WORK})
set(probe ${WORK}/probe.cpp)
file(WRITE ${probe} "#include \"${HEADER}\"\n")

# Compiles the probe with the include roots ROOTS; sets STATUS and MESSAGES.
function(compile_probe roots)
  set(flags)
  foreach(root ${roots})
    list(APPEND flags -I${root})
  endforeach()
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${probe}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status "${status}" PARENT_SCOPE)
  set(messages "${out}${err}" PARENT_SCOPE)
endfunction()

compile_probe("${OWN}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${HEADER} does not compile with its own library's include roots "
                      "(${OWN}):\n${messages}")
endif()

compile_probe("${LOWER}")
if(status EQUAL 0)
  message(FATAL_ERROR "${HEADER} compiles with the include roots of a lower layer (${LOWER})")
endif()
# The messages of g++ and of clang++ for a header that is not found.
string(FIND "${messages}" "${HEADER}: No such file or directory" gcc_not_found)
string(FIND "${messages}" "'${HEADER}' file not found" clang_not_found)
if(gcc_not_found EQUAL -1 AND clang_not_found EQUAL -1)
  message(FATAL_ERROR "${HEADER} fails with the include roots of a lower layer (${LOWER}), "
                      "but not as a header that is not found:\n${messages}")
endif()
