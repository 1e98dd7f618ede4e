# The dependency arrows, kept by the build: a source file may include a project header only
# from its own library or from a library its library links (directly or through others), a
# folder named internal/ is private to the folder above it, and the third-party headers of
# SDL, OpenGL, Bullet, SQLite, libpng and cairo stay inside the libraries that wrap them.
#
# sideslip_include_rules() runs once at the end of configuration: it records every project
# library (its folder and what it may reach) in include_rules.cmake in the build directory,
# checks the tree at once (a forbidden include fails the configure) and registers the same
# check as the test IncludeRules, so an include added after configuring fails the test run.

function(_sideslip_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _sideslip_collect_targets("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(sideslip_include_rules)
  set(libraries "")
  foreach(top engine game scenes app)
    _sideslip_collect_targets("${CMAKE_SOURCE_DIR}/${top}" found)
    foreach(t ${found})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND libraries ${t})
      endif()
    endforeach()
  endforeach()

  set(rules "# Written by cmake/IncludeRules.cmake at configure time.\n")
  string(APPEND rules "set(SOURCE_ROOT \"${CMAKE_SOURCE_DIR}\")\nset(LIBRARIES ${libraries})\n")
  foreach(t ${libraries})
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${dir}")
    # Everything the library reaches: the closure of its project links.
    set(reach ${t})
    set(queue ${t})
    while(queue)
      list(POP_FRONT queue current)
      get_target_property(ctype ${current} TYPE)
      set(links "")
      if(NOT ctype STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${current} LINK_LIBRARIES)
      endif()
      get_target_property(ilinks ${current} INTERFACE_LINK_LIBRARIES)
      foreach(dep ${links} ${ilinks})
        if(dep IN_LIST libraries AND NOT dep IN_LIST reach)
          list(APPEND reach ${dep})
          list(APPEND queue ${dep})
        endif()
      endforeach()
    endwhile()
    string(APPEND rules "set(FOLDER_${t} \"${folder}\")\nset(REACH_${t} ${reach})\n")
  endforeach()
  set(rules_file "${CMAKE_BINARY_DIR}/include_rules.cmake")
  file(WRITE "${rules_file}" "${rules}")

  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DRULES=${rules_file} -P "${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${output}")
  endif()
  if(SIDESLIP_TESTS)
    add_test(NAME IncludeRules
             COMMAND "${CMAKE_COMMAND}" -DRULES=${rules_file} -P "${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake")
  endif()
endfunction()
