# vorlix_library(<folder> DEPENDS <targets...> [EXCLUDE <files...>])
# One static library per source folder; its sources are every .cpp below it.
# Includes are written from the repository root ("core/String.h"), but the
# root itself is on no include path: each library publishes a folder of its
# own in the build tree holding one link, to its source folder. A library
# thus sees itself and what it links (its DEPENDS, transitively) and nothing
# above it; an include that runs back up does not compile.
function(vorlix_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(vorlix_${name} STATIC ${sources})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(include_folder ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${include_folder})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_folder}/${folder} SYMBOLIC)
  target_include_directories(vorlix_${name} PUBLIC ${include_folder})
  target_link_libraries(vorlix_${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# vorlix_tests(<folder> DEPENDS <targets...> [EXCLUDE <files...>])
# One test program per test folder, every .cpp below it but the excluded ones (programs of their
# own); each case is its own CTest test.
function(vorlix_tests name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT sources)
    return()
  endif()
  # Each test has a per-user folder of its own.
  add_executable(${name}_tests ${sources} ${CMAKE_SOURCE_DIR}/tests/support/PerTestUserFolder.cpp)
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}_tests
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    # Parameter values may hold pointers: name cases by their index.
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()
