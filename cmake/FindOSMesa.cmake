# Mesa's off-screen renderer (Debian libosmesa6-dev), the reference the
# bench scenes are compared with.  It counts as found only if a program of
# this build's architecture links against it: an i386 build on an x86-64
# system sees the 64-bit library and goes without.
# Sets OSMesa_FOUND, OSMESA_INCLUDE_DIR and OSMESA_LIBRARY.
find_path(OSMESA_INCLUDE_DIR GL/osmesa.h)
find_library(OSMESA_LIBRARY OSMesa)
if(OSMESA_INCLUDE_DIR AND OSMESA_LIBRARY)
  include(CheckCSourceCompiles)
  set(CMAKE_REQUIRED_INCLUDES ${OSMESA_INCLUDE_DIR})
  set(CMAKE_REQUIRED_LIBRARIES ${OSMESA_LIBRARY})
  set(CMAKE_REQUIRED_QUIET ${OSMesa_FIND_QUIETLY})
  check_c_source_compiles("#include <GL/osmesa.h>
    int main(void) { return OSMesaCreateContextExt(OSMESA_BGRA, 16, 0, 0, 0) != 0; }" MARBEC_OSMESA_LINKS)
  unset(CMAKE_REQUIRED_INCLUDES)
  unset(CMAKE_REQUIRED_LIBRARIES)
  unset(CMAKE_REQUIRED_QUIET)
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(OSMesa REQUIRED_VARS OSMESA_LIBRARY OSMESA_INCLUDE_DIR MARBEC_OSMESA_LINKS)
