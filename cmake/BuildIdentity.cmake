# The build's identity, fixed at configure time: the source revision (git describe), the
# compiler and the flags that decide how floating-point code comes out. Exact replays are
# refused by a build of another identity, since another compiler or flag set may round
# differently.
function(sideslip_build_identity out_file)
  execute_process(
    COMMAND git describe --always --dirty --tags
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET RESULT_VARIABLE git_result)
  if(NOT git_result EQUAL 0 OR revision STREQUAL "")
    set(revision "unknown")
  endif()
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  if(SIDESLIP_SANITIZE)
    string(APPEND flags " sanitize")
  endif()
  string(STRIP "${flags}" flags)
  string(REGEX REPLACE " +" " " flags "${flags}")
  set(SIDESLIP_BUILD_DESCRIPTION
      "${revision} ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_BUILD_TYPE} [${flags}] ${CMAKE_SYSTEM_PROCESSOR}")
  string(SHA256 digest "${SIDESLIP_BUILD_DESCRIPTION}")
  string(SUBSTRING "${digest}" 0 16 SIDESLIP_BUILD_HASH)
  string(REPLACE "\\" "\\\\" SIDESLIP_BUILD_DESCRIPTION "${SIDESLIP_BUILD_DESCRIPTION}")
  string(REPLACE "\"" "\\\"" SIDESLIP_BUILD_DESCRIPTION "${SIDESLIP_BUILD_DESCRIPTION}")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/BuildIdentity.cpp.in" "${out_file}" @ONLY)
endfunction()
