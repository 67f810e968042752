# Our own code builds with warnings as errors; third-party headers are included as system headers.
# -Wrestrict is off: g++ 12 reports false positives inside std::string at -O3 (a known compiler bug).
set(PB_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers -Wno-restrict)

function(pb_own_target target)
  target_compile_options(${target} PRIVATE ${PB_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# The game folders link each other freely; executables link them as one group so the order never matters.
set(PB_GAME_LIBS "" CACHE INTERNAL "")
function(pb_game_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()  # nothing in this folder yet
  endif()
  add_library(${name} STATIC ${sources})
  pb_own_target(${name})
  target_link_libraries(${name} PUBLIC platform)
  set(PB_GAME_LIBS ${PB_GAME_LIBS} ${name} CACHE INTERNAL "")
endfunction()

function(pb_link_game target)
  if(PB_GAME_LIBS)
    target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${PB_GAME_LIBS}>")
  endif()
  target_link_libraries(${target} PRIVATE platform)
endfunction()
