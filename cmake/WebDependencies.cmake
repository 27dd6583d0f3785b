# The third-party libraries of the WebAssembly build (emcmake), under the names cmake/Dependencies.cmake
# gives the native ones, so the source tree's CMakeLists link them unchanged. They come from the prefix
# scripts/web-deps builds: static libraries compiled with emscripten (Bullet, SQLite, stb, tinygltf) and
# headers copied from the Debian packages. OpenAL and WebGL come with emscripten itself. SDL2, epoxy,
# ImGui, GTest and benchmark have no web build: nothing here defines them.

# The repository root is the folder above this file: the same as CMAKE_SOURCE_DIR for the top-level
# project, and still right for a project configured from a subfolder (Tools/WebSmoke).
get_filename_component(_tarnwick_web_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
# C++ exceptions are native WebAssembly ones (throw and catch in the module itself) unless asked
# otherwise; JavaScript-emulated ones leave the module for every call that may throw inside a try or
# past a destructor. The libraries of each mode are built into a prefix of their own.
set(TARNWICK_WEB_EXCEPTIONS wasm CACHE STRING
    "C++ exceptions of the browser build: wasm (native), js (emulated through JavaScript) or none")
set_property(CACHE TARNWICK_WEB_EXCEPTIONS PROPERTY STRINGS wasm js none)
set(TARNWICK_WEB_DEPS_PREFIX "" CACHE PATH
    "Where scripts/web-deps put the WebAssembly builds of the third-party libraries (empty: its prefix for TARNWICK_WEB_EXCEPTIONS)")
if(TARNWICK_WEB_DEPS_PREFIX)
  set(TARNWICK_WEB_PREFIX "${TARNWICK_WEB_DEPS_PREFIX}")
else()
  set(TARNWICK_WEB_PREFIX "${_tarnwick_web_root}/build/web/deps/${TARNWICK_WEB_EXCEPTIONS}/prefix")
endif()

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/WebDependencies.cmake is for the WebAssembly build: configure with emcmake")
endif()
if(NOT EXISTS "${TARNWICK_WEB_PREFIX}/web-deps.cmake")
  message(FATAL_ERROR "No web libraries in ${TARNWICK_WEB_PREFIX}: run "
                      "WEB_DEPS_EXCEPTIONS=${TARNWICK_WEB_EXCEPTIONS} scripts/web-deps first")
endif()
# What the libraries were built with (TARNWICK_WEB_DEPS_EXCEPTIONS and its flags, versions).
include("${TARNWICK_WEB_PREFIX}/web-deps.cmake")
# Objects built for two exception modes must not be linked into one program.
if(NOT "${TARNWICK_WEB_DEPS_EXCEPTIONS}" STREQUAL "${TARNWICK_WEB_EXCEPTIONS}")
  message(FATAL_ERROR "The web libraries in ${TARNWICK_WEB_PREFIX} were built for exceptions "
                      "'${TARNWICK_WEB_DEPS_EXCEPTIONS}', this build asks for '${TARNWICK_WEB_EXCEPTIONS}': run "
                      "WEB_DEPS_EXCEPTIONS=${TARNWICK_WEB_EXCEPTIONS} scripts/web-deps")
endif()

# Every emcc call of the build runs in the environment scripts/web-deps builds in (the reasons are
# there): emscripten's system libraries come from, and are built into, the writable cache under
# build/web, and its JS optimiser finds Debian's acorn. The launchers carry it: no shell set-up needed.
set(TARNWICK_WEB_EM_CACHE "${_tarnwick_web_root}/build/web/em-cache"
    CACHE PATH "emscripten's cache of system libraries for the web build")
set(_web_node_path "/usr/share/nodejs")
if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
  string(APPEND _web_node_path ":$ENV{NODE_PATH}")
endif()
foreach(kind C_COMPILER CXX_COMPILER C_LINKER CXX_LINKER)
  set(CMAKE_${kind}_LAUNCHER "${CMAKE_COMMAND}" -E env "EM_CACHE=${TARNWICK_WEB_EM_CACHE}" "EM_FROZEN_CACHE="
                             "NODE_PATH=${_web_node_path}" ${CMAKE_${kind}_LAUNCHER})
endforeach()

set(_web_include "${TARNWICK_WEB_PREFIX}/include")
set(_web_lib "${TARNWICK_WEB_PREFIX}/lib")

# A static library of the prefix as an imported target over its include folder; imported include
# folders are system headers, so their warnings stay out of ours.
function(_tarnwick_web_static target file include)
  if(NOT EXISTS "${_web_lib}/${file}")
    message(FATAL_ERROR "${_web_lib}/${file} is missing: run scripts/web-deps")
  endif()
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${_web_lib}/${file}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${include}")
endfunction()

# A header-only library of the prefix.
function(_tarnwick_web_headers target)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_web_include}")
endfunction()

