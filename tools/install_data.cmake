# The install step's part of the program folder: its data folders, laid out as
# tools/layout_data.cmake says, taking over the brewer's files from the program folder of an
# earlier build (ZYMATRON_EARLIER_FOLDER) when the folder is new.
cmake_policy(VERSION 3.25)
if(CMAKE_INSTALL_PREFIX MATCHES "[\\\r\n]")
  message(FATAL_ERROR "The program folder's name may not hold a backslash or a line break: ${CMAKE_INSTALL_PREFIX}")
endif()
set(SRC ${ZYMATRON_DATA})
set(DST "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(FROM ${ZYMATRON_EARLIER_FOLDER})
include(${CMAKE_CURRENT_LIST_DIR}/layout_data.cmake)
