# All third-party libraries come from Debian packages installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(nlohmann_json REQUIRED)
# fmt and spdlog in their header-only modes, as in the browser build: the few of their functions the
# game calls are compiled into it and linked with the rest of its code, where two shared libraries
# kept about 0.6 MB of their pages resident from the first log line on.
add_library(fmt::fmt INTERFACE IMPORTED)
set_property(TARGET fmt::fmt PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
# Debian's spdlog formats through the external fmt (its tweakme.h says so as well).
add_library(spdlog::spdlog INTERFACE IMPORTED)
set_property(TARGET spdlog::spdlog PROPERTY INTERFACE_COMPILE_DEFINITIONS SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
set_property(TARGET spdlog::spdlog PROPERTY INTERFACE_LINK_LIBRARIES fmt::fmt)
find_package(SQLite3 REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenAL REQUIRED)
find_package(Bullet REQUIRED) # CMake's FindBullet: BULLET_INCLUDE_DIRS, BULLET_LIBRARIES
find_package(CLI11 REQUIRED) # CLI11::CLI11
pkg_check_modules(epoxy REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(stb REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(imgui REQUIRED IMPORTED_TARGET imgui)

# The GL entry points: libepoxy finds GL 3.3 core or GLES 3.0 at run time.
add_library(gl_api INTERFACE)
target_link_libraries(gl_api INTERFACE PkgConfig::epoxy)

# Bullet as one imported target; its headers are system headers so their warnings stay out of ours.
add_library(bullet INTERFACE)
target_include_directories(bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bullet INTERFACE ${BULLET_LIBRARIES})
