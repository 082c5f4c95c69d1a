# House vocabulary: libraries, tests, benchmarks, fuzzers and stand-ins are declared here once.
include_guard(GLOBAL)

set(YQ_TEST_HOME ${CMAKE_BINARY_DIR}/testhome)

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt.
function(yq_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# yq_add_library(<target> SHARED|STATIC|MODULE [OUTPUT_NAME name] [ALIAS Yq::X]
#                SOURCES ... [PUBLIC_DEPENDS ...] [PRIVATE_DEPENDS ...] [DEFINE EXPORT_MACRO])
# Default visibility is hidden: each shared library exports deliberately through its export header.
function(yq_add_library target kind)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;ALIAS;DEFINE" "SOURCES;PUBLIC_DEPENDS;PRIVATE_DEPENDS;INCLUDES" ${ARGN})
  add_library(${target} ${kind} ${ARG_SOURCES})
  if(ARG_ALIAS)
    add_library(${ARG_ALIAS} ALIAS ${target})
  endif()
  if(ARG_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(ARG_DEFINE)
    target_compile_definitions(${target} PRIVATE ${ARG_DEFINE})
  endif()
  if(ARG_INCLUDES)
    target_include_directories(${target} PUBLIC ${ARG_INCLUDES})
  else()
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(ARG_PUBLIC_DEPENDS)
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPENDS})
  endif()
  if(ARG_PRIVATE_DEPENDS)
    target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_DEPENDS})
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # The program's shared libraries go with it into <prefix>/lib; test equipment does not.
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${CMAKE_SOURCE_DIR}/tests/" under_tests)
  if((kind STREQUAL "SHARED" OR kind STREQUAL "MODULE") AND NOT under_tests EQUAL 0)
    install(TARGETS ${target} LIBRARY DESTINATION lib)
  endif()
endfunction()

# yq_add_client_library(<target> ALIAS Yq::X [PUBLIC_DEPENDS ...] [PRIVATE_DEPENDS ...])
# A library of the client program made of every source below its folder, sub-folders included;
# each folder that holds a header is on its include path. While the folder holds no code yet it is
# an interface library that passes its dependencies on.
function(yq_add_client_library target)
  cmake_parse_arguments(ARG "" "ALIAS" "PUBLIC_DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  set(compiled)
  foreach(file IN LISTS sources)
    if(file MATCHES "[.]h$")
      get_filename_component(dir ${file} DIRECTORY)
      list(APPEND dirs ${dir})
    else()
      list(APPEND compiled ${file})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  if(compiled)
    yq_add_library(${target} STATIC ALIAS ${ARG_ALIAS} SOURCES ${sources} INCLUDES ${dirs}
      PUBLIC_DEPENDS ${ARG_PUBLIC_DEPENDS} PRIVATE_DEPENDS ${ARG_PRIVATE_DEPENDS})
  else()
    add_library(${target} INTERFACE)
    add_library(${ARG_ALIAS} ALIAS ${target})
    target_include_directories(${target} INTERFACE ${dirs})
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC_DEPENDS})
  endif()
endfunction()

