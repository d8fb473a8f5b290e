# The CMake package of the install tree: find_package(CadModules) gives CadModules::<module> and
# CadModules::<platform library>, each with its headers and the libraries it needs.
include(CMakePackageConfigHelpers)
set(package_directory lib/cmake/${PROJECT_NAME})
install(EXPORT ${PROJECT_NAME}Targets NAMESPACE ${PROJECT_NAME}:: DESTINATION ${package_directory})
write_basic_package_version_file(${PROJECT_NAME}ConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES cmake/${PROJECT_NAME}Config.cmake ${PROJECT_BINARY_DIR}/${PROJECT_NAME}ConfigVersion.cmake
        DESTINATION ${package_directory})
