# The libraries of packages.txt, as imported targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(TinyXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(Expat REQUIRED IMPORTED_TARGET expat)
pkg_check_modules(Minizip REQUIRED IMPORTED_TARGET minizip)
find_package(ZLIB REQUIRED)

pkg_check_modules(Clipper REQUIRED IMPORTED_TARGET polyclipping)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(TinyObjLoader REQUIRED IMPORTED_TARGET tinyobjloader)