# yq_add_test(<name> SOURCES ... [DEPENDS ...] [LABELS ...] [ENVIRONMENT ...] [TIMEOUT s] [COST s] [ARGS ...] [GUI [SCREEN WxHxD]])
# Every test runs headless, with its own XDG folders under the build tree, never the user's.
# GUI: the test needs X or GL (web views, window lists, grabs, the client program): it runs
# under its own Xvfb server (scripts/xvfb-run-free.sh: the server picks a free display itself, so
# tests started together never race for a number) on the xcb platform and carries the label "gui".
# SCREEN: the size of that server's root window, 1920x1080x24 unless given.
# TARGET: runs an executable declared by an earlier yq_add_test again, under another name (for
# another ENVIRONMENT), without SOURCES.
# COST: the test's usual seconds; ctest starts the costliest first where it has no times of its
# own yet (a fresh tree), so that a long test does not start last.
# ENCODER: the test encodes video in real time and checks the files: it holds a lock that the other
# encoding tests share, so that no two encoders starve each other of frames, while the rest of the
# suite runs beside it. (Holding several of ctest's slots would start it only once the queue drains.)
function(yq_add_test name)
  cmake_parse_arguments(ARG "GUI;ENCODER" "TIMEOUT;WORKING_DIRECTORY;TARGET;COST;SCREEN" "SOURCES;DEPENDS;LABELS;ENVIRONMENT;ARGS" ${ARGN})
  if(ARG_TARGET)
    # Another run of an executable declared before.
    set(exe ${ARG_TARGET})
  else()
    set(exe ${name})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    # A test program's own sources are a third of the build: in the default build type they compile
    # at -O1 with line tables and function names only (gcc's -g1; clang's sanitizer trees already
    # have line tables). The libraries under test keep their flags.
    target_compile_options(${name} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O1>"
                           "$<$<AND:$<CONFIG:RelWithDebInfo>,$<COMPILE_LANG_AND_ID:CXX,GNU>>:-g1>")
    # The Qt Test waits without a time of their own allow a loaded machine (20 s, not 5).
    target_compile_options(${name} PRIVATE
                           "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/tests/support/testwaits/YqTestWaits.h>")
    if(YQ_SANITIZE)
      # The sanitized tree checks the libraries under test: a test program's own sources compile
      # without the checks (a third faster) and run on the sanitizer's allocator and leak check,
      # which YQ_ASAN_RUNTIME tells them.
      target_compile_options(${name} PRIVATE -fno-sanitize=all)
      target_compile_definitions(${name} PRIVATE YQ_ASAN_RUNTIME=1)
    endif()
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(ARG_GUI)
    if(NOT ARG_SCREEN)
      set(ARG_SCREEN 1920x1080x24)
    endif()
    add_test(NAME ${name}
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-run-free.sh "-screen 0 ${ARG_SCREEN} -nolisten tcp" $<TARGET_FILE:${exe}> ${ARG_ARGS}
      WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
    set(platform xcb)
    list(APPEND ARG_LABELS gui)
  else()
    add_test(NAME ${name} COMMAND ${exe} ${ARG_ARGS} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
    set(platform offscreen)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # Sanitized code runs several times slower.
  if(YQ_SANITIZE OR YQ_SANITIZE_THREAD)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 4")
  endif()
  # Allocation stacks unwound without frame pointers (slow; 8 frames reach Qt's platform set-up)
  # only where a Qt GUI application starts a platform; see the root CMakeLists.txt.
  string(REPLACE "ASAN_OPTIONS=" "ASAN_OPTIONS=$<$<IN_LIST:QT_GUI_LIB,$<TARGET_PROPERTY:${exe},COMPILE_DEFINITIONS>>:fast_unwind_on_malloc=0:>"
         sanitizer_env "${YQ_SANITIZER_ENV}")
  set(home ${YQ_TEST_HOME}/${name})
  set(environment "QT_QPA_PLATFORM=${platform};HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}/run;YQ_SOURCE_DIR=${CMAKE_SOURCE_DIR};YQ_BINARY_DIR=${CMAKE_BINARY_DIR};${sanitizer_env}${ARG_ENVIRONMENT}")
  # Each allocation and free keeps 20 frames of its stack, not 30: much of the sanitized suite's CPU
  # goes into taking those stacks (a widget test: 197 s at 30 frames, 113 s at 16, 72 s at 8). 20
  # still reach the deepest frame a leak suppression names (Mesa's set-up under glXChooseFBConfig,
  # 16 frames down). Error reports keep their whole stack; a test's own ASAN_OPTIONS may ask for more.
  if(YQ_SANITIZE)
    string(REPLACE "ASAN_OPTIONS=" "ASAN_OPTIONS=malloc_context_size=20:" environment "${environment}")
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    LABELS "${ARG_LABELS}"
    ENVIRONMENT "${environment}")
  if(ARG_COST)
    set_tests_properties(${name} PROPERTIES COST ${ARG_COST})
  endif()
  if(ARG_ENCODER)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK yq_encoder)
  endif()
  file(MAKE_DIRECTORY ${home}/run)
  file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# yq_add_benchmark(<name> SOURCES ... [DEPENDS ...]): built by default, run on demand.
