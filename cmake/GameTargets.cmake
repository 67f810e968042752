# Our own code builds with warnings as errors; third-party headers are included as system headers.
# -Wrestrict is off: g++ 12 reports false positives inside std::string at -O3 (a known compiler bug).
set(PB_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers -Wno-restrict)

function(pb_own_target target)
  target_compile_options(${target} PRIVATE ${PB_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# pb_game_library(<folder> USES <folder>...): the library of one game folder under src/. It links
# the engine layer and the game folders it names (and, through them, what those use), nothing
# else. A folder may name only folders added before it (src/CMakeLists.txt adds them in the order
# of docs/architecture.md), so no cycle between game folders can build; tests/app/LayeringTest
# checks that every #include stays inside what the folder uses.
function(pb_game_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  foreach(dep IN LISTS arg_USES)
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "src/${name} uses '${dep}', which is no game folder added before it "
                          "(the order is in docs/architecture.md)")
    endif()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    pb_own_target(${name})
    target_link_libraries(${name} PUBLIC platform ${arg_USES})
  else()
    # Nothing in this folder yet: it still passes on what it uses, so the order holds.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE platform ${arg_USES})
  endif()
endfunction()

# The top game folders; linking them brings in every game folder below them.
set(PB_GAME_TOP frontend shop services)

function(pb_link_game target)
  target_link_libraries(${target} PRIVATE ${PB_GAME_TOP} platform)
endfunction()
