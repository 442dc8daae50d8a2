# Installs qubra's desktop entry and MIME package, filled in for the program folder of the
# installation prefix.
set(qubra_ordner "${CMAKE_INSTALL_PREFIX}/lib/qubra")
if(qubra_ordner MATCHES "[\"`$%\\\\]")
  message(FATAL_ERROR "The installation prefix must not contain \" ` $ % or \\: ${qubra_ordner}")
endif()
# A folder for this destination alone: tests install into several prefixes at once.
string(MD5 lauf "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(bau "${QUBRA_BAU}/installation-${lauf}")
file(MAKE_DIRECTORY "${bau}")

set(QUBRA_EXEC "\"${qubra_ordner}/qubra\" %f")
set(QUBRA_ICON "${qubra_ordner}/qubra.svg")
configure_file("${QUBRA_VORLAGEN}/qubra.desktop.in" "${bau}/qubra.desktop" @ONLY)
file(INSTALL "${bau}/qubra.desktop" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
file(INSTALL "${QUBRA_VORLAGEN}/qubra-mime.xml"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/share/mime/packages"
     RENAME qubra.xml)

file(REMOVE_RECURSE "${bau}")
