# The modules and the platform libraries of an install tree, as CadModules::<name>. The modules find the platform
# libraries and the dictionaries in lib/ beside themselves, wherever the tree has been moved.
include(${CMAKE_CURRENT_LIST_DIR}/CadModulesTargets.cmake)
