# aeroduel_module(NAME DIR [DEPS ...] [PRIVATE_DEPS ...])
# Builds every .cpp under DIR into a static library NAME. Include paths are
# rooted at the repository, so code includes "engine/core/Scene.h".
function(aeroduel_module name dir)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    # Each build carries only its own platform back ends.
    if(EMSCRIPTEN)
        list(FILTER sources EXCLUDE REGEX "/engine/platform/(sdl|offscreen)/")
    else()
        list(FILTER sources EXCLUDE REGEX "/engine/platform/web/")
    endif()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${GLM_INCLUDE_DIR})
        target_compile_definitions(${name} PUBLIC GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${GLM_INCLUDE_DIR})
        target_compile_definitions(${name} INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# aeroduel_tests(NAME DIR LIBS...)
# One test executable per source folder; tests are discovered by ctest.
function(aeroduel_tests name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/main/IsolatedConfig.cpp)
    target_link_libraries(${name} PRIVATE ${ARGN} test_support GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;AERODUEL_ROOT=${CMAKE_SOURCE_DIR}"
        DISCOVERY_TIMEOUT 60)
endfunction()
