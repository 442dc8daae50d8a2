# Installs the Pascal units compiled anew for the program folder of the installation prefix: the
# units name that folder, where the core program finds the box helper.
set(ordner "${CMAKE_INSTALL_PREFIX}/lib/qubra")
if(ordner MATCHES "'")
  message(FATAL_ERROR "The installation prefix must not contain ': ${ordner}")
endif()
# A folder for this destination alone: tests install into several prefixes at once.
string(MD5 lauf "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(bau "${QUB_PASCAL_BAU}/installation-${lauf}")
file(MAKE_DIRECTORY "${bau}")
file(WRITE "${bau}/qubpfad.inc" "const QubProgrammordner = '${ordner}';\n")
set(einheiten)
foreach(quelle wobjects pqubmes qub_math)
  set(alle)
  if(quelle STREQUAL "wobjects")
    set(alle -B)  # with the units it uses
  endif()
  execute_process(
    COMMAND "${QUB_FPC}" ${QUB_PASCAL_FLAGS} -Fi${bau} -FU${bau} ${alle}
            "${QUB_PASCAL_QUELLEN}/${quelle}.pas"
    OUTPUT_FILE "${bau}/fpc.log" RESULT_VARIABLE ergebnis)
  if(NOT ergebnis EQUAL 0)
    file(READ "${bau}/fpc.log" protokoll)
    file(REMOVE_RECURSE "${bau}")
    message(FATAL_ERROR "Compiling the Pascal unit ${quelle} failed:\n${protokoll}")
  endif()
endforeach()
foreach(u ${QUB_PASCAL_EINHEITEN})
  list(APPEND einheiten "${bau}/${u}.ppu" "${bau}/${u}.o")
endforeach()
file(INSTALL ${einheiten} DESTINATION "${ordner}")
file(REMOVE_RECURSE "${bau}")
