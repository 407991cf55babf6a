# The colour names, on their own: the library links the platform layer only.
svgfilter_test(test_colour_names colour/names colour_names platform)