function(yq_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# yq_add_fuzzer(<name> SOURCES ... [DEPENDS ...] [CORPUS dir] [SECONDS n])
# With YQ_FUZZ (clang) it is a libFuzzer target run for a short time as a test; in the normal
# build the same entry point runs once over every file of the corpus, as a regression test.
function(yq_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;SECONDS" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 20)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  if(YQ_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    file(MAKE_DIRECTORY ${workdir})
    add_test(NAME ${name}
      COMMAND ${name} -max_total_time=${ARG_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 ${workdir} ${ARG_CORPUS})
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:intercept_tls_get_addr=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan-qt.supp")
    add_dependencies(yq_fuzzers ${name})
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
    add_test(NAME ${name} COMMAND ${name} ${ARG_CORPUS})
    # Under the sanitizers the replay runs as the tests do (see yq_add_test).
    string(REPLACE "ASAN_OPTIONS=" "ASAN_OPTIONS=$<$<IN_LIST:QT_GUI_LIB,$<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>>:fast_unwind_on_malloc=0:>"
           sanitizer_env "${YQ_SANITIZER_ENV}")
    set_tests_properties(${name} PROPERTIES LABELS fuzz-replay TIMEOUT 120
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${sanitizer_env}")
  endif()
endfunction()

# yq_stand_in(<name> <what it replaces>): stand-ins are named at configure time.
function(yq_stand_in name what)
  set_property(GLOBAL APPEND PROPERTY YQ_STAND_INS "${name}: ${what}")
endfunction()

function(yq_print_summary)
  get_property(items GLOBAL PROPERTY YQ_STAND_INS)
  message(STATUS "Stand-ins for platform services and missing packages:")
  if(items)
    foreach(item IN LISTS items)
      message(STATUS "  ${item}")
    endforeach()
  else()
    message(STATUS "  (none)")
  endif()
endfunction()

# Writes the build's target graph to <build>/target-graph.tsv once every folder is read: one line
# per target of this tree, "name<TAB>type<TAB>source folder<TAB>sources<TAB>links", the lists
# separated by ";", aliases resolved to their targets, the sources with those passed on to the
# target's users. The layering, language and resource tests read it.
function(yq_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    yq_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(yq_write_target_graph)
  yq_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(lines "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(dir ${target} SOURCE_DIR)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(own ${target} LINK_LIBRARIES)
      get_target_property(sources ${target} SOURCES)
      if(own)
        list(APPEND links ${own})
      endif()
    else()
      set(sources "")
    endif()
    get_target_property(passed ${target} INTERFACE_LINK_LIBRARIES)
    if(passed)
      list(APPEND links ${passed})
    endif()
    set(resolved "")
    foreach(item IN LISTS links)
      string(REGEX REPLACE "^[$]<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      if(item MATCHES "[$]<" OR item STREQUAL "")
        continue()
      endif()
      if(TARGET ${item})
        get_target_property(real ${item} ALIASED_TARGET)
        if(real)
          set(item ${real})
        endif()
      endif()
      list(APPEND resolved ${item})
    endforeach()
    list(REMOVE_DUPLICATES resolved)
    if(NOT sources)
      set(sources "")
    endif()
    # Sources a target passes on are built into its users (the translation's resources).
    get_target_property(passed_sources ${target} INTERFACE_SOURCES)
    if(passed_sources)
      list(APPEND sources ${passed_sources})
    endif()
    string(APPEND lines "${target}\t${type}\t${dir}\t${sources}\t${resolved}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/target-graph.tsv "${lines}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL yq_write_target_graph)
