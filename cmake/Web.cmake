# The browser build (Emscripten). It provides the same targets as the
# desktop's package look-ups, backed by what Emscripten ships (WebGL2,
# OpenAL, html5) and by Bullet compiled from Debian's own source package,
# which scripts/build-web fetches and passes in as AERODUEL_BULLET_SOURCE.

set(AERODUEL_BULLET_SOURCE "" CACHE PATH "Unpacked Bullet source tree (Debian's source package)")
if(NOT EXISTS "${AERODUEL_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp")
    message(FATAL_ERROR "The web build needs Bullet's source: set AERODUEL_BULLET_SOURCE to the unpacked "
                        "source package (scripts/build-web does this); '${AERODUEL_BULLET_SOURCE}' has no src/")
endif()

# Exceptions are caught in the data loaders (JSON parsing), so they must work.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Standard headers Emscripten's C++ library lacks or names differently
# (<coroutine>), and the GL loader's header mapped onto WebGL2.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/engine/platform/web/compat")
# GLM's half floats use volatile compound assignment, which C++20 deprecates.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-deprecated-volatile)

# Header-only host libraries, reached through a folder of links so that the
# host's /usr/include (with its glibc and desktop headers) stays out of the
# compile. SDL2/ only serves the scancode enumeration (the USB HID numbers).
set(web_host_include "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${web_host_include}")
foreach(pair "glm=/usr/include/glm" "nlohmann=/usr/include/nlohmann" "stb=/usr/include/stb"
             "SDL2=${EMSCRIPTEN_ROOT_PATH}/system/include/SDL")
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 link_name)
    list(GET pair 1 link_target)
    if(NOT EXISTS "${link_target}")
        message(FATAL_ERROR "The web build needs ${link_target} (see scripts/build-web)")
    endif()
    file(CREATE_LINK "${link_target}" "${web_host_include}/${link_name}" SYMBOLIC)
endforeach()
set(GLM_INCLUDE_DIR "${web_host_include}")

add_library(web_threads INTERFACE)
add_library(Threads::Threads ALIAS web_threads)

add_library(web_json INTERFACE)
target_include_directories(web_json SYSTEM INTERFACE "${web_host_include}")
add_library(nlohmann_json::nlohmann_json ALIAS web_json)

add_library(web_stb INTERFACE)
target_include_directories(web_stb SYSTEM INTERFACE /usr/include/stb "${web_host_include}")
add_library(PkgConfig::STB ALIAS web_stb)

# The renderer's GL calls are all in GLES 3.0; the compat folder maps the
# loader's header onto Emscripten's WebGL2 one.
add_library(web_gl INTERFACE)
target_link_options(web_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(PkgConfig::EPOXY ALIAS web_gl)

add_library(web_none INTERFACE)
add_library(PkgConfig::EGL ALIAS web_none)
add_library(SDL2::SDL2 ALIAS web_none)

add_library(web_openal INTERFACE)
target_link_libraries(web_openal INTERFACE openal)
add_library(PkgConfig::OPENAL ALIAS web_openal)

# Bullet's own one-file-per-library sources: the three libraries the
# physics uses, in Debian's single precision.
add_library(bullet_web STATIC
    "${AERODUEL_BULLET_SOURCE}/src/btLinearMathAll.cpp"
    "${AERODUEL_BULLET_SOURCE}/src/btBulletCollisionAll.cpp"
    "${AERODUEL_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp")
target_include_directories(bullet_web SYSTEM PUBLIC "${AERODUEL_BULLET_SOURCE}/src")
target_compile_options(bullet_web PRIVATE -w)
add_library(PkgConfig::BULLET ALIAS bullet_web)
