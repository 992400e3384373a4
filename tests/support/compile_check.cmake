# One compile-time check (tests/CMakeLists.txt): SOURCE compiles with the
# include roots INCLUDES as it stands, and fails with -D${FAULT}, with a
# message that holds EXPECT (the name the check gives the fault). The first
# compile shows that the source is sound, so the second can fail for no
# other reason than the fault.
#   cmake -DCOMPILER=c++ -DSOURCE=file.cpp -DINCLUDES=dir;... -DFAULT=NAME
#         -DEXPECT=text -P compile_check.cmake
foreach(var COMPILER SOURCE INCLUDES FAULT EXPECT)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "compile_check.cmake: ${var} is not given")
  endif()
endforeach()

set(flags)
foreach(root ${INCLUDES})
  list(APPEND flags -I${root})
endforeach()

# Compiles SOURCE with the extra arguments; sets STATUS and MESSAGES.
function(compile_source)
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${ARGN} ${SOURCE}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status "${status}" PARENT_SCOPE)
  set(messages "${out}${err}" PARENT_SCOPE)
endfunction()

compile_source()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} does not compile as it stands:\n${messages}")
endif()

compile_source(-D${FAULT})
if(status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiles with ${FAULT}, which the check should refuse")
endif()
string(FIND "${messages}" "${EXPECT}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "${SOURCE} fails with ${FAULT}, but not for the fault "
                      "('${EXPECT}' is not in the messages):\n${messages}")
endif()
