# Shared build rules: warnings, sanitizers and the helpers every folder uses.

set(XQ_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(XQ_WERROR)
  list(APPEND XQ_WARNINGS -Werror)
endif()

if(XQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(XQ_SANITIZED=1)
endif()

# Header-only libraries' code compiled into ours (the image coders) runs without the
# sanitizers: checked that way, decoding made every screen's first showing many times slower in
# the sanitizer build. Our calls into them stay checked.
function(xq_unsanitized)
  if(XQ_SANITIZE)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -fno-sanitize=all)
  endif()
endfunction()

# Add each listed folder; a folder without a CMakeLists.txt is a mistake in the list (a misspelt
# name would otherwise drop a library silently), so list a folder only once it is built.
function(xq_add_subdirs)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "xq_add_subdirs: no folder ${CMAKE_CURRENT_SOURCE_DIR}/${dir} with a CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# Project warnings for one of our own targets (third-party headers are included as SYSTEM).
function(xq_warnings target)
  target_compile_options(${target} PRIVATE ${XQ_WARNINGS})
endfunction()

# xq_library(<name> [COMPONENTS] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library whose public headers are included by path from the repository root
# ("engine/position.h"). COMPONENTS marks a library whose components data files name; see
# xq_link_components.
function(xq_library name)
  cmake_parse_arguments(ARG "COMPONENTS" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(ARG_COMPONENTS)
    set_property(GLOBAL APPEND PROPERTY XQ_COMPONENT_LIBRARIES ${name})
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  xq_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY XQ_LIBRARIES ${name})
endfunction()

# xq_header_check(<folder> ...)
# Compiles every header under the folders alone in a translation unit of its own, so a header
# that leans on what its includer happened to include first fails the build (target
# xq_header_check, part of the default build).
function(xq_header_check)
  set(sources "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
         ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
      set(unit ${CMAKE_BINARY_DIR}/header_check/${header}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n")
      list(APPEND sources ${unit})
    endforeach()
  endforeach()
  get_property(libraries GLOBAL PROPERTY XQ_LIBRARIES)
  foreach(library IN LISTS libraries)
    get_target_property(dependencies ${library} LINK_LIBRARIES)
    foreach(dependency IN LISTS dependencies)  # private ones too: their headers are included
      if(TARGET ${dependency})  # folder-scoped imports are seen only where they were found
        list(APPEND libraries ${dependency})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES libraries)
  add_library(xq_header_check OBJECT ${sources})
  target_link_libraries(xq_header_check PRIVATE ${libraries})
  xq_warnings(xq_header_check)
endfunction()

# xq_link_components(<target>)
# Components register themselves only when their object files are linked, and scenes and
# templates name them where no code does: a program that opens packaged screens takes every
# object of every component library (those defined so far). The objects go in once each; the
# libraries themselves still supply their dependencies.
function(xq_link_components target)
  get_property(libraries GLOBAL PROPERTY XQ_COMPONENT_LIBRARIES)
  foreach(library IN LISTS libraries)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${library}>)
  endforeach()
  target_link_libraries(${target} PRIVATE ${libraries})
endfunction()

# xq_executable(<name> SOURCES ... [LIBS ...])
function(xq_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  xq_warnings(${name})
endfunction()

# xq_test(<name> SOURCES ... [LIBS ...] [LABELS ...])
# One GoogleTest executable; each test case becomes its own ctest entry.
# Label a suite "slow" when it is too slow to repeat under the sanitizers.
function(xq_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  xq_warnings(${name})
  set(props TIMEOUT 600)
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES ${props})
endfunction()

# xq_asio: Boost.Asio and Beast with OpenSSL, for the WebSocket client and the loopback servers.
# After inlining, Asio's scheduler trips -Wnull-dereference inside its own headers (a false
# positive), so the targets that use it turn that one warning off.
find_package(Boost 1.74 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)
add_library(xq_asio INTERFACE)
target_link_libraries(xq_asio INTERFACE Boost::headers OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
target_compile_options(xq_asio INTERFACE -Wno-null-dereference)
