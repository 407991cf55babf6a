# Twin documents that differ in one respect the import should not pay much
# for: import_twins_bench runs the tool on both (see bench/import_twins_bench.cpp).
add_executable(import_twins_bench import_twins_bench.cpp process_runs.cpp)
target_compile_definitions(import_twins_bench PRIVATE SVGFILTER_TOOL="$<TARGET_FILE:svgfilter_tool>")
add_dependencies(import_twins_bench svgfilter_tool svgfilter dictionaries)
