# The import's tests, in folders that mirror its stages: values, objects,
# geometry, canvas, reader and the import itself.
set(_svgimport_tests ${CMAKE_CURRENT_LIST_DIR})
# The reader's tests read documents from SVG text into the DOM and draw them
# on a recording canvas; the path data and vertex tests use its records.
set(_reader_program_extra ${_svgimport_tests}/geometry/path_data_test.cpp
    ${_svgimport_tests}/geometry/path_vertices_test.cpp)

# The canvas tests draw on the stand-in host's import side.
file(GLOB _svgimport_sources CONFIGURE_DEPENDS ${_svgimport_tests}/objects/*.cpp
     ${_svgimport_tests}/geometry/*.cpp ${_svgimport_tests}/canvas/*.cpp ${_svgimport_tests}/import/*.cpp)
list(REMOVE_ITEM _svgimport_sources ${_reader_program_extra})
svgfilter_test(test_svgimport svgimport/values svgimport svghost)
target_sources(test_svgimport PRIVATE ${_svgimport_sources})
# The font request cache is private to the import.
target_include_directories(test_svgimport PRIVATE ${PROJECT_SOURCE_DIR}/svgimport ${_svgimport_tests}/canvas)

# The SVG reader over documents read from SVG text into the DOM, with a
# recording canvas and on the stand-in host's import side.
if(TARGET svgimport)
  svgfilter_test(test_svgimport_reader svgimport/reader svgimport svghost markup_style markup_parser markup_base
                 platform svg_test_dom markup_tree_fixtures)
  if(TARGET test_svgimport_reader)
    target_sources(test_svgimport_reader PRIVATE ${_reader_program_extra}
      ${_svgimport_tests}/canvas/canvas_fixtures.cpp)
    target_include_directories(test_svgimport_reader PRIVATE ${_svgimport_tests}/reader ${_svgimport_tests}/canvas
      ${PROJECT_SOURCE_DIR}/svgimport/reader
      ${CMAKE_CURRENT_LIST_DIR}/../markup/base ${CMAKE_CURRENT_LIST_DIR}/../markup/style)
    # The styled documents read the dictionaries the build generates.
    target_compile_definitions(test_svgimport_reader PRIVATE
      SVGFILTER_DICTIONARY_DIR="${SVGFILTER_DICTIONARY_DIR}/")
    add_dependencies(test_svgimport_reader dictionaries)
  endif()
endif()
