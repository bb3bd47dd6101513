# The Debian package: `cpack` in a build tree (or `cmake --build <tree> --target package`)
# writes enlazures_<version>_<arch>.deb with what packaging/CMakeLists.txt installs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME enlazures)
set(CPACK_PACKAGE_VENDOR "Enlazures")
set(CPACK_PACKAGE_CONTACT "Enlazures developers <enlazures@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "viewer of the relations of a database table as a diagram of windows")
# The summary above is the first line of the Debian description; this is the rest.
set(CPACK_PACKAGE_DESCRIPTION
  "Enlazures reads the data dictionary of an application database (the table
catalog PUB.g_filec and the relation table PUB.g_filer) through the ODBC data
source Lxsrzuo-21827f and, for the table you pick, shows a window for the
table and one for each of its relations, joined by lines that follow the
windows as they are dragged. A diagram can be saved as PNG, SVG or Graphviz
DOT. The user interface is in Spanish.

enlazures-doc writes the same diagrams for every table of the dictionary,
with a page per table and an index, for documentation builds; it needs no
display.

The package also holds fsubclass2, a test window for the window subclassing
facility, and an SQLite extension for dictionaries kept in SQLite files.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY enlazures)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link (Qt Widgets, the unixODBC driver manager, the C++
# runtime) become Depends with the versions dpkg-shlibdeps finds; the ODBC drivers are loaded
# by name at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsqliteodbc, unixodbc, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "odbc-postgresql, odbc-mariadb, graphviz")

include(CPack)
