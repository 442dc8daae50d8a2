# Installs wirkon's desktop entry and MIME package, filled in from the templates the program
# uses itself, for the program folder of the installation prefix.
set(wirkon_ordner "${CMAKE_INSTALL_PREFIX}/lib/qubra")
if(wirkon_ordner MATCHES "[\"`$%\\\\]")
  message(FATAL_ERROR "The installation prefix must not contain \" ` $ % or \\: ${wirkon_ordner}")
endif()
set(WIRKON_EXEC "\"${wirkon_ordner}/wirkon\" %f")
set(WIRKON_ICON "${wirkon_ordner}/wirkon.png")
configure_file(${WIRKON_VORLAGEN}/wirkon.desktop.in ${WIRKON_BAU}/installation/wirkon.desktop
               @ONLY)
file(INSTALL ${WIRKON_BAU}/installation/wirkon.desktop
     DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
file(INSTALL ${WIRKON_VORLAGEN}/wirkon-mime.xml
     DESTINATION "${CMAKE_INSTALL_PREFIX}/share/mime/packages"
     RENAME wirkon.xml)
