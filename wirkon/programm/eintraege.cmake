# Installs wirkon's desktop entry and MIME package, filled in from the templates the program
# uses itself, for the program folder of the installation prefix.
set(wirkon_ordner "${CMAKE_INSTALL_PREFIX}/lib/qubra")
if(wirkon_ordner MATCHES "[\"`$%\\\\]")
  message(FATAL_ERROR "The installation prefix must not contain \" ` $ % or \\: ${wirkon_ordner}")
endif()
set(WIRKON_EXEC "\"${wirkon_ordner}/wirkon\" %f")
set(WIRKON_ICON "${wirkon_ordner}/wirkon.png")
# A folder for this destination alone: tests install into several prefixes at once.
string(MD5 lauf "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(bau "${WIRKON_BAU}/installation-${lauf}")
configure_file(${WIRKON_VORLAGEN}/wirkon.desktop.in ${bau}/wirkon.desktop @ONLY)
file(INSTALL ${bau}/wirkon.desktop DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
file(REMOVE_RECURSE "${bau}")
file(INSTALL ${WIRKON_VORLAGEN}/wirkon-mime.xml
     DESTINATION "${CMAKE_INSTALL_PREFIX}/share/mime/packages"
     RENAME wirkon.xml)
