# x3dtools_add_test_program(NAME
#   SOURCES file...          the program's sources
#   LINK target...           what it links, privately, with GTest::gtest_main
#                            or GTest::gtest (a source of its own has main);
#                            test_support is always linked
#   TARGET_FILES MACRO=target...
#                            MACRO names the built file of target, as a string
#                            (MACRO="path"); the target is built before the tests
#   DEFINES MACRO=value...   other values the sources read, each a string
#                            (MACRO="value"); generator expressions work
#   ARTIFACTS                ARTIFACT_DIR names the build's artifacts folder,
#                            where tests leave the pictures they take
#   SERIAL                   its tests run alone: they take the display's
#                            focus, spawn the real programs, or hold much memory
#   TIMEOUT seconds          each test's limit, where the default is too short
# )
# A gtest program whose tests are discovered and run through the area's
# launcher (CMAKE_CROSSCOMPILING_EMULATOR, set by tests/CMakeLists.txt).
function(x3dtools_add_test_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ARTIFACTS;SERIAL" "TIMEOUT" "SOURCES;LINK;TARGET_FILES;DEFINES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "x3dtools_add_test_program(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LINK} test_support)

  set(definitions)
  foreach(pair IN LISTS arg_TARGET_FILES)
    x3dtools_split_definition(${name} TARGET_FILES "${pair}")
    list(APPEND definitions "${macro}=\"$<TARGET_FILE:${value}>\"")
    add_dependencies(${name} ${value})
  endforeach()
  foreach(pair IN LISTS arg_DEFINES)
    x3dtools_split_definition(${name} DEFINES "${pair}")
    list(APPEND definitions "${macro}=\"${value}\"")
  endforeach()
  if(arg_ARTIFACTS)
    list(APPEND definitions "ARTIFACT_DIR=\"${CMAKE_BINARY_DIR}/artifacts\"")
  endif()
  if(definitions)
    target_compile_definitions(${name} PRIVATE ${definitions})
  endif()

  set(properties)
  if(arg_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if(arg_TIMEOUT)
    list(APPEND properties TIMEOUT ${arg_TIMEOUT})
  endif()
  if(properties)
    gtest_discover_tests(${name} PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name})
  endif()
endfunction()

# Sets macro and value from "MACRO=value", the way the caller's `keyword`
# argument of x3dtools_add_test_program gives them.
macro(x3dtools_split_definition program keyword pair)
  if(NOT "${pair}" MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.+)$")
    message(FATAL_ERROR "x3dtools_add_test_program(${program}): ${keyword} takes MACRO=value, not '${pair}'")
  endif()
  set(macro ${CMAKE_MATCH_1})
  set(value "${CMAKE_MATCH_2}")
endmacro()
