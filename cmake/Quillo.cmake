# Helpers shared by every module's CMakeLists.txt.

# quillo_sources(VAR DIR...): every .cpp below the given folders, found again when files are added.
function(quillo_sources var)
  set(all "")
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  set(${var} ${all} PARENT_SCOPE)
endfunction()

# quillo_tests(PREFIX LIBS lib... [SUPPORT dir]): one test program per tests/*Test.cpp of the
# calling module, each registered with CTest. Files in tests/support/ are linked into all of them.
function(quillo_tests prefix)
  if(NOT QUILLO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*Test.cpp)
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
  set(support_lib "")
  if(support)
    set(support_lib ${prefix}_test_support)
    add_library(${support_lib} STATIC ${support})
    target_include_directories(${support_lib} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/tests/support)
    target_link_libraries(${support_lib} PUBLIC ${T_LIBS} GTest::gtest GTest::gmock)
  endif()
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${src})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${support_lib} ${T_LIBS} GTest::gtest_main GTest::gmock)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      LABELS ${prefix}
      TIMEOUT 300
      ENVIRONMENT "QUILLO_DEFAULTS=${CMAKE_BINARY_DIR}/test-home/defaults.json;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home;QUILLO_SOURCE_DIR=${CMAKE_SOURCE_DIR};QUILLO_BUILD_DIR=${CMAKE_BINARY_DIR};QUILLO_PLUGIN_DIR=${QUILLO_PLUGIN_DIR}")
  endforeach()
endfunction()
