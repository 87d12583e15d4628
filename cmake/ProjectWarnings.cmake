# Warnings as errors for the project's own targets; third-party headers come in as SYSTEM.
function(project_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -Werror)
  # GCC 12 at -O3 reports overlapping copies inside its own std::string code (a known false
  # positive), which would fail Release builds of correct code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# One test executable per test source, registered with ctest.
function(add_gtest_files library)
  foreach(src IN LISTS ARGN)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${library} GTest::gtest GTest::gtest_main)
    project_warnings(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
  endforeach()
endfunction()
