# One sheet linked by many used documents: linked_sheets_bench runs the tool
# for K of them (see bench/linked_sheets_bench.cpp).
add_executable(linked_sheets_bench linked_sheets_bench.cpp process_runs.cpp)
target_compile_definitions(linked_sheets_bench PRIVATE SVGFILTER_TOOL="$<TARGET_FILE:svgfilter_tool>")
add_dependencies(linked_sheets_bench svgfilter_tool svgfilter dictionaries)
