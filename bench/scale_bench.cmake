# The import at scale on hostile and large documents: scale_bench runs the
# tool as a process on generated inputs (see bench/scale_bench.cpp). The
# inputs are a library of their own, which parse_bench reads too.
find_package(ZLIB REQUIRED)
add_library(bench_scale_inputs STATIC scale_inputs.cpp flat_picture.cpp ordinary_styles.cpp)
target_link_libraries(bench_scale_inputs PRIVATE ZLIB::ZLIB)
add_executable(scale_bench scale_bench.cpp process_runs.cpp)
target_link_libraries(scale_bench PRIVATE bench_scale_inputs)
target_compile_definitions(scale_bench PRIVATE SVGFILTER_TOOL="$<TARGET_FILE:svgfilter_tool>")
add_dependencies(scale_bench svgfilter_tool svgfilter dictionaries)
# A drawing under a sheet of ordinary rules, written for a run of the tool
# that can be repeated or compared with another build's.
add_executable(ordinary_styles ordinary_styles_main.cpp ordinary_styles.cpp)
