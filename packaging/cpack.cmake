# One Debian package holding both programs, the player and the compiler
# front end: tools/make-deb.sh builds it into BUILD/package/.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${X3DTOOLS_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGE_VENDOR "The Pelorin X3D Tools developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "X3D scene previewer and X3D to SWF converter")
set(CPACK_PACKAGE_DESCRIPTION "Two desktop tools for authors of X3D scenes.
PelorinPr previews a scene, reloads it whenever the file is saved and keeps
the viewer's camera across the reload; it lists every problem the player
finds in the scene. Brasswing converts X3D scenes, plain or gzip-compressed,
into ActionScript 3 sources and compiles them into Flash SWF files, one file
from the command line or a whole folder in a dialog.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Pelorin X3D Tools developers <developers@pelorin-x3d-tools.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The compiler front end runs the SWF compiler in a Java runtime.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "default-jre-headless | java17-runtime-headless")
# xdg-mime reads the MIME database through libfile-mimeinfo-perl's mimetype
# where it knows no desktop; without it, it asks file(1), which calls an
# .x3dz scene gzip and an .x3dv scene plain text.
# With no display, the previewer's screenshots and thumbnails draw on a
# virtual display of their own, an Xvfb.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libfile-mimeinfo-perl, xvfb")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
