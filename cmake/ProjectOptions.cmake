# Release programs on Linux: every function and object in a section of its own, so that the linker
# drops what nothing reaches, and relative relocations packed (DT_RELR, glibc 2.36) instead of one
# 24-byte entry each that the loader reads at start. Both leave fewer of the program's pages mapped in
# at start. The linker keeps the static registrations together (.text.startup); the game goes further
# and links all the code its start runs in one block (tarnwick_order_startup_code). Sanitizer, fuzzer
# and browser builds keep their own linking.
option(TARNWICK_RELEASE_SECTION_GC "Release builds drop unreferenced sections and pack relocations" ON)
set(TARNWICK_RELEASE_LINK_CUTS OFF)
if(TARNWICK_RELEASE_SECTION_GC AND NOT EMSCRIPTEN AND NOT TARNWICK_SANITIZE AND NOT TARNWICK_LIBFUZZER
   AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(TARNWICK_RELEASE_LINK_CUTS ON)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" TARNWICK_LINKER_PACKS_RELOCATIONS)
endif()
function(tarnwick_set_release_link_options target)
  if(NOT TARNWICK_RELEASE_LINK_CUTS)
    return()
  endif()
  set(release $<CONFIG:Release,MinSizeRel>)
  target_compile_options(${target} INTERFACE $<${release}:-ffunction-sections -fdata-sections>)
  target_link_options(${target} INTERFACE $<${release}:LINKER:--gc-sections>)
  if(TARNWICK_LINKER_PACKS_RELOCATIONS)
    target_link_options(${target} INTERFACE $<${release}:LINKER:-z,pack-relative-relocs>)
  endif()
endfunction()

# tarnwick_order_startup_code(target script): the release link puts the code sections the script lists
# (the functions a start runs, written by scripts/startup-order) first and together.
function(tarnwick_order_startup_code target script)
  if(NOT TARNWICK_RELEASE_LINK_CUTS OR NOT EXISTS ${script})
    return()
  endif()
  target_link_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:LINKER:-T,${script}>)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()

function(tarnwick_set_project_options target)
  target_compile_options(${target} INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                             -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                             # designated initializers leave the rest at their defaults on purpose
                                             -Wno-missing-field-initializers)
  if(TARNWICK_WERROR)
    target_compile_options(${target} INTERFACE -Werror)
  endif()
  # GCC 12's flow-sensitive warnings misfire inside libstdc++ once inlined at -O2/-O3 (GCC bug 105329
  # and kin: std::string copies reported as overlapping memcpy); they stay on in the debug build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict -Wno-array-bounds
                                               -Wno-stringop-overflow -Wno-stringop-overread>)
  endif()
  if(TARNWICK_SANITIZE)
    target_compile_options(${target} INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
    target_link_options(${target} INTERFACE -fsanitize=address,undefined)
  endif()
  tarnwick_set_release_link_options(${target})
  if(TARNWICK_LIBFUZZER)
    # clang 14 cannot assemble coroutines with both the coverage and the function-type checks
    # ("Cannot represent a difference across sections"); the function check is the one dropped.
    target_compile_options(${target} INTERFACE -fsanitize=fuzzer-no-link -fno-sanitize=function)
  endif()
endfunction()

# tarnwick_add_library(name SOURCES ... LIBS ...): a static library of the project.
function(tarnwick_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC project_options ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_LIBS})
endfunction()

# tarnwick_add_test(name SOURCES ... LIBS ... [LABELS ...]): one GoogleTest program, each case a ctest test.
function(tarnwick_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE project_options ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE TARNWICK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TARNWICK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Tests run on the source tree's content, which includes what the build synthesises.
  if(TARGET game_sounds)
    add_dependencies(${name} game_sounds)
  endif()
  # No test needs a session bus. Without one, the system libraries SDL loads would launch one: a fork
  # from a process whose audio and sanitizer threads may hold locks, which once hung a test.
  set(properties ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=disabled:")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties} TEST_PREFIX "${name}.")
endfunction()

# tarnwick_add_bench(name [GROWTH] SOURCES ... LIBS ...): one Google Benchmark program. GROWTH gives it
# the main that prints the growth exponent of each size sweep after the report.
function(tarnwick_add_bench name)
  cmake_parse_arguments(ARG "GROWTH" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GROWTH)
    set(bench_main tarnwick_bench_growth_main)
  else()
    set(bench_main benchmark::benchmark_main)
  endif()
  target_link_libraries(${name} PRIVATE project_options ${ARG_LIBS} benchmark::benchmark ${bench_main})
  if(TARGET game_sounds)
    add_dependencies(${name} game_sounds)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# tarnwick_add_subfolders(a b c): add each listed folder that has a CMakeLists.txt (folders appear as
# their subsystem is built, so a missing one is not an error).
function(tarnwick_add_subfolders)
  foreach(folder ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()
