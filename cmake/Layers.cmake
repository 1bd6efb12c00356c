# One static library per layer folder. A layer sees only its own folder and the layers it uses:
# its include path is a view in the build tree made of links to exactly those folders, so an
# include of a higher layer does not compile, and its library links only the lower ones.

# keelstone_layer(<name> <folder> [USES <layer>...]) makes keelstone_<name> from src/<folder>.
function(keelstone_layer name folder)
  cmake_parse_arguments(L "" "" "USES" ${ARGN})
  set(folders ${folder})
  foreach(used ${L_USES})
    get_property(below GLOBAL PROPERTY KEELSTONE_LAYER_FOLDERS_${used})
    list(APPEND folders ${below})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_property(GLOBAL PROPERTY KEELSTONE_LAYER_FOLDERS_${name} ${folders})

  set(view ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${view})
  foreach(f ${folders})
    get_filename_component(parent ${view}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${f} ${view}/${f} SYMBOLIC)
  endforeach()
  set_property(GLOBAL PROPERTY KEELSTONE_LAYER_VIEW_${name} ${view})

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  add_library(keelstone_${name} STATIC ${sources})
  target_include_directories(keelstone_${name} PRIVATE ${view})
  list(TRANSFORM L_USES PREPEND keelstone_)
  target_link_libraries(keelstone_${name} PUBLIC ${L_USES})
endfunction()

# keelstone_layer_probe(<layer> <header>): a test that <layer> cannot include <header>; a failure
# names the rule the include broke (which layers <layer> may use).
function(keelstone_layer_probe layer header)
  get_property(view GLOBAL PROPERTY KEELSTONE_LAYER_VIEW_${layer})
  get_property(allowed GLOBAL PROPERTY KEELSTONE_LAYER_FOLDERS_${layer})
  set(probe ${CMAKE_BINARY_DIR}/layers/probes/${layer}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  string(REPLACE ";" "," allowed "${allowed}")
  add_test(NAME layers.${layer}_cannot_include_above
           COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DVIEW=${view} -DPROBE=${probe}
                   -DHEADER=${header} -DLAYER=${layer} "-DALLOWED=${allowed}"
                   -P ${CMAKE_SOURCE_DIR}/cmake/LayerProbe.cmake)
endfunction()
