# cmake -DRULES=<build>/include_rules.cmake -P cmake/CheckIncludes.cmake
cmake_minimum_required(VERSION 3.25)
# Checks every project source against the dependency arrows (see IncludeRules.cmake) and
# lists each forbidden include as file:line: what is wrong. Exits non-zero on any.
include("${RULES}")

# Third-party headers and the libraries allowed to include them.
set(THIRD_PARTY_SDL "^(SDL2/)?SDL[_.A-Za-z0-9]*\\.h$")
set(THIRD_PARTY_SDL_OWNERS engine_input_sdl engine_audio_sdl engine_render_gl app_lib)
set(THIRD_PARTY_GL "^(epoxy|GL)/")
set(THIRD_PARTY_GL_OWNERS engine_render_gl)
set(THIRD_PARTY_BULLET "^(bt[A-Za-z]*\\.h|BulletCollision/|BulletDynamics/|LinearMath/)")
set(THIRD_PARTY_BULLET_OWNERS engine_physics)
set(THIRD_PARTY_SQLITE "^sqlite3\\.h$")
set(THIRD_PARTY_SQLITE_OWNERS engine_store)
set(THIRD_PARTY_PNG "^(png|pngconf|zlib)\\.h$")
set(THIRD_PARTY_PNG_OWNERS engine_render)
set(THIRD_PARTY_CAIRO "^(cairo/)?cairo[-_.A-Za-z0-9]*\\.h$")
set(THIRD_PARTY_CAIRO_OWNERS engine_plot)

# The library whose folder is the longest prefix of `path` (a path relative to the root).
function(owner_of path out)
  set(best "")
  set(best_length 0)
  foreach(t ${LIBRARIES})
    set(folder "${FOLDER_${t}}/")
    string(LENGTH "${folder}" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL folder AND length GREATER best_length)
      set(best ${t})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(problems "")
file(GLOB_RECURSE files RELATIVE "${SOURCE_ROOT}"
     "${SOURCE_ROOT}/engine/*.h" "${SOURCE_ROOT}/engine/*.cpp"
     "${SOURCE_ROOT}/game/*.h" "${SOURCE_ROOT}/game/*.cpp"
     "${SOURCE_ROOT}/scenes/*.h" "${SOURCE_ROOT}/scenes/*.cpp"
     "${SOURCE_ROOT}/app/*.h" "${SOURCE_ROOT}/app/*.cpp"
     "${SOURCE_ROOT}/tests/*.h" "${SOURCE_ROOT}/tests/*.cpp"
     "${SOURCE_ROOT}/bench/*.h" "${SOURCE_ROOT}/bench/*.cpp")
foreach(file ${files})
  owner_of("${file}" lib)
  file(STRINGS "${SOURCE_ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
    string(REGEX MATCH "^[ \t]*#[ \t]*include[ \t]*\"" quoted "${line}")
    # A folder named internal/ is private to the folder that holds it.
    if(header MATCHES "^(.*)/internal/")
      set(private_to "${CMAKE_MATCH_1}/")
      string(LENGTH "${private_to}" length)
      string(SUBSTRING "${file}" 0 ${length} head)
      if(NOT head STREQUAL private_to)
        list(APPEND problems "${file}: includes ${header}, which is private to ${private_to}")
      endif()
    endif()
    if(quoted AND lib AND header MATCHES "^(engine|game|scenes|app)/")
      owner_of("${header}" target)
      if(target AND NOT target IN_LIST REACH_${lib})
        list(APPEND problems
             "${file}: includes ${header} of ${target}, which ${lib} does not link")
      endif()
    endif()
    if(NOT quoted AND lib)
      foreach(family SDL GL BULLET SQLITE PNG CAIRO)
        if(header MATCHES "${THIRD_PARTY_${family}}" AND NOT lib IN_LIST THIRD_PARTY_${family}_OWNERS)
          string(REPLACE ";" ", " owners "${THIRD_PARTY_${family}_OWNERS}")
          list(APPEND problems "${file}: includes <${header}>, which only ${owners} may include")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes against the dependency arrows:\n  ${text}")
endif()
message(STATUS "include rules: every include keeps to the dependency arrows")
