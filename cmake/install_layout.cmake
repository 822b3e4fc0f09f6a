# One layout for an installed copy and for the build tree: programs in
# BINDIR, the player and the compiler front end in LIBDIR/pelorin-x3d-tools/,
# the player's web files in DATADIR/pelorin-x3d-tools. The programs find
# their parts by paths relative to themselves, computed here, so no absolute
# path of the checkout or of the prefix is compiled in.

set(X3DTOOLS_PACKAGE_NAME pelorin-x3d-tools)
set(X3DTOOLS_PACKAGE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/${X3DTOOLS_PACKAGE_NAME})
set(X3DTOOLS_PACKAGE_DATADIR ${CMAKE_INSTALL_DATADIR}/${X3DTOOLS_PACKAGE_NAME})
# A folder of its own: the player is a plugin, not a library for the loader's cache.
set(X3DTOOLS_PLAYER_LIBDIR ${X3DTOOLS_PACKAGE_LIBDIR}/player)

set(X3DTOOLS_STAGE_BINDIR ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_BINDIR})
set(X3DTOOLS_STAGE_LIBDIR ${PROJECT_BINARY_DIR}/${X3DTOOLS_PACKAGE_LIBDIR})
set(X3DTOOLS_STAGE_DATADIR ${PROJECT_BINARY_DIR}/${X3DTOOLS_PACKAGE_DATADIR})

# Relative paths between the layout's folders, taken under a stand-in root.
function(x3dtools_relative_path out_var from_dir to_path)
  file(RELATIVE_PATH relative /prefix/${from_dir} /prefix/${to_path})
  set(${out_var} ${relative} PARENT_SCOPE)
endfunction()

x3dtools_relative_path(X3DTOOLS_COMPILER_FROM_PROGRAM ${CMAKE_INSTALL_BINDIR} ${X3DTOOLS_PACKAGE_LIBDIR}/compiler/bin/mxmlc)
x3dtools_relative_path(X3DTOOLS_PLAYER_FROM_PROGRAM ${CMAKE_INSTALL_BINDIR} ${X3DTOOLS_PLAYER_LIBDIR}/libpelorin_player.so)
x3dtools_relative_path(X3DTOOLS_PLAYER_FILES_FROM_PLAYER ${X3DTOOLS_PLAYER_LIBDIR} ${X3DTOOLS_PACKAGE_DATADIR}/player)

# Puts an installed program where the installed copy has it.
function(x3dtools_stage_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${X3DTOOLS_STAGE_BINDIR})
endfunction()

# Makes `link` in the build tree lead to `target`, as set-up placed it.
function(x3dtools_stage_link target link)
  get_filename_component(folder ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
endfunction()
