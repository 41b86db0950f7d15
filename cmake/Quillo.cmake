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

# quillo_part_rpath(TARGET): a shared part finds the parts it links beside itself.
function(quillo_part_rpath target)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
endfunction()

# Tests talk to servers on loopback only: a request to any other host goes to a proxy on a
# closed loopback port and fails there at once, never reaching a resolver or the internet (loopback
# names are never proxied).
set(QUILLO_TEST_OFFLINE "ALL_PROXY=http://127.0.0.1:9;NO_PROXY=localhost,.localhost,127.0.0.1,::1")

# quillo_tests(PREFIX [DIR dir] LIBS lib...): one test program per DIR/*Test.cpp of the calling
# module (DIR is tests unless given), each registered with CTest. Files in DIR/support/ are
# linked into all of them, as the library PREFIX_test_support (PREFIX_ROOM_test_support for a
# DIR tests/ROOM).
function(quillo_tests prefix)
  if(NOT QUILLO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "DIR" "LIBS" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR tests)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*Test.cpp)
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/support/*.cpp)
  set(support_lib "")
  if(support)
    set(support_lib ${prefix}_test_support)
    if(NOT T_DIR STREQUAL "tests")
      get_filename_component(room ${T_DIR} NAME)
      set(support_lib ${prefix}_${room}_test_support)
    endif()
    add_library(${support_lib} STATIC ${support})
    target_include_directories(${support_lib} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/support)
    target_link_libraries(${support_lib} PUBLIC ${T_LIBS} GTest::gtest GTest::gmock)
  endif()
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${src})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${target} PRIVATE quillo_sanitizer_options ${support_lib} ${T_LIBS} GTest::gtest_main GTest::gmock)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      LABELS ${prefix}
      TIMEOUT 300
      ENVIRONMENT "${QUILLO_TEST_OFFLINE};QUILLO_DEFAULTS=${CMAKE_BINARY_DIR}/test-home/defaults.json;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-home/cache;XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-home/state;QUILLO_SOURCE_DIR=${CMAKE_SOURCE_DIR};QUILLO_BUILD_DIR=${CMAKE_BINARY_DIR};QUILLO_PLUGIN_DIR=${QUILLO_PLUGIN_DIR}")
  endforeach()
endfunction()

# quillo_add_bundle(NAME PRINCIPAL_CLASS class SOURCES src... [RESOURCES dir] [LIBS lib...]
#                   [OUTPUT_DIRECTORY dir] [NO_INSTALL])
# Builds the plug-in bundle NAME.plugin in OUTPUT_DIRECTORY (default build/plugins): NAME.so,
# manifest.json naming the principal class, and Resources/ copied from RESOURCES (which holds
# LANG.lproj/TABLE.json). The target is NAME_plugin. The bundle links the shared library
# libquillo.so.0 by its soname, as the programs that load it do; installed to
# <prefix>/lib/quillo/plugins.
function(quillo_add_bundle name)
  cmake_parse_arguments(B "NO_INSTALL" "PRINCIPAL_CLASS;RESOURCES;OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT B_PRINCIPAL_CLASS OR NOT B_SOURCES)
    message(FATAL_ERROR "quillo_add_bundle(${name}): PRINCIPAL_CLASS and SOURCES are required")
  endif()
  if(NOT B_OUTPUT_DIRECTORY)
    set(B_OUTPUT_DIRECTORY ${QUILLO_PLUGIN_DIR})
  endif()
  set(bundle ${B_OUTPUT_DIRECTORY}/${name}.plugin)
  set(target ${name}_plugin)

  add_library(${target} MODULE ${B_SOURCES})
  # Installed in lib/quillo/plugins/NAME.plugin, two folders below the shared libraries; built in
  # build/plugins/NAME.plugin, two folders below build/lib/quillo.
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".so" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${bundle} INSTALL_RPATH "$ORIGIN/../..;$ORIGIN/../../${QUILLO_PART_DIR}")
  target_link_libraries(${target} PRIVATE trv ${B_LIBS})

  set(manifest ${bundle}/manifest.json)
  file(GENERATE OUTPUT ${manifest}
    CONTENT "{\n  \"principalClass\": \"${B_PRINCIPAL_CLASS}\",\n  \"executable\": \"${name}.so\"\n}\n")

  set(copied "")
  if(B_RESOURCES)
    get_filename_component(resources ${B_RESOURCES} ABSOLUTE)
    file(GLOB_RECURSE tables CONFIGURE_DEPENDS RELATIVE ${resources} ${resources}/*.lproj/*.json)
    foreach(table ${tables})
      add_custom_command(OUTPUT ${bundle}/Resources/${table}
        COMMAND ${CMAKE_COMMAND} -E copy ${resources}/${table} ${bundle}/Resources/${table}
        DEPENDS ${resources}/${table}
        COMMENT "Copying ${name}.plugin/Resources/${table}")
      list(APPEND copied ${bundle}/Resources/${table})
    endforeach()
    target_sources(${target} PRIVATE ${copied})
  endif()

  if(NOT B_NO_INSTALL)
    set(destination lib/quillo/plugins/${name}.plugin)
    install(TARGETS ${target} LIBRARY DESTINATION ${destination})
    install(FILES ${manifest} DESTINATION ${destination})
    if(B_RESOURCES)
      install(DIRECTORY ${resources}/ DESTINATION ${destination}/Resources FILES_MATCHING PATTERN "*.json")
    endif()
  endif()
endfunction()
