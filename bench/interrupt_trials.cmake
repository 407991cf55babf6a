# Two signals at moments spread over whole exports, each outcome held against
# the files on the disk (see bench/interrupt_trials.cpp); --tool tries
# another build's tool.
add_executable(interrupt_trials interrupt_trials.cpp)
target_compile_definitions(interrupt_trials PRIVATE SVGFILTER_TOOL="$<TARGET_FILE:svgfilter_tool>"
  SVGFILTER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(interrupt_trials svgfilter_tool svgfilter)
