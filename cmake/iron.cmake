# Helpers shared by every module: warnings, one static library per module, tests by module label.

add_library(iron_warnings INTERFACE)
target_compile_options(iron_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)

# iron_module(NAME SOURCES a.cpp b.cpp DEPS iron_core ...): the static library iron_NAME.
function(iron_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(iron_${name} STATIC ${M_SOURCES})
  target_include_directories(iron_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(iron_${name} PUBLIC ${M_DEPS} PRIVATE iron_warnings ${M_PRIVATE_DEPS})
endfunction()

# iron_test(LABEL SOURCES a_test.cpp ... DEPS iron_x ...): one GoogleTest binary per module,
# each test case registered with CTest under the module's label.
function(iron_test label)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  set(target test_${label})
  add_executable(${target} ${T_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${T_DEPS} iron_testkit GTest::gtest GTest::gmock GTest::gtest_main iron_warnings)
  target_compile_definitions(${target} PRIVATE
    IRON_SOURCE_DIR="${PROJECT_SOURCE_DIR}" IRON_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${target} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