# No pthreads in the web build: linking Threads::Threads asks for nothing.
add_library(Threads::Threads INTERFACE IMPORTED)
set(Threads_FOUND TRUE)
set(CMAKE_THREAD_LIBS_INIT "")

_tarnwick_web_headers(nlohmann_json::nlohmann_json)
_tarnwick_web_headers(glm::glm)
_tarnwick_web_headers(CLI11::CLI11)
_tarnwick_web_headers(fmt::fmt)
set_property(TARGET fmt::fmt PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
# Debian's spdlog formats through the external fmt (its tweakme.h says so as well).
_tarnwick_web_headers(spdlog::spdlog)
set_property(TARGET spdlog::spdlog PROPERTY INTERFACE_COMPILE_DEFINITIONS SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
set_property(TARGET spdlog::spdlog PROPERTY INTERFACE_LINK_LIBRARIES fmt::fmt)
set(nlohmann_json_FOUND TRUE)
set(glm_FOUND TRUE)
set(CLI11_FOUND TRUE)
set(fmt_FOUND TRUE)
set(spdlog_FOUND TRUE)

_tarnwick_web_static(SQLite::SQLite3 libsqlite3.a "${_web_include}")
set(SQLite3_FOUND TRUE)
set(SQLite3_INCLUDE_DIRS "${_web_include}")
set(SQLite3_LIBRARIES "${_web_lib}/libsqlite3.a")
set(SQLite3_VERSION "${TARNWICK_WEB_SQLITE_VERSION}")

# Bullet as the native file has it: one target over the variables CMake's FindBullet sets.
set(BULLET_FOUND TRUE)
set(BULLET_INCLUDE_DIRS "${_web_include}/bullet")
set(BULLET_LIBRARIES "")
foreach(library BulletDynamics BulletCollision LinearMath)
  if(NOT EXISTS "${_web_lib}/lib${library}.a")
    message(FATAL_ERROR "${_web_lib}/lib${library}.a is missing: run scripts/web-deps")
  endif()
  list(APPEND BULLET_LIBRARIES "${_web_lib}/lib${library}.a")
endforeach()
add_library(bullet INTERFACE)
target_include_directories(bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bullet INTERFACE ${BULLET_LIBRARIES})

# stb's implementations, and tinygltf's over them (Debian's libtinygltf links libstb the same way).
# tinygltf catches exceptions: a program that links it links the exception runtime it was built for.
_tarnwick_web_static(PkgConfig::stb libstb.a "${_web_include}/stb")
_tarnwick_web_static(PkgConfig::tinygltf libtinygltf.a "${_web_include}")
set_property(TARGET PkgConfig::tinygltf PROPERTY INTERFACE_LINK_LIBRARIES PkgConfig::stb)
set_property(TARGET PkgConfig::tinygltf PROPERTY INTERFACE_LINK_OPTIONS ${TARNWICK_WEB_EXCEPTION_FLAGS})
set(stb_FOUND TRUE)
set(tinygltf_FOUND TRUE)

# emscripten's own OpenAL (headers <AL/al.h>, <AL/alc.h> in its system root) and WebGL 2 as OpenGL ES 3
# (<GLES3/gl3.h>).
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES openal)
set(OPENAL_FOUND TRUE)
set(OPENAL_LIBRARY openal)
add_library(OpenGL::GLES3 INTERFACE IMPORTED)
set_property(TARGET OpenGL::GLES3 PROPERTY INTERFACE_LINK_OPTIONS -sUSE_WEBGL2=1 -sFULL_ES3=1)

# The source tree asks pkg-config for some modules where it uses them (tinygltf in Engine/Render).
# pkg-config has no WebAssembly modules: this stand-in answers from the targets above, and stops with
# a clear message for a module the web build does not have.
macro(pkg_check_modules prefix)
  cmake_parse_arguments(_web_pkg "REQUIRED;QUIET;IMPORTED_TARGET;GLOBAL;NO_CMAKE_PATH;NO_CMAKE_ENVIRONMENT_PATH"
                        "" "" ${ARGN})
  if(TARGET PkgConfig::${prefix})
    set(${prefix}_FOUND TRUE)
  elseif(_web_pkg_REQUIRED)
    message(FATAL_ERROR "The web build has no ${prefix} (${_web_pkg_UNPARSED_ARGUMENTS}): "
                        "leave the folder that needs it out of the web configuration")
  else()
    set(${prefix}_FOUND FALSE)
  endif()
endmacro()

# The GL entry points of the web build (libepoxy's part on the desktop).
add_library(gl_api INTERFACE)
target_link_libraries(gl_api INTERFACE OpenGL::GLES3)
